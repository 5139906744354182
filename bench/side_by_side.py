#!/usr/bin/env python3
"""Times commands side by side: each repetition runs every command once, in
turn, so that the machine's load falls on all of them alike; prints each
command's median wall time and its ratio to the first command's (peak
memory: /usr/bin/time -f %M). Usage:
  bench/side_by_side.py [--runs N] [--output WHERE] NAME=COMMAND ...
A COMMAND is split as a shell would split it; its output goes to WHERE:
null (/dev/null, the default), pipe (read from a pipe and thrown away, as
`| wc -c` would) or a file's path (written anew by each run)."""
import argparse
import shlex
import statistics
import subprocess
import sys
import time


def run(command, where="null"):
    """Wall seconds of one run, its output into `where`."""
    start = time.perf_counter()
    if where == "null":
        status = subprocess.call(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elif where == "pipe":
        with subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL) as process:
            while process.stdout.read(1 << 16):
                pass
            status = process.wait()
    else:
        with open(where, "wb") as out:
            status = subprocess.call(command, stdout=out, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    if status not in (0, 1):
        sys.exit(f"{shlex.join(command)}: exit status {status}")
    return wall


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--output", default="null")
    parser.add_argument("commands", nargs="+")
    args = parser.parse_args()
    named = [c.split("=", 1) for c in args.commands]
    times = {name: [] for name, _ in named}
    for name, command in named:  # a warm-up each, not counted
        run(shlex.split(command), args.output)
    for _ in range(args.runs):
        for name, command in named:
            times[name].append(run(shlex.split(command), args.output))
    first = statistics.median(times[named[0][0]])
    for name, _ in named:
        median = statistics.median(times[name])
        line = f"{name:40s} median {median * 1000:9.1f} ms  (min {min(times[name]) * 1000:.1f}, max {max(times[name]) * 1000:.1f})  first / this {first / median:6.2f}"
        print(line, flush=True)


if __name__ == "__main__":
    main()
