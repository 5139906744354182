# The module's numbers against electron-trace --json for the same inputs,
# each double to the bit, and its pictures against the tool's files.
import json

import numpy as np
import pytest

import electron_trace as et
from conftest import assert_same_arrays, assert_same_bits, read_png, run_tool, tool_json

# (name, inputs, pass bound): runs the tool's JSON reports in full.
TRACES = [
    ("default", dict(B=0.05, U=50.0, Vo=10.0, Angle=0.0), None),
    ("no field", dict(B=0.0, U=50.0, Vo=10.0, Angle=0.0), None),
    ("back to the cathode", dict(B=0.1, U=50.0, Vo=10.0, Angle=0.0), None),
    ("tangential launch", dict(B=0.05, U=50.0, Vo=10.0, Angle=1.5707963), 100_000),
    ("inward launch", dict(B=0.05, U=50.0, Vo=10.0, Angle=90.0), None),
    ("at rest, no voltage: the limit", dict(B=0.05, U=0.0, Vo=0.0, Angle=0.0), 1000),
    ("negative zeros", dict(B=-0.0, U=50.0, Vo=10.0, Angle=-0.0), 5),
]


def tool_args(inputs, max_passes=None):
    args = [f"--{name}={value!r}" for name, value in inputs.items()]
    return args + ([f"--max-passes={max_passes}"] if max_passes is not None else [])


def call(inputs, max_passes):
    return et.trace(**inputs, **({} if max_passes is None else {"max_passes": max_passes}))


@pytest.mark.parametrize("name,inputs,max_passes", TRACES, ids=[t[0] for t in TRACES])
def test_trace_gives_the_tools_doubles(name, inputs, max_passes):
    expected = tool_json(*tool_args(inputs, max_passes))
    result = call(inputs, max_passes)
    assert (result.outcome, result.passes) == (expected["outcome"], expected["passes"])
    for field, value in expected["final"].items():
        assert_same_bits(value, getattr(result.final, field), f"final {field}")
    for quantity, change in (("E", "relative_change"), ("L", "change")):
        for key in ("start", "final", change):
            assert_same_bits(expected["conserved"][quantity][key],
                             getattr(result.conserved, f"{quantity}_{key}"), f"{quantity} {key}")


@pytest.mark.parametrize("name,inputs,max_passes", TRACES[:4], ids=[t[0] for t in TRACES[:4]])
def test_trace_arrays_are_the_plotted_positions(tmp_path, name, inputs, max_passes):
    csv = tmp_path / "path.csv"
    run_tool(*tool_args(inputs, max_passes), f"--csv={csv}")
    plotted = np.loadtxt(csv, delimiter=",", skiprows=1, usecols=(1, 2), ndmin=2)
    result = call(inputs, max_passes)
    assert_same_arrays(plotted[:, 0], result.x, "x")
    assert_same_arrays(plotted[:, 1], result.y, "y")
    # Every third pass from the first: the same doubles, thinned.
    thinned = et.trace(**inputs, max_passes=result.max_passes, every=3)
    assert_same_arrays(result.x[::3], thinned.x, "x of every third pass")
    assert_same_arrays(result.vy[::3], thinned.vy, "vy of every third pass")


def test_velocities_and_times_start_each_pass():
    result = et.trace()
    assert (result.vx[0], result.vy[0]) == (10.0, 0.0)
    assert_same_arrays(np.arange(result.passes) * et.Dt, result.t, "t")
    # The drift of a pass moves the position with the velocity the next pass starts from.
    assert np.allclose(result.x[1:], result.x[:-1] + result.vx[1:] * et.Dt, rtol=0, atol=1e-15)


# Overflows in its second pass: the first position plotted, the second the one the failing pass started from.
OVERFLOW_IN_PASS_2 = dict(B=3e305, U=0.0, Vo=1e-299, Angle=0.0)


def test_an_error_run_raises_the_tools_error_with_the_path_so_far(tmp_path):
    csv = tmp_path / "path.csv"
    status, _, err = run_tool(*tool_args(OVERFLOW_IN_PASS_2), f"--csv={csv}", check=False)
    assert status == 1
    plotted = np.loadtxt(csv, delimiter=",", skiprows=1, usecols=(1, 2), ndmin=2)
    with pytest.raises(et.EOverflow) as raised:
        et.trace(**OVERFLOW_IN_PASS_2)
    error = raised.value
    assert isinstance(error, ArithmeticError) and isinstance(error, OverflowError)
    assert str(error) + ".\n" == err  # the tool's error display adds the full stop
    assert error.passes == len(plotted) == 2
    assert error.result.outcome == "EOverflow" and error.result.final is None
    assert_same_arrays(plotted[:, 0], error.x, "x")
    assert_same_arrays(plotted[:, 1], error.y, "y")


@pytest.mark.parametrize("inputs,error", [
    (dict(B=1e306), et.EOverflow),  # K overflows in the set-up: nothing plotted
    (dict(B=float("nan")), et.EInvalidOp),
    (dict(U=float("inf")), et.EInvalidOp),
])
def test_errors_of_the_set_up_and_of_nan_and_infinities(inputs, error):
    with pytest.raises(error) as raised:
        et.trace(**inputs)
    assert raised.value.passes == len(raised.value.x)


SWEEP = ("sweep", "--B=0:0.1:20", "--U=50", "--Vo=10", "--Angle=0")


def sweep_of_the_tools_values(rows, jobs):
    return et.sweep(B=np.array([row["B"] for row in rows], dtype=np.float64), jobs=jobs)


def assert_sweep_rows(expected, rows, name):
    assert len(rows) == len(expected)
    for want, got in zip(expected, rows):
        assert (got["outcome"], got["passes"]) == (want["outcome"], want["passes"])
        for column in (name, "R", "flight_time", "E_relative_change", "L_change"):
            if want[column] is None:
                assert np.isnan(got[column]), column
            else:
                assert_same_bits(want[column], got[column], f"{column} at {name} {want[name]}")
        assert got["error"] == want.get("error", "")


def test_a_sweep_of_twenty_values_gives_the_tools_rows():
    expected = tool_json(*SWEEP)
    assert_sweep_rows(expected, sweep_of_the_tools_values(expected, 4), "B")


def test_a_failing_row_says_so_and_the_sweep_goes_on():
    args = ("sweep", "--B=0.05:1e306:3", "--U=50", "--Vo=10", "--Angle=0")
    status, out, _ = run_tool(*args, "--json", check=False)
    assert status == 1
    expected = json.loads(out)
    rows = sweep_of_the_tools_values(expected, 2)
    assert_sweep_rows(expected, rows, "B")
    assert list(rows["outcome"]) == ["anode", "error", "error"]


def test_the_default_cutoff_gives_the_tools_doubles():
    expected = tool_json("cutoff", "--U=50", "--Vo=10", "--Angle=0")
    result = et.cutoff()
    for key, value in expected.items():
        if key == "input":
            continue
        if isinstance(value, str) or value is None:
            assert getattr(result, key) == value, key
        else:
            assert_same_bits(value, getattr(result, key), key)
    assert result.lower_edge is None
    assert result.grazing is not None and not result.grazing.drifted


def test_a_cutoff_curve_gives_the_tools_rows():
    expected = tool_json("cutoff", "--U=50", "--Vo=0:20:3", "--Angle=0")
    rows = et.cutoff_curve(Vo=[row["Vo"] for row in expected])
    for want, got in zip(expected, rows):
        assert got["outcome"] == want["outcome"]
        for column in ("Vo", "reaches_anode_at", "cutoff", "formula", "relative_difference", "E_relative_change",
                       "L_change"):
            if want[column] is None:
                assert np.isnan(got[column]), column
            else:
                assert_same_bits(want[column], got[column], column)


def test_jobs_one_and_eight_give_the_same_arrays():
    values = np.linspace(0.0, 0.1, 37)
    one, eight = et.sweep(B=values, jobs=1), et.sweep(B=values, jobs=8)
    assert one.tobytes() == eight.tobytes()
    assert et.cutoff(Vo=3.0, jobs=1) == et.cutoff(Vo=3.0, jobs=8)


@pytest.mark.parametrize("runs,tool", [
    ([dict()], ["--B=0.05", "--U=50", "--Vo=10", "--Angle=0"]),
    ([dict(B=0.1)], ["--B=0.1", "--U=50", "--Vo=10", "--Angle=0"]),
])
def test_picture_is_the_tools_png(tmp_path, runs, tool):
    png = tmp_path / "area.png"
    run_tool(*tool, f"--png={png}")
    pixels = et.picture([et.trace(**run) for run in runs])
    assert pixels.shape == (425, 449, 3) and pixels.dtype == np.uint8
    assert np.array_equal(read_png(png), pixels)


def test_picture_of_several_runs_is_the_tools_sweep_png(tmp_path):
    png = tmp_path / "sweep.png"
    run_tool("sweep", "--B=0:0.1:3", "--U=50", "--Vo=10", "--Angle=0", f"--png={png}")
    pixels = et.picture([et.trace(B=b) for b in (0.0, 0.05, 0.1)])
    assert np.array_equal(read_png(png), pixels)


def test_svg_is_the_tools_svg(tmp_path):
    svg = tmp_path / "path.svg"
    run_tool("--B=0.05", "--U=50", "--Vo=10", "--Angle=0", f"--svg={svg}")
    assert et.svg(et.trace()) == svg.read_text()
