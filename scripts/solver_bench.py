#!/usr/bin/env python3
"""The solver's benchmark on level sets: one process per level, each with its own time limit.

Three sets, all made from fixed seeds by `morvane_bench --write-levels` and imported with
`morvane-import` and its default floor (inside the walls unstable ground, goals aside: the levels
play by pushing):

  * hard:   the benchmark set of hand-made-like levels (bench/hard_levels.cpp): rooms of up to
            20 x 20 cells with 6 to 35 boxes, goal rooms behind tunnels, narrow corridors; the
            candidates that the solver of its day did not solve within two seconds;
  * medium: 100 levels made the same way (bench/medium_levels.cpp) up to the whole field (30 x 25
            cells with the walls), 5 to 40 boxes and every tenth 50 to 85, in one or two goal
            rooms; not picked by difficulty: it stands for a whole hand-made collection (the goal
            is nine in ten within ten seconds);
  * small:  the generated small set of the benchmarks (120 classic levels, seed 19).

For each time limit (`--tiers`, default 1, 10 and 60 seconds) every level is solved by
`morvane_bench --solve-area` (SolveArea with that limit and the default memory limit, one thread),
up to `--jobs` processes at a time, each single-threaded (`--cpus` pins each to a core of its
own). Of each it takes the outcome, the keys, the states, the search's own peak memory, the CPU
time and the peak resident memory of the process (wait4). Every answer is played through the rules
(KeysWin) in that process; the way each hard or medium level was made (a winning way kept beside
it) is played before the run. Loudly reported, and the exit status 1: an answer that does not win at its
last key, "no solution" for any level (every level of both sets is made winnable), "(fewest)" with
more keys than another answer for the same level or than the kept way, a process that failed or
ran far past its limit.

`--perf SET:AREA` adds `perf record` of that area (at `--perf-seconds`, default 10) and its top
functions. `--filter FIRST COUNT` instead solves candidates FIRST .. FIRST+COUNT-1 of the hard set
with `--filter-seconds` (default 2) and prints those not solved: the list in bench/hard_levels.cpp.

Usage: scripts/solver_bench.py [--build build/release] [--out build/solver-bench] [--jobs 4]
           [--sets hard,medium,small] [--tiers 1,10,60] [--subset TIER:N] [--cpus 0,1,2,3]
           [--perf SET:AREA] [--perf-seconds 10]
       scripts/solver_bench.py --filter FIRST COUNT [--filter-seconds 2] [--jobs 4]
Results: OUT/results.json, one line per run in OUT/runs/, the summary on standard output and in
OUT/summary.md. Only the standard library is used.
"""

import argparse
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import time

WORLDS = {"hard": "HARD", "medium": "MEDIUM", "small": "SMALL"}


def fail(message):
    print(f"solver_bench: {message}", file=sys.stderr)
    sys.exit(1)


def run(cmd, **kwargs):
    result = subprocess.run(cmd, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        fail(f"{' '.join(cmd)} failed ({result.returncode}):\n{result.stdout}{result.stderr}")
    return result.stdout


def key_count(text):
    """The number of keys of a text in the notation of KeysText ("3>^" is four)."""
    return sum(int(n) if n else 1 for n, _ in re.findall(r"(\d*)([\^v<>WSAD])", text))


class Tools:
    def __init__(self, build):
        self.bench = os.path.join(build, "bench", "morvane_bench")
        self.importer = os.path.join(build, "tools", "morvane-import")
        for path in (self.bench, self.importer):
            if not os.access(path, os.X_OK):
                fail(f"{path} is missing: make release (Google Benchmark must be installed)")


def make_world(tools, game, world, level_file, expected):
    """Imports the level file as a new world with the importer's default floor."""
    password = os.path.join(game, "password")
    with open(password, "w") as f:
        f.write("\n")
    out = run([tools.importer, "--dir", game, "--password-file", password, world, level_file])
    match = re.search(r"with (\d+) areas", out)
    if not match or int(match.group(1)) != expected:
        fail(f"{world}: expected {expected} areas, the importer said: {out.strip()}")


def count_levels(level_file):
    with open(level_file) as f:
        return sum(1 for line in f if line.startswith("; "))


def check_kept_ways(tools, game, world, keys_file):
    out = subprocess.run([tools.bench, "--check-keys", game, world, keys_file], capture_output=True, text=True)
    if out.returncode != 0:
        fail(f"FALSE LEVEL: a kept way does not win in {world}:\n{out.stdout}{out.stderr}")
    print(f"{world}: {out.stdout.strip()}")


def parse_run(text):
    r = {}
    for line in text.splitlines():
        key, _, value = line.partition(" ")
        r[key] = value
    for key in ("keys", "states", "peak_bytes"):
        r[key] = int(r.get(key, "0") or 0)
    r["seconds"] = float(r.get("seconds", "0") or 0)
    r["cpu_seconds"] = float(r.get("cpu_seconds", "0") or 0)
    return r


def run_pool(tools, game, jobs, n_jobs, cpus, runs_dir):
    """jobs: list of (set, area, seconds). Returns a dict per job with the run's figures."""
    results = []
    pending = list(jobs)
    running = {}  # pid -> (job, start, out_path, slot)
    free_slots = list(range(n_jobs))
    total = len(pending)
    done = 0
    last_note = time.monotonic()
    while pending or running:
        while pending and free_slots:
            job = pending.pop(0)
            level_set, area, seconds = job
            slot = free_slots.pop(0)
            out_path = os.path.join(runs_dir, f"{level_set}-{seconds:g}s-{area:03d}.txt")
            cpu = cpus[slot] if cpus else None

            def pin(cpu=cpu):
                if cpu is not None:
                    os.sched_setaffinity(0, {cpu})

            with open(out_path, "w") as out:
                proc = subprocess.Popen(
                    [tools.bench, "--solve-area", game, WORLDS[level_set], str(area), f"{seconds:g}"],
                    stdout=out, stderr=subprocess.STDOUT, preexec_fn=pin)
            running[proc.pid] = (job, time.monotonic(), out_path, slot, proc)
        pid, status, usage = os.wait4(-1, os.WNOHANG)
        if pid == 0:
            now = time.monotonic()
            for p, (job, start, _, _, proc) in list(running.items()):
                if now - start > 2 * job[2] + 30:  # far past its limit: something is wrong
                    proc.send_signal(signal.SIGKILL)
            if now - last_note > 60:
                print(f"  {done} of {total} done", file=sys.stderr)
                last_note = now
            time.sleep(0.02)
            continue
        if pid not in running:
            continue
        job, start, out_path, slot, proc = running.pop(pid)
        proc.returncode = os.waitstatus_to_exitcode(status)
        wall = time.monotonic() - start
        free_slots.append(slot)
        done += 1
        with open(out_path) as f:
            text = f.read()
        r = parse_run(text)
        r.update(set=job[0], area=job[1], limit=job[2], wall=wall, status=proc.returncode,
                 cpu=usage.ru_utime + usage.ru_stime, maxrss_mb=usage.ru_maxrss / 1024)
        results.append(r)
    return results


def summarise(results, level_set, limit):
    rs = [r for r in results if r["set"] == level_set and r["limit"] == limit]
    if not rs:
        return None
    solved = [r for r in rs if r.get("outcome") in ("fewest", "solved")]
    cpu = sum(r["cpu_seconds"] for r in rs)
    return {
        "set": level_set, "limit": limit, "levels": len(rs),
        "solved": len(solved),
        "fewest": sum(r.get("outcome") == "fewest" for r in rs),
        "undecided": sum(r.get("outcome") == "undecided" for r in rs),
        "no_solution": sum(r.get("outcome") == "no-solution" for r in rs),
        "states_per_s": sum(r["states"] for r in rs) / cpu if cpu else 0,
        "median_s": statistics.median(r["seconds"] for r in rs),
        "median_solved_s": statistics.median(r["seconds"] for r in solved) if solved else 0,
        "overrun_s": max(r["seconds"] - limit for r in rs),
        "cpu_share": cpu / sum(r["seconds"] for r in rs),
        "max_rss_mb": max(r["maxrss_mb"] for r in rs),
        "median_rss_mb": statistics.median(r["maxrss_mb"] for r in rs),
        "max_search_mb": max(r["peak_bytes"] for r in rs) / 2**20,
    }


def false_claims(results, kept_keys):
    """Every answer that cannot be right, as lines of text."""
    claims = []
    by_level = {}
    for r in results:
        by_level.setdefault((r["set"], r["area"]), []).append(r)
        where = f"{r['set']} area {r['area']} at {r['limit']:g} s"
        if r["status"] != 0 or "outcome" not in r:
            claims.append(f"{where}: the process ended with status {r['status']}")
        if r.get("replay") == "LOST":
            claims.append(f"{where}: the answer of {r['keys']} keys does NOT win at its last key")
        if r.get("outcome") == "no-solution":
            claims.append(f"{where}: \"no solution\", but the level is made winnable")
        known = kept_keys.get((r["set"], r["area"]))
        if r.get("outcome") == "fewest" and known is not None and r["keys"] > known:
            claims.append(f"{where}: \"(fewest)\" with {r['keys']} keys, the kept way has {known}")
    for (level_set, area), rs in by_level.items():
        answers = [r for r in rs if r.get("outcome") in ("fewest", "solved") and r.get("replay") == "won"]
        for r in rs:
            if r.get("outcome") != "fewest":
                continue
            shorter = [a for a in answers if a["keys"] < r["keys"]]
            if shorter:
                claims.append(f"{level_set} area {area} at {r['limit']:g} s: \"(fewest)\" with {r['keys']} keys, "
                              f"but {shorter[0]['keys']} keys win (at {shorter[0]['limit']:g} s)")
    return claims


def table(summaries):
    lines = ["| Set | Limit | Levels | Solved | Fewest proved | Undecided | No solution | States/s (CPU) "
             "| Median time (solved) | Past the limit | Peak RSS (median) | Search's peak | CPU/wall |",
             "|---|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for s in summaries:
        lines.append(
            f"| {s['set']} | {s['limit']:g} s | {s['levels']} | {s['solved']} | {s['fewest']} | {s['undecided']} "
            f"| {s['no_solution']} | {s['states_per_s'] / 1e6:.2f} M | {s['median_s']:.2f} s ({s['median_solved_s']:.2f} s) "
            f"| {s['overrun_s'] * 1000:.0f} ms | {s['max_rss_mb']:.0f} MB ({s['median_rss_mb']:.0f} MB) "
            f"| {s['max_search_mb']:.0f} MB | {s['cpu_share']:.2f} |")
    return "\n".join(lines)


def perf_profile(tools, game, level_set, area, seconds, out):
    if not shutil.which("perf"):
        return "perf is not installed"
    data = os.path.join(out, f"perf-{level_set}-{area}.data")
    subprocess.run(["perf", "record", "-F", "999", "-o", data, "--", tools.bench, "--solve-area", game,
                    WORLDS[level_set], str(area), f"{seconds:g}"], capture_output=True, text=True)
    report = subprocess.run(["perf", "report", "-i", data, "--stdio", "--no-children", "--sort", "symbol",
                             "--percent-limit", "1"], capture_output=True, text=True).stdout
    rows = [re.sub(r"(\s+-)*\s*$", "", line) for line in report.splitlines()
            if line.strip() and not line.startswith("#")]
    return "\n".join(rows[:15])


def load_keys(keys_file):
    with open(keys_file) as f:
        return [key_count(line.strip()) for line in f]


def filter_candidates(args, tools):
    out = os.path.abspath(args.out)
    game = os.path.join(out, "filter")
    shutil.rmtree(game, ignore_errors=True)
    os.makedirs(os.path.join(game, "welt"))
    runs_dir = os.path.join(game, "runs")
    os.makedirs(runs_dir)
    first, count = args.filter
    jobs, index_of = [], {}
    for chunk, start in enumerate(range(first, first + count, 250)):
        n = min(250, first + count - start)
        world = f"C{chunk + 1}"
        WORLDS[world] = world
        level_file = os.path.join(game, f"{world}.txt")
        run([tools.bench, "--write-levels", "candidates", str(start), str(n), level_file])
        make_world(tools, game, world, level_file, n)
        check_kept_ways(tools, game, world, level_file + ".keys")
        for area in range(1, n + 1):
            jobs.append((world, area, args.filter_seconds))
            index_of[(world, area)] = start + area - 1
    results = run_pool(tools, game, jobs, args.jobs, args.cpus, runs_dir)
    claims = false_claims(results, {})
    kept = sorted(index_of[(r["set"], r["area"])] for r in results if r.get("outcome") == "undecided")
    boxes = {}
    for i in kept:
        boxes.setdefault(6 + i % 30, []).append(i)
    print(f"{len(kept)} of {count} candidates not solved within {args.filter_seconds:g} s")
    for b in sorted(boxes):
        print(f"  {b:2d} boxes: {len(boxes[b])}")
    print("kept:", ", ".join(map(str, kept)))
    with open(os.path.join(out, "filter.json"), "w") as f:
        json.dump({"first": first, "count": count, "seconds": args.filter_seconds, "kept": kept,
                   "results": results}, f)
    if claims:
        print("\n!!! FALSE CLAIMS !!!\n" + "\n".join(claims), file=sys.stderr)
        sys.exit(1)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build/release")
    parser.add_argument("--out", default="build/solver-bench")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--sets", default="hard,small")
    parser.add_argument("--tiers", default="1,10,60")
    parser.add_argument("--subset", action="append", default=[],
                        help="TIER:N: at that limit only N levels of each set, evenly spread")
    parser.add_argument("--cpus", default="", help="pin the job slots to these cores, one each")
    parser.add_argument("--perf", action="append", default=[], help="SET:AREA")
    parser.add_argument("--perf-seconds", type=float, default=10)
    parser.add_argument("--filter", nargs=2, type=int, metavar=("FIRST", "COUNT"))
    parser.add_argument("--filter-seconds", type=float, default=2)
    args = parser.parse_args()
    args.cpus = [int(c) for c in args.cpus.split(",") if c]
    if args.cpus and len(args.cpus) < args.jobs:
        fail("--cpus needs a core for each of the --jobs")
    tools = Tools(args.build)
    if args.filter:
        filter_candidates(args, tools)
        return

    out = os.path.abspath(args.out)
    game = os.path.join(out, "game")
    runs_dir = os.path.join(out, "runs")
    shutil.rmtree(game, ignore_errors=True)
    shutil.rmtree(runs_dir, ignore_errors=True)
    os.makedirs(os.path.join(game, "welt"))
    os.makedirs(runs_dir)
    sets = [s for s in args.sets.split(",") if s]
    levels, kept_keys = {}, {}
    for level_set in sets:
        level_file = os.path.join(out, f"{level_set}.txt")
        begin = time.monotonic()
        run([tools.bench, "--write-levels", level_set, level_file])
        levels[level_set] = count_levels(level_file)
        make_world(tools, game, WORLDS[level_set], level_file, levels[level_set])
        print(f"{level_set}: {levels[level_set]} levels, written and imported in {time.monotonic() - begin:.1f} s")
        if os.path.exists(level_file + ".keys"):
            check_kept_ways(tools, game, WORLDS[level_set], level_file + ".keys")
            for area, n in enumerate(load_keys(level_file + ".keys"), 1):
                kept_keys[(level_set, area)] = n
    subsets = {}
    for s in args.subset:
        tier, _, n = s.partition(":")
        subsets[float(tier)] = int(n)
    tiers = [float(t) for t in args.tiers.split(",") if t]
    jobs = []
    for tier in tiers:
        for level_set in sets:
            n = levels[level_set]
            areas = list(range(1, n + 1))
            if tier in subsets and subsets[tier] < n:
                k = subsets[tier]
                areas = [1 + (i * n) // k for i in range(k)]
            jobs += [(level_set, a, tier) for a in areas]
    # The longest first, so that the slots stay busy to the end.
    jobs.sort(key=lambda j: -j[2])
    begin = time.monotonic()
    load = os.getloadavg()
    results = run_pool(tools, game, jobs, args.jobs, args.cpus, runs_dir)
    elapsed = time.monotonic() - begin
    summaries = [s for tier in tiers for level_set in sets if (s := summarise(results, level_set, tier))]
    text = ([table(summaries), ""] if summaries else []) + [
            f"{len(jobs)} runs in {elapsed / 60:.1f} min, {args.jobs} at a time; load average at the start "
            f"{load[0]:.1f}, at the end {os.getloadavg()[0]:.1f}"]
    for spec in args.perf:
        level_set, _, area = spec.partition(":")
        text += ["", f"perf record, {level_set} area {area}, {args.perf_seconds:g} s:", "```",
                 perf_profile(tools, game, level_set, int(area), args.perf_seconds, out), "```"]
    claims = false_claims(results, kept_keys)
    if claims:
        text += ["", "!!! FALSE CLAIMS !!!"] + claims
    report = "\n".join(text)
    print(report)
    with open(os.path.join(out, "summary.md"), "w") as f:
        f.write(report + "\n")
    with open(os.path.join(out, "results.json"), "w") as f:
        json.dump({"summaries": summaries, "results": results, "claims": claims}, f, indent=1)
    if claims:
        print("\n!!! FALSE CLAIMS: see above !!!", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
