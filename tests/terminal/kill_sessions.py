"""Kill tests: sessions of the real program in a pseudo-terminal, driven by random keys after a
scripted login, killed with SIGKILL or SIGTERM at a random moment. After every run the game
directory must be sound: a user listed, each user's three files there, its index sorted by name,
its TOC record numbers and slot offsets inside their files, every world file 11 + k * 750 bytes
long; after SIGTERM the program has ended with 128 + 15 and given the terminal back.

Some runs (--removals, a share of them) go straight to the removal of a world's saved data and
are killed while it runs: the program (morvane_slow_removal, built with the terminal tests) then
waits MORVANE_REMOVAL_STEP_MS between the removal's steps, so that the kill falls between any two
of them. The next start finishes the
removal (or keeps the old files); the directory is checked after that start.

kill_sessions.py PROGRAM [--runs N] [--workers W] [--seconds S] [--seed X]
`make test` runs a short set with a fixed seed, `make stress` the long one with a new seed each
time; the seed is printed first, and the same seed gives the same keys and kill moments again
(the program's own timing aside).
Several workers run at a time, each in its own game directory, which carries over from one run
to the next (so that damage would add up) and is laid out anew only after a failure.
"""
import argparse
import fcntl
import multiprocessing
import os
import random
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

KEYS = [
    (b'\x1bOC', 30), (b'\x1bOD', 8), (b'\x1bOA', 10), (b'\x1bOB', 12),  # arrows (keypad mode), Right favoured
    (b'\r', 16), (b'\x1b', 1), (b'\t', 4), (b'\x1bOP', 2), (b'\x1bOQ', 2),  # Enter Esc Tab F1 F2
    (b' ', 3), (b'j', 2), (b'n', 1), (b'b', 1), (b'4', 1), (b'd', 1), (b'\x7f', 1), (b'A', 1), (b'Z', 1),
]
KEY_CHOICES = [k for k, _ in KEYS]
KEY_WEIGHTS = [w for _, w in KEYS]


def area(width=30, height=25):
    """An area won by one push to the right: start, box, target in row 1, floor elsewhere."""
    cells = bytearray([31] * (width * height))  # column-major: cell (x, y) at (x-1)*25 + (y-1)
    for x, code in ((1, 11), (2, 21), (3, 34)):
        cells[(x - 1) * height] = code
    return bytes(cells)


def lay_out(directory):
    shutil.rmtree(directory, ignore_errors=True)
    os.makedirs(os.path.join(directory, 'welt'))
    os.makedirs(os.path.join(directory, 'user'))
    empty_password = bytes(11)
    with open(os.path.join(directory, 'welt', 'HAUS.wlt'), 'wb') as f:
        f.write(empty_password + area() * 6)
    open(os.path.join(directory, 'welt', 'HAUS.whs'), 'wb').close()
    with open(os.path.join(directory, 'user', 'ANNA.usr'), 'wb') as f:
        f.write(empty_password)
    for ext in ('.utc', '.uin'):
        open(os.path.join(directory, 'user', 'ANNA' + ext), 'wb').close()


def add_world_data(directory):
    """Gives the first user saved data of a world "ZZZ" (sorting last) unless it has some: a best
    times block, its TOC record and the index entry, so that there is always a world to remove."""
    users = sorted(n for n in os.listdir(os.path.join(directory, 'user')) if n.endswith('.usr'))
    if not users:
        return
    base = os.path.join(directory, 'user', users[0][:-4])
    data, toc, index = read(base + '.usr'), read(base + '.utc'), read(base + '.uin')
    if len(index) >= 13 or len(toc) % 1024 or len(index) % 13:
        return
    record = bytearray(1024)
    record[4:8] = len(data).to_bytes(4, 'little')  # slot 1: best times of area 1
    with open(base + '.usr', 'ab') as f:
        f.write(bytes(range(1, 21)) + bytes(26))
    with open(base + '.utc', 'ab') as f:
        f.write(record)
    with open(base + '.uin', 'ab') as f:
        f.write(bytes([3]) + b'ZZZ' + bytes(5) + (len(toc) // 1024).to_bytes(4, 'little'))


def i32(data, at):
    return int.from_bytes(data[at:at + 4], 'little', signed=True)


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def check(directory):
    """The problems found in the game directory (empty when it is sound)."""
    problems = []
    users = os.path.join(directory, 'user')
    if not any(n.endswith('.usr') for n in os.listdir(users)):
        problems.append('no user listed: ' + ' '.join(sorted(os.listdir(users))))
    for name in sorted(os.listdir(users)):
        if name.startswith('temp.'):
            problems.append(f'{name} left behind')
        if not name.endswith('.usr'):
            continue
        base = os.path.join(users, name[:-4])
        try:
            data, toc, index = read(base + '.usr'), read(base + '.utc'), read(base + '.uin')
        except FileNotFoundError as e:
            problems.append(f'{name}: {e.filename} missing')
            continue
        if len(data) < 11:
            problems.append(f'{name}: data file of {len(data)} bytes')
        if len(toc) % 1024 or len(index) % 13:
            problems.append(f'{name}: TOC {len(toc)} / index {len(index)} bytes')
        previous = None
        for at in range(0, len(index) - len(index) % 13, 13):
            world = index[at + 1:at + 1 + min(index[at], 8)]
            if previous is not None and not previous < world:
                problems.append(f'{name}: index not sorted at entry {at // 13}: {previous!r} {world!r}')
            previous = world
            record = i32(index, at + 9)
            if not 0 <= record < len(toc) // 1024:
                problems.append(f'{name}: entry {world!r} names TOC record {record} of {len(toc) // 1024}')
                continue
            for slot in range(256):
                offset = i32(toc, record * 1024 + 4 * slot)
                size = 781 if slot == 0 else 46
                if offset != 0 and not (11 <= offset and offset + size <= len(data)):
                    problems.append(f'{name}: {world!r} slot {slot} at {offset}, data file {len(data)} bytes')
    worlds = os.path.join(directory, 'welt')
    for name in os.listdir(worlds):
        size = os.path.getsize(os.path.join(worlds, name))
        if name.endswith('.wlt') and (size < 11 or (size - 11) % 750):
            problems.append(f'{name}: {size} bytes')
        if name.endswith('.whs') and size % 156:
            problems.append(f'{name}: {size} bytes')
    return problems


def login_keys(directory):
    """Tab Enter picks the first user and world; the password typed is the one the user has now."""
    users = [n for n in os.listdir(os.path.join(directory, 'user')) if n.endswith('.usr')]
    password = b''
    if users:
        data = read(os.path.join(directory, 'user', users[0]))
        if data:
            password = data[1:1 + min(data[0], 10)]
    return [(b'Benutzer', b'\t\r'), (b'Passwort', password + b'\r'), (b'Welt ', b'\t\r')]


class Session:
    def __init__(self, program, directory, step_ms=0):
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack('HHHH', 25, 40, 0, 0))
        self.before = termios.tcgetattr(slave)
        env = dict(os.environ, TERM='xterm-256color', LANG='C.UTF-8')
        env.pop('LC_ALL', None)
        if step_ms:
            env['MORVANE_REMOVAL_STEP_MS'] = str(step_ms)
        self.process = subprocess.Popen([program], cwd=directory, stdin=slave, stdout=slave, stderr=slave,
                                        env=env, start_new_session=True, close_fds=True)
        os.close(slave)
        self.output = bytearray()

    def pump(self, seconds):
        """Reads what the program writes for this long (the terminal must not fill up)."""
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                return
            ready, _, _ = select.select([self.master], [], [], left)
            if ready:
                try:
                    chunk = os.read(self.master, 65536)
                except OSError:
                    return
                if not chunk:
                    return
                self.output += chunk

    def wait_for(self, text, seconds, since=0):
        """Whether the text came (after byte `since` of the output) within the time."""
        end = time.monotonic() + seconds
        while time.monotonic() < end and self.process.poll() is None:
            if self.output.find(text, since) >= 0:
                return True
            self.pump(0.01)
        return self.output.find(text, since) >= 0

    def send(self, keys):
        try:
            os.write(self.master, keys)
        except OSError:
            pass

    def finish(self, sig, seconds):
        """Sends the signal and waits for the end; the status, or None when it did not end."""
        if self.process.poll() is None:
            os.kill(self.process.pid, sig)
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if self.process.poll() is not None:
                break
            self.pump(0.01)
        status = self.process.poll()
        self.pump(0.05)  # what it wrote last may still wait in the terminal
        self.after = termios.tcgetattr(self.master)
        if status is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        os.close(self.master)
        return status


def restored(session):
    """The tty settings as before the start, the alternate screen left and the cursor shown."""
    problems = []
    if session.after[3] != session.before[3] or session.after[0] != session.before[0]:
        problems.append('tty modes not restored')
    out = bytes(session.output)
    if out.rfind(b'\x1b[?1049h') > out.rfind(b'\x1b[?1049l'):
        problems.append('alternate screen not left')
    if out.rfind(b'\x1b[?25l') > out.rfind(b'\x1b[?25h'):
        problems.append('cursor left hidden')
    return problems


# From the main menu: "Benutzer", "gespeicherte Welt-Info löschen", the first world, J, then the
# password (None). Typed one after another with pauses: the screens are written as changes to the
# last one, so their texts cannot be waited for reliably.
REMOVAL_KEYS = [b'\x1bOB\x1bOB\x1bOB\r', b'\x1bOB\r', b'\r', b'j', None]


def index_size(directory):
    users = sorted(n for n in os.listdir(os.path.join(directory, 'user')) if n.endswith('.usr'))
    return os.path.getsize(os.path.join(directory, 'user', users[0][:-4] + '.uin')) if users else -1


def removal_run(program, directory, rng):
    """One session that starts a removal and is killed with SIGKILL while it runs (or about then),
    then a start that finishes it. The problems found on the way, and where the kill fell: 2 inside
    the removal (its temporary files were there), 1 after it (the index is shorter), 0 before."""
    add_world_data(directory)
    before = index_size(directory)
    step_ms = rng.randint(2, 40)
    keys = login_keys(directory)
    password = keys[1][1]
    session = Session(program, directory, step_ms)
    for wait, typed in keys + [(b'Spielen', b'')]:
        if not session.wait_for(wait, 5):
            session.finish(signal.SIGKILL, 1)
            return [f'no {wait!r} on the screen'], 0
        session.send(typed)
        session.pump(0.02)
    for typed in REMOVAL_KEYS:
        session.pump(0.1)
        session.send(typed if typed is not None else password + b'\r')
    session.pump(rng.uniform(0, 10 * step_ms / 1000))
    session.finish(signal.SIGKILL, 1)
    inside = any(n.startswith('temp.') for n in os.listdir(os.path.join(directory, 'user')))
    after = Session(program, directory)  # the start finishes an interrupted removal
    started = after.wait_for(b'Benutzer', 10)
    after.finish(signal.SIGKILL, 1)
    reached = 2 if inside else 1 if index_size(directory) < before else 0
    return ([] if started else ['no start after the removal']), reached


def worker(args):
    program, runs, seconds, seed, number, removals = args
    rng = random.Random(seed * 1000 + number)
    directory = tempfile.mkdtemp(prefix='morvane-kill-')
    lay_out(directory)
    failures, done, killed, terminated, sessions, wins = [], 0, 0, 0, 0, 0
    removals_by_place = [0, 0, 0]  # killed before, after, inside a removal
    deadline = time.monotonic() + seconds
    try:
        while done < runs and time.monotonic() < deadline:
            done += 1
            if rng.random() < removals:
                problems, reached = removal_run(program, directory, rng)
                removals_by_place[reached] += 1
                killed += 1
                sessions += 2
                problems += check(directory)
                if problems:
                    failures.append(f'run {done} (removal): ' + '; '.join(problems))
                    lay_out(directory)
                continue
            stop = time.monotonic() + rng.uniform(0.05, 2.0)
            problems = []
            while True:
                session = Session(program, directory)
                # Before its first screen the program may not have its signal handlers yet.
                started = session.wait_for(b'Benutzer', 10)
                for wait, keys in login_keys(directory):
                    if not session.wait_for(wait, 5):
                        break
                    session.send(keys)
                    session.pump(0.02)
                while time.monotonic() < stop and session.process.poll() is None:
                    session.send(b''.join(rng.choices(KEY_CHOICES, KEY_WEIGHTS, k=rng.randint(1, 3))))
                    session.pump(rng.uniform(0.005, 0.04))
                if session.process.poll() is None or time.monotonic() >= stop:
                    break
                wins += session.output.count('Glückwunsch'.encode())
                # The keys led out of the program (Esc or "Exit" in the main menu): start it again.
                status = session.finish(signal.SIGKILL, 1)
                sessions += 1
                if status != 0:
                    problems.append(f'ended by itself with status {status}: {bytes(session.output[-200:])!r}')
            sessions += 1
            wins += session.output.count('Glückwunsch'.encode())
            sig = rng.choice((signal.SIGKILL, signal.SIGTERM)) if started else signal.SIGKILL
            ended_before = session.process.poll() is not None
            status = session.finish(sig, 10)
            if sig == signal.SIGTERM:
                terminated += 1
                if status is None:
                    problems.append('did not end within 10 s of SIGTERM')
                elif not ended_before and status not in (143, 0):
                    problems.append(f'ended with status {status} on SIGTERM')
                if status is not None:
                    problems += restored(session)
            else:
                killed += 1
            problems += check(directory)
            if problems:
                tail = bytes(session.output[-300:])
                failures.append(f'run {done} ({signal.Signals(sig).name}): ' + '; '.join(problems) + f'\n    tail {tail!r}')
                lay_out(directory)
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    return done, killed, terminated, failures, sessions, wins, removals_by_place


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('program')
    parser.add_argument('--runs', type=int, default=300, help='runs in all')
    parser.add_argument('--workers', type=int, default=min(8, max(4, os.cpu_count() or 2)))
    parser.add_argument('--seconds', type=float, default=100, help='time limit of each worker')
    parser.add_argument('--seed', type=int, default=int(time.time()))
    parser.add_argument('--removals', type=float, default=0.25, help='share of the runs killed during a removal')
    args = parser.parse_args()
    args.program = os.path.abspath(args.program)
    per_worker = (args.runs + args.workers - 1) // args.workers
    print(f'seed {args.seed}, {args.workers} workers x {per_worker} runs', flush=True)
    with multiprocessing.Pool(args.workers) as pool:
        results = pool.map(worker, [(args.program, per_worker, args.seconds, args.seed, n, args.removals) for n in range(args.workers)])
    runs = sum(r[0] for r in results)
    killed = sum(r[1] for r in results)
    terminated = sum(r[2] for r in results)
    failures = [f for r in results for f in r[3]]
    sessions = sum(r[4] for r in results)
    wins = sum(r[5] for r in results)
    places = [sum(r[6][i] for r in results) for i in range(3)]
    for failure in failures:
        print('FAIL', failure)
    if failures:
        print(f'the same runs again: --seed {args.seed} --runs {args.runs} --workers {args.workers}')
    print(f'{runs} runs ({killed} SIGKILL, {terminated} SIGTERM, of them {sum(places)} at a removal: '
          f'{places[2]} inside it, {places[1]} after it, {places[0]} before) in {sessions} sessions, {wins} areas won, {len(failures)} failed')
    print(f'{runs - len(failures)} passed, {len(failures)} failed')
    return 1 if failures or runs == 0 else 0


if __name__ == '__main__':
    sys.exit(main())
