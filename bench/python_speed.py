#!/usr/bin/python3
"""The Python module beside electron-trace, measured side by side in one run.

1. A sweep of 1,000 values of B through et.sweep() and through the tool
   (`electron-trace sweep --B 0:0.1:1000 --json`), the tool's process start
   and output included, as a user of either meets them.
2. A trace of 10^6 passes with its five arrays made (every pass kept)
   against the same run keeping one point (the bare run).

Each pair runs alternately, ROUNDS times (default 7); the medians and their
ratio are printed. Usage, from the source folder:
    PYTHONPATH=build/default/python bench/python_speed.py [electron-trace]
"""
import json
import os
import statistics
import subprocess
import sys
import time

import numpy as np

import electron_trace as et

TOOL = sys.argv[1] if len(sys.argv) > 1 else "build/default/src/trace/electron-trace"
ROUNDS = int(os.environ.get("ROUNDS", "7"))
SWEEP = [TOOL, "sweep", "--separator", ".", "--B", "0:0.1:1000", "--U", "50", "--Vo", "10", "--Angle", "0",
         "--json", "--quiet"]


def seconds(call):
    start = time.perf_counter()
    call()
    return time.perf_counter() - start


def side_by_side(name, first, second, labels):
    times = ([], [])
    for _ in range(ROUNDS):
        times[0].append(seconds(first))
        times[1].append(seconds(second))
    a, b = (statistics.median(t) for t in times)
    print(f"== {name}: {labels[0]} {a * 1e3:.1f} ms, {labels[1]} {b * 1e3:.1f} ms (medians of {ROUNDS}); "
          f"ratio {a / b:.3f}")


def main():
    print(f"== {os.cpu_count()} hardware threads; load before: {os.getloadavg()[0]:.2f}")
    values = np.array([row["B"] for row in json.loads(subprocess.run(SWEEP, capture_output=True).stdout)])
    assert len(values) == 1000
    side_by_side("sweep of 1000 values", lambda: et.sweep(B=values),
                 lambda: subprocess.run(SWEEP, stdout=subprocess.DEVNULL, check=True),
                 ("Python", "electron-trace"))
    passes = 10**6
    side_by_side("trace of 10^6 passes", lambda: et.trace(U=0.0, Vo=0.0, max_passes=passes),
                 lambda: et.trace(U=0.0, Vo=0.0, max_passes=passes, every=passes), ("with arrays", "bare run"))


if __name__ == "__main__":
    main()
