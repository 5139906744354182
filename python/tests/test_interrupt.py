# Ctrl+C in the middle of long work: KeyboardInterrupt soon after, and the
# pool serves the next call. Each case runs in a Python of its own, so a
# signal that came late cannot end the test session.
import os
import subprocess
import sys
import textwrap

import pytest

# Work of tens of seconds on two threads: runs that never reach an electrode
# and a search of near-tangential runs.
LONG_WORK = {
    "sweep": "et.sweep(Vo=np.zeros(400), U=0.0, jobs=2)",
    "cutoff": "et.cutoff(Angle=1.5707963, jobs=2)",
    "cutoff curve": "et.cutoff_curve(Angle=[1.5707963, 1.5707964], jobs=2)",
    "trace": "et.trace(U=0.0, Vo=0.0, max_passes=10**10, every=10**6)",
    "Boris trace": "et.trace(U=0.0, Vo=0.0, method='boris', max_passes=10**10, every=10**6)",
    "Boris cutoff": "et.cutoff(U=0.0, Vo=0.0, method='boris', max_passes=10**10, jobs=2)",
    "Boris cutoff curve": "et.cutoff_curve(Vo=[0.0, 0.0], U=0.0, method='boris', max_passes=10**10, jobs=2)",
}

SCRIPT = """
import os, signal, threading, time
import numpy as np
import electron_trace as et
sent = []
def interrupt():
    sent.append(time.monotonic())
    os.kill(os.getpid(), signal.SIGINT)
threading.Timer(0.5, interrupt).start()
try:
    {work}
    print("not interrupted")
except KeyboardInterrupt:
    print("interrupted after", time.monotonic() - sent[0])
print("then", et.sweep(B=[0.0, 0.05], jobs=2)["passes"].tolist())
"""


@pytest.mark.parametrize("work", LONG_WORK.values(), ids=LONG_WORK.keys())
def test_ctrl_c_cancels_and_the_pool_goes_on(work):
    done = subprocess.run([sys.executable, "-c", textwrap.dedent(SCRIPT.format(work=work))],
                          capture_output=True, text=True, timeout=60, env=os.environ)
    assert done.returncode == 0, done.stderr
    first, then = done.stdout.splitlines()
    assert first.startswith("interrupted after"), first
    # A fraction of a second; the bound leaves room for a loaded machine.
    assert float(first.split()[-1]) < 2.0, first
    assert then == "then [6343, 9864]"


def test_long_work_lets_other_threads_run():
    import threading
    import time

    import numpy as np

    import electron_trace as et

    # Ten runs of two million passes, one after another: most of a second.
    work = threading.Thread(target=et.sweep, kwargs=dict(Vo=np.zeros(10), U=0.0, jobs=1, max_passes=2_000_000))
    turns = 0
    work.start()
    while work.is_alive():
        turns += 1  # holding the GIL, the sweep would leave this thread no turn until it ends
        time.sleep(0.001)
    work.join()
    assert turns > 20
