#!/usr/bin/env python3
"""Measures what the game costs on a real (pseudo-)terminal.

Runs the release build of `morvane` in a pseudo-terminal on a game directory at the data model's
limits (made by `morvane_bench --make-limits`: a world of 255 areas, a user with data for 1,000
worlds, 1,000 further users and worlds) and takes:

  * start to the first screen, and resident memory (VmRSS, VmHWM);
  * key press to screen update in the selection screens, the menus and the play screen;
  * CPU time, bytes written and panel updates per second while the play screen is idle, and the
    CPU time of a program that makes only the system calls of those idle passes (the floor);
  * the same for the completion notice of the sample world's first area, whose new top-ten entry
    blinks, beside the main menu, where nothing blinks;
  * the keys that do the heavy work at the limits: the saved-game test of area 255, listing the
    user's 1,000 worlds and removing one world's data (several times: the disk's time varies).

Usage: scripts/measure_terminal.py [--build build/release] [--cols 80] [--idle 10] [--keys 200]
                                   [--starts 20] [--removals 5]
Only the standard library is used. The screen is followed by a small emulator of the control
sequences that the game sends to an xterm.
"""

import argparse
import fcntl
import os
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

KEY_UP = b"\x1bOA"
KEY_DOWN = b"\x1bOB"
KEY_RIGHT = b"\x1bOC"
KEY_LEFT = b"\x1bOD"
KEY_TAB = b"\t"
KEY_ENTER = b"\r"

BIG_USER, BIG_USER_PASSWORD, BIG_WORLD = "SPIELER", "geheim", "GROSS"


class Emulator:
    """Just enough of an xterm to know which character stands in each cell."""

    CSI = re.compile(rb"\x1b\[([?>=!]?)([0-9;]*)([ -/]*)([@-~])")

    def __init__(self, rows, cols):
        self.rows, self.cols = rows, cols
        self.cells = [[" "] * cols for _ in range(rows)]
        self.y = self.x = 0
        self.last = " "
        self.pending = b""

    def feed(self, data):
        data = self.pending + data
        self.pending = b""
        i, n = 0, len(data)
        while i < n:
            b = data[i]
            if b == 0x1B:
                if i + 1 >= n:
                    self.pending = data[i:]
                    return
                nxt = data[i + 1]
                if nxt == ord("["):
                    m = self.CSI.match(data, i)
                    if not m:
                        if n - i < 32:
                            self.pending = data[i:]
                            return
                        i += 2
                        continue
                    self.csi(m.group(1), m.group(2), m.group(4))
                    i = m.end()
                elif nxt == ord("]"):  # OSC, up to BEL or ST
                    end = data.find(b"\x07", i)
                    st = data.find(b"\x1b\\", i)
                    ends = [e for e in (end, st) if e >= 0]
                    if not ends:
                        self.pending = data[i:]
                        return
                    e = min(ends)
                    i = e + (1 if e == end else 2)
                elif nxt in b"()*+":
                    i += 3
                elif nxt == ord("M"):
                    self.y = max(0, self.y - 1)
                    i += 2
                else:
                    i += 2
                continue
            if b == 0x0D:
                self.x = 0
            elif b == 0x0A:
                self.y = min(self.rows - 1, self.y + 1)
            elif b == 0x08:
                self.x = max(0, self.x - 1)
            elif b == 0x09:
                self.x = min(self.cols - 1, (self.x // 8 + 1) * 8)
            elif b < 0x20 or b == 0x7F:
                pass
            else:
                length = 1 if b < 0x80 else 2 if b < 0xE0 else 3 if b < 0xF0 else 4
                if i + length > n:
                    self.pending = data[i:]
                    return
                self.put(data[i:i + length].decode("utf-8", "replace"))
                i += length
                continue
            i += 1

    def put(self, ch):
        if self.x >= self.cols:
            self.x = 0
            self.y = min(self.rows - 1, self.y + 1)
        self.cells[self.y][self.x] = ch
        self.last = ch
        self.x += 1

    def csi(self, private, params, final):
        if private:
            return
        args = [int(p) if p else 0 for p in params.split(b";")] if params else []

        def arg(k, default=1):
            return args[k] if len(args) > k and args[k] else default

        f = chr(final[0])
        if f in "Hf":
            self.y = min(self.rows - 1, arg(0) - 1)
            self.x = min(self.cols - 1, arg(1) - 1)
        elif f == "A":
            self.y = max(0, self.y - arg(0))
        elif f == "B":
            self.y = min(self.rows - 1, self.y + arg(0))
        elif f == "C":
            self.x = min(self.cols - 1, self.x + arg(0))
        elif f == "D":
            self.x = max(0, self.x - arg(0))
        elif f == "G":
            self.x = min(self.cols - 1, arg(0) - 1)
        elif f == "d":
            self.y = min(self.rows - 1, arg(0) - 1)
        elif f == "b":
            for _ in range(arg(0)):
                self.put(self.last)
        elif f == "X":
            for k in range(self.x, min(self.cols, self.x + arg(0))):
                self.cells[self.y][k] = " "
        elif f == "K":
            mode = arg(0, 0)
            lo, hi = (self.x, self.cols) if mode == 0 else (0, self.x + 1) if mode == 1 else (0, self.cols)
            for k in range(lo, hi):
                self.cells[self.y][k] = " "
        elif f == "J":
            mode = arg(0, 0)
            if mode == 0:
                rows = range(self.y + 1, self.rows)
                for k in range(self.x, self.cols):
                    self.cells[self.y][k] = " "
            elif mode == 1:
                rows = range(0, self.y)
            else:
                rows = range(self.rows)
            for r in rows:
                self.cells[r] = [" "] * self.cols
        elif f == "@":
            row = self.cells[self.y]
            count = arg(0)
            self.cells[self.y] = (row[:self.x] + [" "] * count + row[self.x:])[: self.cols]
        elif f == "P":
            row = self.cells[self.y]
            count = arg(0)
            self.cells[self.y] = row[:self.x] + row[self.x + count:] + [" "] * count


class Game:
    """The game in a pseudo-terminal; every byte it writes goes through the emulator."""

    def __init__(self, binary, workdir, rows, cols, arguments=()):
        self.rows, self.cols = rows, cols
        self.width = 2 if cols >= 80 else 1
        self.left = (cols - 40 * self.width) // 2
        self.top = (rows - 25) // 2
        self.screen = Emulator(rows, cols)
        self.bytes_read = 0
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
        env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        self.started = time.perf_counter()
        self.proc = subprocess.Popen([binary, *arguments], cwd=workdir, stdin=slave, stdout=slave, stderr=slave,
                                     env=env, start_new_session=True, close_fds=True)
        os.close(slave)
        self.master = master

    # Reading.
    def read_once(self, timeout):
        """Reads what is there within `timeout` seconds; returns the arrival time or None."""
        ready, _, _ = select.select([self.master], [], [], max(0.0, timeout))
        if not ready:
            return None
        try:
            data = os.read(self.master, 65536)
        except OSError:
            data = b""
        now = time.perf_counter()
        if not data:
            raise EOFError("the game ended")
        self.bytes_read += len(data)
        self.screen.feed(data)
        return now

    def wait_for(self, predicate, timeout=5.0):
        """Reads until predicate() holds; returns the arrival time of the bytes that made it so."""
        deadline = time.perf_counter() + timeout
        if predicate():
            return time.perf_counter()
        while True:
            left = deadline - time.perf_counter()
            if left <= 0:
                raise TimeoutError("screen did not show what was expected:\n" + self.dump())
            at = self.read_once(left)
            if at is not None and predicate():
                return at

    def settle(self, quiet=0.05, timeout=10.0):
        """Reads until no byte came for `quiet` seconds; returns the arrival time of the last."""
        last = None
        deadline = time.perf_counter() + timeout
        while time.perf_counter() < deadline:
            at = self.read_once(quiet)
            if at is None:
                return last
            last = at
        return last

    def update_after(self, sent, predicate, timeout=5.0, quiet=0.05):
        """Seconds from `sent` to the end of the update that makes predicate() hold."""
        at = self.wait_for(predicate, timeout)
        last = self.settle(quiet)
        return (last or at) - sent

    def drain(self, seconds):
        end = time.perf_counter() + seconds
        while (left := end - time.perf_counter()) > 0:
            self.read_once(left)

    # Writing.
    def send(self, keys):
        sent = time.perf_counter()
        os.write(self.master, keys)
        return sent

    def type(self, text):
        for ch in text:
            self.send(ch.encode())
            self.settle(0.01)

    # The game's screen, in its own columns and rows (from 1).
    def cell(self, col, row):
        return self.screen.cells[self.top + row - 1][self.left + (col - 1) * self.width]

    def row(self, row, start=1, end=40):
        return "".join(self.cell(c, row) for c in range(start, end + 1))

    def shows(self, text):
        return any(text in self.row(r) for r in range(1, 26))

    def dump(self):
        return "\n".join(self.row(r) for r in range(1, 26))

    # The process.
    def proc_status(self, field):
        with open(f"/proc/{self.proc.pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])  # kB
        return -1

    def cpu_ns(self):
        with open(f"/proc/{self.proc.pid}/schedstat") as f:
            return int(f.read().split()[0])

    def write_calls(self):
        with open(f"/proc/{self.proc.pid}/io") as f:
            for line in f:
                if line.startswith("syscw:"):
                    return int(line.split()[1])
        return -1

    def stop(self):
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait()
        os.close(self.master)


def percentile(values, p):
    ordered = sorted(values)
    if not ordered:
        return float("nan")
    k = min(len(ordered) - 1, max(0, int(round(p / 100.0 * len(ordered) + 0.5)) - 1))
    return ordered[k]


def summary(name, seconds):
    ms = [s * 1000.0 for s in seconds]
    return (f"{name}: n={len(ms)} median={statistics.median(ms):.3f} ms p99={percentile(ms, 99):.3f} ms "
            f"max={max(ms):.3f} ms")


def key_latency(game, key, quiet=0.02):
    """Key press to the end of the screen update, on a screen that writes nothing by itself."""
    game.settle(quiet)
    sent = game.send(key)
    last = game.settle(quiet)
    if last is None:
        raise TimeoutError("no screen update after a key:\n" + game.dump())
    return last - sent


def list_position(workdir, folder, extension, name):
    """Where a name stands in a selection list: the order the directory delivers its entries."""
    names = [e[: -len(extension)] for e in os.listdir(os.path.join(workdir, folder)) if e.endswith(extension)]
    return names.index(name)


def measure_start(binary, workdir, rows, cols, runs):
    times, rss = [], []
    for _ in range(runs):
        game = Game(binary, workdir, rows, cols)
        at = game.wait_for(lambda: game.shows("Benutzer auswählen"))
        times.append(at - game.started)
        game.settle(0.05)
        rss.append(game.proc_status("VmRSS"))
        game.stop()
    return times, rss


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/release", help="release build directory")
    parser.add_argument("--rows", type=int, default=25)
    parser.add_argument("--cols", type=int, default=80)
    parser.add_argument("--idle", type=float, default=10.0, help="seconds of idle play to measure")
    parser.add_argument("--keys", type=int, default=200, help="keys per latency measurement")
    parser.add_argument("--starts", type=int, default=20, help="program starts to time")
    parser.add_argument("--removals", type=int, default=5, help="worlds to remove from the big user, one after another")
    args = parser.parse_args()

    binary = os.path.abspath(os.path.join(args.build, "shell", "morvane"))
    maker = os.path.abspath(os.path.join(args.build, "bench", "morvane_bench"))
    for path in (binary, maker):
        if not os.access(path, os.X_OK):
            sys.exit(f"missing {path}: run `make release` first")

    root = tempfile.mkdtemp(prefix="morvane-measure-")
    try:
        limits = os.path.join(root, "limits")
        empty = os.path.join(root, "empty")
        os.makedirs(os.path.join(empty, "welt"))
        os.makedirs(os.path.join(empty, "user"))
        subprocess.run([maker, "--make-limits", limits], check=True)
        # A player's directories are at rest when the game starts; the file layer reads a directory
        # changed in the last seconds again at each lookup that misses, so wait for that.
        time.sleep(3.5)
        print(f"machine: {os.cpu_count()} CPUs, {cpu_model()}; terminal {args.cols} x {args.rows}")

        times, rss = measure_start(binary, empty, args.rows, args.cols, args.starts)
        print(summary("start to first screen (empty directories)", times) + f"; VmRSS {max(rss)} kB")
        times, rss = measure_start(binary, limits, args.rows, args.cols, args.starts)
        print(summary("start to first screen (1,001 users)", times) + f"; VmRSS {max(rss)} kB")

        game = Game(binary, limits, args.rows, args.cols)
        try:
            run_session(game, limits, args)
        finally:
            game.stop()

        samples = os.path.join(root, "samples")
        os.makedirs(os.path.join(samples, "welt"))
        os.makedirs(os.path.join(samples, "user"))
        for name in ("MORVANE.wlt", "MORVANE.whs"):
            shutil.copy(os.path.join(args.build, "tools", "welt", name), os.path.join(samples, "welt"))
        game = Game(binary, samples, args.rows, args.cols)
        try:
            measure_blinking(game, args)
        finally:
            game.stop()

        floor = Game(maker, empty, args.rows, args.cols, ["--idle-floor"])
        try:
            measure_idle_floor(floor, args)
        finally:
            floor.stop()
    finally:
        shutil.rmtree(root, ignore_errors=True)


def timed_enter(game, label, predicate, timeout=5.0):
    """Enter, and the time until the screen shows what predicate() looks for and is quiet."""
    sent = game.send(KEY_ENTER)
    print(summary(label, [game.update_after(sent, predicate, timeout)]))


def timed_keys(game, label, keys):
    print(summary(label, [key_latency(game, key) for key in keys]))


def run_session(game, limits, args):
    game.wait_for(lambda: game.shows("Benutzer auswählen"))
    # User selection with 1,001 users: down to the big user, timing each key.
    steps = list_position(limits, "user", ".usr", BIG_USER)
    timed_keys(game, "user selection (1,001 users), Tab and Down", [KEY_TAB] + [KEY_DOWN] * steps)
    game.send(KEY_ENTER)
    game.settle(0.05)
    game.type(BIG_USER_PASSWORD)
    timed_enter(game, "password Enter to the world selection (1,001 worlds listed)", lambda: game.shows("Welt auswählen"))

    steps = list_position(limits, "welt", ".wlt", BIG_WORLD)
    timed_keys(game, "world selection (1,001 worlds), Tab and Down", [KEY_TAB] + [KEY_DOWN] * steps)
    timed_enter(game, "Enter to the main menu", lambda: game.shows("Morvane"))
    timed_keys(game, "main menu, Down and Up", [KEY_DOWN, KEY_UP] * (args.keys // 2))
    rss_menu = game.proc_status("VmRSS")

    # "Spielen": the saved-game test of area 255 decides whether the submenu comes.
    timed_enter(game, "Enter on Spielen, saved-game test of area 255", lambda: game.shows("Spiel laden"))
    sent = game.send(KEY_ENTER)
    at = game.wait_for(lambda: game.row(1, 31, 40).startswith("Area 255") and game.cell(5, 5) in "☺☻"
                       and game.row(22, 31, 40).startswith("Esc: spei-"))
    print(summary("Enter on Spiel laden to the play screen of area 255", [at - sent]))
    measure_play(game, args)
    rss_play = game.proc_status("VmRSS")
    hwm = game.proc_status("VmHWM")
    print(f"resident memory: main menu {rss_menu} kB, play {rss_play} kB, peak so far {hwm} kB")

    # Esc saves and leaves; the highscore viewer of the world of 255 areas.
    game.send(b"\x1b")
    game.wait_for(lambda: game.shows("Highscore"))
    game.settle(0.1)
    key_latency(game, KEY_DOWN)
    timed_enter(game, "Enter to the highscore viewer", lambda: game.shows("/ 255"))
    timed_keys(game, "highscore viewer of 255 areas, Right and Left",
               [KEY_RIGHT] * (args.keys // 2) + [KEY_LEFT] * (args.keys // 2))
    game.send(b"\x1b")
    game.wait_for(lambda: game.shows("Exit"))
    game.settle(0.1)

    # The user menu's "gespeicherte Welt-Info löschen", several times: each removal waits for the
    # disk, whose time varies from one to the next.
    removals = []
    for run in range(args.removals):
        first = run == 0
        for _ in range(3):
            key_latency(game, KEY_DOWN)
        game.send(KEY_ENTER)
        game.wait_for(lambda: game.shows("Welt-Info"))
        game.settle(0.05)
        key_latency(game, KEY_DOWN)
        if first:
            timed_enter(game, "Enter to the list of the user's 1,000 worlds", lambda: game.shows("Welt auswählen, dessen"))
            timed_keys(game, "list of the user's worlds, Down", [KEY_DOWN] * (args.keys // 2))
        else:
            game.send(KEY_ENTER)
            game.wait_for(lambda: game.shows("Welt auswählen, dessen"))
            game.settle(0.05)
        game.send(KEY_ENTER)
        game.wait_for(lambda: game.shows("[J/N]"))
        game.settle(0.05)
        key_latency(game, b"J")
        game.send(KEY_ENTER)
        game.settle(0.05)
        game.type(BIG_USER_PASSWORD)
        sent = game.send(KEY_ENTER)
        removals.append(game.update_after(sent, lambda: game.shows("Highscore"), 30))
        game.settle(0.2)
    print(summary("password Enter: removing one world of 1,000, back in the main menu", removals))
    print(f"resident memory after the removal: {game.proc_status('VmRSS')} kB, peak {game.proc_status('VmHWM')} kB")


def idle_cost(process, seconds, on_read=None):
    """CPU share of one core, write calls and KB sent per second of `process` over `seconds` of
    reading its output (after a second to settle), and the time measured; `on_read` is called
    after each read that brought output."""
    process.drain(1.0)
    cpu0, writes0, bytes0, t0 = process.cpu_ns(), process.write_calls(), process.bytes_read, time.perf_counter()
    end = t0 + seconds
    while (left := end - time.perf_counter()) > 0:
        if process.read_once(left) is not None and on_read:
            on_read()
    elapsed = time.perf_counter() - t0
    return (100.0 * (process.cpu_ns() - cpu0) / 1e9 / elapsed, (process.write_calls() - writes0) / elapsed,
            (process.bytes_read - bytes0) / elapsed / 1000.0, elapsed)


def measure_idle_floor(process, args):
    # The same waits and writes with nothing else (`morvane_bench --idle-floor`): what the system
    # takes for them on this machine, below which the game's idle play cannot go.
    cpu, writes, _, _ = idle_cost(process, args.idle)
    print(f"idle floor (only the system calls of an idle pass) over {args.idle:.1f} s: CPU {cpu:.3f} % of one core; "
          f"{writes:.1f} write calls/s")


def measure_play(game, args):
    # Idle: the clock runs on the panel, nothing else changes.
    changes, shown = 0, None

    def count_change():  # the seconds on the panel, compared from the first read on
        nonlocal changes, shown
        now_shown = game.row(10, 34, 40)
        changes += shown is not None and now_shown != shown
        shown = now_shown

    cpu, writes, kb, elapsed = idle_cost(game, args.idle, count_change)
    print(f"idle play over {elapsed:.1f} s: CPU {cpu:.3f} % of one core; "
          f"{kb:.3f} KB/s to the terminal; elapsed time on the panel changed "
          f"{changes / elapsed:.1f} times/s; {writes:.1f} write calls/s")

    # Moves: Right and Left by turns; the update is there when the player stands on the new cell.
    latencies = []
    column = 5
    for k in range(args.keys):
        key, column = (KEY_RIGHT, 6) if k % 2 == 0 else (KEY_LEFT, 5)
        game.drain(0.005)
        sent = game.send(key)
        at = game.wait_for(lambda c=column: game.cell(c, 5) in "☺☻")
        latencies.append(at - sent)
    print(summary("play screen, Right and Left", latencies))


def measure_blinking(game, args):
    # The guest in the sample world: the main menu waits for a key and writes nothing; the
    # completion notice of area 1 (won with four Rights) blinks the guest's new place.
    game.wait_for(lambda: game.shows("Benutzer auswählen"))
    game.settle(0.05)
    game.send(KEY_ENTER)
    game.wait_for(lambda: game.shows("MORVANE"))
    game.settle(0.05)
    game.send(KEY_TAB)
    game.settle(0.05)
    game.send(KEY_ENTER)
    game.wait_for(lambda: game.shows("Spielen"))
    cpu, writes, kb, elapsed = idle_cost(game, args.idle)
    print(f"idle main menu (nothing blinks) over {elapsed:.1f} s: CPU {cpu:.3f} % of one core; "
          f"{kb:.3f} KB/s to the terminal; {writes:.1f} write calls/s")
    game.send(KEY_ENTER)
    game.wait_for(lambda: game.shows("Area 1"))
    game.settle(0.1)
    for _ in range(4):
        game.send(KEY_RIGHT)
        game.settle(0.02)
    game.wait_for(lambda: game.shows("Glückwunsch"))
    changes, shown = 0, None

    def count_change():  # the blinking name, there or not
        nonlocal changes, shown
        now_shown = game.shows("Gast")
        changes += shown is not None and now_shown != shown
        shown = now_shown

    cpu, writes, kb, elapsed = idle_cost(game, args.idle, count_change)
    print(f"idle completion notice (a top-ten entry blinking) over {elapsed:.1f} s: CPU {cpu:.3f} % of one core; "
          f"{kb:.3f} KB/s to the terminal; blinking text changed {changes / elapsed:.2f} times/s; "
          f"{writes:.1f} write calls/s")


def cpu_model():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "unknown CPU"


if __name__ == "__main__":
    main()
