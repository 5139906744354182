# What the module refuses, and how: the wrong type or an unknown keyword a
# TypeError naming it, a value out of range or an unknown method a
# ValueError naming what is accepted.
import numpy as np
import pytest

import electron_trace as et

WRONG_CALLS = [
    (TypeError, "B", lambda: et.trace(B="0.05")),
    (TypeError, "Angle", lambda: et.trace(Angle=None)),
    (TypeError, "Vo", lambda: et.trace(Vo=True)),
    (TypeError, "'b'", lambda: et.trace(b=0.05)),
    (TypeError, "jobs", lambda: et.cutoff(jobs=2.0)),
    (TypeError, "'B'", lambda: et.cutoff(B=0.05)),
    (TypeError, "max_passes", lambda: et.trace(max_passes=1e6)),
    (TypeError, "exactly one of B, U, Vo, Angle", lambda: et.sweep()),
    (TypeError, "exactly one of B, U, Vo, Angle", lambda: et.sweep(B=[0.0], U=[1.0])),
    (TypeError, "B", lambda: et.sweep(B=["a", "b"])),
    (TypeError, "B", lambda: et.sweep(B=np.zeros((2, 2)))),
    (TypeError, "Vo must be a number", lambda: et.cutoff_curve(U=[1.0, 2.0], Vo="10")),
    (TypeError, "U must be a number", lambda: et.sweep(B=[0.0], U=None)),
    (TypeError, "str", lambda: et.picture("trace")),
    (ValueError, "'exact', 'boris'", lambda: et.trace(method="rk4")),
    (ValueError, "'exact'", lambda: et.sweep(B=[0.0], method="euler")),
    (ValueError, "'exact'", lambda: et.cutoff(method="")),
    (ValueError, "step", lambda: et.trace(step=1e-6)),
    (ValueError, "boris method's step", lambda: et.cutoff_curve(Vo=[0.0], method="exact", step=1e-6)),
    (ValueError, "positive, finite", lambda: et.trace(method="boris", step=0.0)),
    (ValueError, "positive, finite", lambda: et.sweep(B=[0.0], method="boris", step=-1e-5)),
    (ValueError, "positive, finite", lambda: et.cutoff(method="boris", step=float("inf"))),
    (ValueError, "positive, finite", lambda: et.trace(method="boris", step=float("nan"))),
    (TypeError, "step", lambda: et.trace(method="boris", step="1e-5")),
    (TypeError, "method", lambda: et.sweep(B=[0.0], method=None)),
    (ValueError, "max_passes", lambda: et.trace(max_passes=-1)),
    (ValueError, "every", lambda: et.trace(every=0)),
    (ValueError, "jobs", lambda: et.sweep(B=[0.0], jobs=0)),
    (ValueError, "at most 1024", lambda: et.cutoff(jobs=1025)),
]


@pytest.mark.parametrize("error,name,call", WRONG_CALLS, ids=[f"{e.__name__} {n}" for e, n, _ in WRONG_CALLS])
def test_a_wrong_argument_is_named(error, name, call):
    with pytest.raises(error, match=name):
        call()


def test_numpy_numbers_and_integers_are_numbers():
    assert et.trace(B=np.float32(0.0), U=np.int64(50), Vo=10).passes == 6343


def test_an_empty_sweep_has_no_rows():
    assert et.sweep(B=[]).shape == (0,)


def test_no_pass_leaves_the_electron_at_its_start():
    result = et.trace(max_passes=0)
    assert (result.outcome, result.passes, len(result.x)) == ("limit", 0, 0)
    assert (result.final.X, result.final.R) == (0.2, 0.2)


def test_the_version_is_the_projects():
    assert et.__version__.count(".") == 2
