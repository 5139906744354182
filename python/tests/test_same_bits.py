# The module's numbers against electron-trace --json for the same inputs,
# each double to the bit, and its pictures against the tool's files.
import dataclasses
import json

import numpy as np
import pytest

import electron_trace as et
from conftest import assert_same_arrays, assert_same_bits, read_png, run_tool, tool_json

# (name, inputs, options): runs the tool's JSON reports in full; the
# options are the keywords of trace() beside the inputs (max_passes,
# method, step), given to the tool as the options of the same names.
TRACES = [
    ("default", dict(B=0.05, U=50.0, Vo=10.0, Angle=0.0), {}),
    ("no field", dict(B=0.0, U=50.0, Vo=10.0, Angle=0.0), {}),
    ("back to the cathode", dict(B=0.1, U=50.0, Vo=10.0, Angle=0.0), {}),
    ("tangential launch", dict(B=0.05, U=50.0, Vo=10.0, Angle=1.5707963), dict(max_passes=100_000)),
    ("Boris rotation", dict(B=0.05, U=50.0, Vo=10.0, Angle=0.3), dict(method="boris")),
    ("Boris rotation, a step of its own", dict(B=0.1, U=50.0, Vo=10.0, Angle=0.0), dict(method="boris", step=3e-5)),
    ("inward launch", dict(B=0.05, U=50.0, Vo=10.0, Angle=90.0), {}),
    ("at rest, no voltage: the limit", dict(B=0.05, U=0.0, Vo=0.0, Angle=0.0), dict(max_passes=1000)),
    ("negative zeros", dict(B=-0.0, U=50.0, Vo=10.0, Angle=-0.0), dict(max_passes=5)),
    # Drifted: the exact run passes the anode, the energy-keeping one falls back.
    ("drifted near-tangential launch", dict(B=0.05, U=50.0, Vo=10.0, Angle=1.52), {}),
]
ARRAY_TRACES = [t for t in TRACES if t[0] in ("default", "no field", "back to the cathode", "tangential launch",
                                               "Boris rotation", "Boris rotation, a step of its own")]


def tool_args(inputs, options={}):
    args = [f"--{name}={value!r}" for name, value in inputs.items()]
    return args + [f"--{key.replace('_', '-')}={value}" for key, value in options.items()]


def call(inputs, options):
    return et.trace(**inputs, **options)


def assert_same_values(expected, actual, what):
    """A JSON value against the module's: numbers to the bit, texts, None and booleans equal."""
    if isinstance(expected, dict):
        assert isinstance(actual, dict), f"{what}: the tool gives {expected!r}, the module {actual!r}"
        assert set(actual) >= set(expected), f"{what}: the module lacks {set(expected) - set(actual)}"
        for key, value in expected.items():
            assert_same_values(value, actual[key], f"{what} {key}")
    elif isinstance(expected, (str, bool)) or expected is None:
        assert actual == expected and type(actual) is type(expected), \
            f"{what}: the tool gives {expected!r}, the module {actual!r}"
    elif isinstance(actual, int) and not isinstance(actual, bool):
        assert actual == expected, f"{what}: the tool gives {expected!r}, the module {actual!r}"
    else:
        assert_same_bits(expected, actual, what)


def fields(result):
    """A result's fields as a dict, its nested results too."""
    return {key: fields(value) if dataclasses.is_dataclass(value) else value
            for key, value in dataclasses.asdict(result).items()}


@pytest.mark.parametrize("name,inputs,options", TRACES, ids=[t[0] for t in TRACES])
def test_trace_gives_the_tools_doubles(name, inputs, options):
    expected = tool_json(*tool_args(inputs, options))
    result = call(inputs, options)
    assert (result.outcome, result.passes) == (expected["outcome"], expected["passes"])
    for field, value in expected["final"].items():
        assert_same_bits(value, getattr(result.final, field), f"final {field}")
    for quantity, change in (("E", "relative_change"), ("L", "change")):
        for key in ("start", "final", change):
            assert_same_bits(expected["conserved"][quantity][key],
                             getattr(result.conserved, f"{quantity}_{key}"), f"{quantity} {key}")
    assert (result.method, result.drifted) == (expected["method"], expected["drifted"])
    assert_same_bits(expected["step"], result.step, "step")
    kept = None if result.energy_keeping is None else dataclasses.asdict(result.energy_keeping)
    assert_same_values(expected["energy_keeping"], kept, "energy_keeping")


def test_a_drifted_run_has_the_energy_keeping_one_beside_it():
    result = et.trace(Angle=1.52)
    assert (result.outcome, result.drifted) == ("anode", True)
    kept = result.energy_keeping
    assert (kept.method, kept.outcome) == ("boris", "cathode")
    assert abs(kept.E_relative_change) < 1e-5
    # The Boris rotation keeps it: the same launch by it holds, and nothing is run beside.
    boris = et.trace(Angle=1.52, method="boris")
    assert (boris.outcome, boris.passes, boris.drifted, boris.energy_keeping) == ("cathode", kept.passes, False, None)


@pytest.mark.parametrize("name,inputs,options", ARRAY_TRACES, ids=[t[0] for t in ARRAY_TRACES])
def test_trace_arrays_are_the_tools_csv(tmp_path, name, inputs, options):
    csv = tmp_path / "path.csv"
    run_tool(*tool_args(inputs, options), f"--csv={csv}")
    header = csv.read_text().splitlines()[0].split(",")
    written = np.loadtxt(csv, delimiter=",", skiprows=1, ndmin=2)
    column = {name: written[:, header.index(name)] for name in ("X", "Y", "time", "Vx", "Vy")}
    result = call(inputs, options)
    for tool_name, array in (("X", result.x), ("Y", result.y), ("time", result.t), ("Vx", result.vx),
                             ("Vy", result.vy)):
        assert_same_arrays(column[tool_name], array, tool_name)
    # Every third pass from the first: the same doubles, thinned.
    thinned = et.trace(**inputs, **{**options, "max_passes": result.max_passes}, every=3)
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
        assert got["drifted"] == bool(want["drifted"])
        kept = want["energy_keeping"] or {}
        assert (got["energy_keeping_outcome"], got["energy_keeping_passes"]) == \
            (kept.get("outcome", ""), kept.get("passes", -1))


def test_a_sweep_of_twenty_values_gives_the_tools_rows():
    expected = tool_json(*SWEEP)
    assert_sweep_rows(expected, sweep_of_the_tools_values(expected, 4), "B")


def test_a_sweep_over_the_angle_gives_the_tools_drift_columns():
    # The last values drift under the exact method: the Boris run is beside them.
    expected = tool_json("sweep", "--B=0.05", "--U=50", "--Vo=10", "--Angle=1.5:1.53:4")
    rows = et.sweep(Angle=[row["Angle"] for row in expected], jobs=4)
    assert_sweep_rows(expected, rows, "Angle")
    assert rows["drifted"].any() and not rows["drifted"].all()


def test_a_boris_sweep_gives_the_tools_rows():
    expected = tool_json("sweep", "--B=0:0.1:5", "--U=50", "--Vo=10", "--Angle=0", "--method=boris", "--step=2e-5")
    assert_sweep_rows(expected, et.sweep(B=[row["B"] for row in expected], method="boris", step=2e-5, jobs=3), "B")


def test_a_failing_row_says_so_and_the_sweep_goes_on():
    args = ("sweep", "--B=0.05:1e306:3", "--U=50", "--Vo=10", "--Angle=0")
    status, out, _ = run_tool(*args, "--json", check=False)
    assert status == 1
    expected = json.loads(out)
    rows = sweep_of_the_tools_values(expected, 2)
    assert_sweep_rows(expected, rows, "B")
    assert list(rows["outcome"]) == ["anode", "error", "error"]


# (name, inputs, options): cutoffs compared key by key with the tool's JSON.
CUTOFFS = [
    ("default", dict(U=50.0, Vo=10.0, Angle=0.0), {}),
    ("retarding field: a window", dict(U=-49.0, Vo=10.0, Angle=-1.5), {}),
    ("Boris rotation", dict(U=50.0, Vo=10.0, Angle=0.0), dict(method="boris")),
    ("never reaches the anode", dict(U=-60.0, Vo=10.0, Angle=0.0), {}),
]


@pytest.mark.parametrize("name,inputs,options", CUTOFFS, ids=[c[0] for c in CUTOFFS])
def test_a_cutoff_gives_the_tools_doubles(name, inputs, options):
    expected = tool_json("cutoff", *tool_args(inputs, options))
    del expected["input"]
    result = et.cutoff(**inputs, **options)
    assert_same_values(expected, fields(result), "cutoff")
    window = expected["window"]
    assert result.lower_edge == (None if window is None else window["reaches_anode_from"])
    if result.grazing is not None:
        assert_same_bits(expected["grazing_E_relative_change"], result.grazing.E_relative_change, "grazing E")
        assert result.grazing.drifted == expected["grazing_drifted"]


def test_the_retarding_fields_window_lies_inside_the_laws():
    result = et.cutoff(U=-49.0, Vo=10.0, Angle=-1.5)
    assert result.result == "found" and 0 < result.lower_edge < result.cutoff
    assert result.window["not_at"] < result.lower_edge
    assert abs(result.cutoff - result.formula) < 1e-3 * result.formula


def test_a_cutoff_curve_gives_the_tools_rows():
    expected = tool_json("cutoff", "--U=50", "--Vo=0:20:3", "--Angle=0")
    assert_curve_rows(expected, et.cutoff_curve(Vo=[row["Vo"] for row in expected]), "Vo")


def test_a_retarding_boris_cutoff_curve_gives_the_tools_rows():
    expected = tool_json("cutoff", "--U=-49", "--Vo=10", "--Angle=-1.5:-1.2:2", "--method=boris")
    rows = et.cutoff_curve(U=-49.0, Angle=[row["Angle"] for row in expected], method="boris")
    assert_curve_rows(expected, rows, "Angle")
    assert not np.isnan(rows["lower_edge"]).any()


def assert_curve_rows(expected, rows, name):
    assert len(rows) == len(expected)
    for want, got in zip(expected, rows):
        assert (got["outcome"], got["drifted"]) == (want["outcome"], bool(want["drifted"]))
        assert got["error"] == want.get("error", "")
        for column in (name, "reaches_anode_at", "cutoff", "formula", "relative_difference", "E_relative_change",
                       "L_change", "lower_edge", "energy_keeping_cutoff"):
            if want[column] is None:
                assert np.isnan(got[column]), column
            else:
                assert_same_bits(want[column], got[column], column)


# Sweeps whose rows are judged on the threads that ran them: by the exact
# method, by the Boris rotation, and with drifted rows and the Boris runs beside them.
JOBS_SWEEPS = [
    dict(B=np.linspace(0.0, 0.1, 37)),
    dict(B=np.linspace(0.0, 0.1, 37), method="boris"),
    dict(Angle=np.linspace(1.4, 1.525, 6), max_passes=200_000),
]


@pytest.mark.parametrize("arguments", JOBS_SWEEPS, ids=["exact", "boris", "drifted rows"])
def test_jobs_one_and_eight_give_the_same_sweep(arguments):
    one, eight = et.sweep(**arguments, jobs=1), et.sweep(**arguments, jobs=8)
    assert one.tobytes() == eight.tobytes()


def test_jobs_one_and_eight_give_the_same_cutoff():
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
