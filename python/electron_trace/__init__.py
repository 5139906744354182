"""The electron-capacitor model in Python.

An electron leaves the cathode of a cylindrical capacitor (radius 0.2 in
units of the anode radius) in a magnetic field along the axis. This module
runs the same C++ model as the window and ``electron-trace``: every number
it gives is the double the tool prints for the same inputs.

Functions
---------
trace
    One run, with its path as numpy arrays.
cutoff
    The smallest B that keeps the electron from the anode.
sweep, cutoff_curve
    Many runs or cutoffs over a sequence of values, on every core.
picture, svg
    The drawing area with paths, as the tool's PNG pixels or its SVG.
"""

from __future__ import annotations

import json
import math
import numbers
from dataclasses import dataclass
from typing import Optional, Sequence, Union

import numpy as np

from . import _core

__version__: str = _core.__version__

__all__ = [
    "trace", "cutoff", "sweep", "cutoff_curve", "picture", "svg",
    "TraceResult", "CutoffResult", "Final", "Conservation", "EnergyKeepingRun", "EnergyKeepingCutoff",
    "ModelArithmeticError", "EOverflow", "EInvalidOp", "EZeroDivide",
    "METHODS", "MAX_PASSES", "Dt",
]

#: The integration methods a run accepts: the window's fixed step, and the
#: Boris rotation that keeps the energy.
METHODS = ("exact", "boris")
#: The pass bound of a run, as the tool's.
MAX_PASSES = 20_000_000
#: The time step of the exact method, and the Boris rotation's by default.
Dt: float = _core.Dt

_QUANTITIES = ("B", "U", "Vo", "Angle")


# --- Errors ---


class ModelArithmeticError(ArithmeticError):
    """An arithmetic error of the model's floating-point unit ended a run.

    The message is the model's ("Floating point overflow"). ``result`` is
    the run up to the error: its ``passes`` and its arrays ``t``, ``x``,
    ``y``, ``vx``, ``vy``, which are also on the exception itself.
    """

    def __init__(self, message: str, result: "TraceResult"):
        super().__init__(message)
        self.result = result
        self.passes = result.passes
        self.t, self.x, self.y = result.t, result.x, result.y
        self.vx, self.vy = result.vx, result.vy


class EOverflow(ModelArithmeticError, OverflowError):
    """A result too large for a double ("Floating point overflow")."""


class EInvalidOp(ModelArithmeticError, FloatingPointError):
    """An invalid operation, a NaN input among them ("Invalid floating point operation")."""


class EZeroDivide(ModelArithmeticError, ZeroDivisionError):
    """A division by zero ("Floating point division by zero")."""


#: The model's error types by name ("EMathError": any other arithmetic error).
_ERRORS = {"EMathError": ModelArithmeticError, **{cls.__name__: cls for cls in (EOverflow, EInvalidOp, EZeroDivide)}}


# --- Results ---


@dataclass(frozen=True)
class Final:
    """The final state as the tool's JSON "final" reports it.

    R is the distance from the axis, also after a return to the cathode.
    """

    X: float
    Y: float
    Vx: float
    Vy: float
    Ax: float
    Ay: float
    R: float


@dataclass(frozen=True)
class Conservation:
    """The energy E and the canonical angular momentum L from the start to the end of a run.

    ``drifted`` is the tool's verdict on the run: E moved by more than 1 %
    of its scale (or, for the exact method, the magnetic kick K Dt is past
    a small rotation), so the path is the time step's rather than the
    physics'.
    """

    E_start: float
    E_final: float
    E_relative_change: float
    L_start: float
    L_final: float
    L_change: float
    drifted: bool


@dataclass(frozen=True)
class EnergyKeepingRun:
    """The same inputs run by the Boris rotation at Dt, beside a drifted exact run.

    ``outcome`` is "anode", "cathode", "limit" or "error" (then ``error``
    holds its text and ``passes`` and ``E_relative_change`` are None).
    """

    method: str
    step: float
    outcome: str
    passes: Optional[int]
    E_relative_change: Optional[float]
    error: Optional[str]


@dataclass(frozen=True)
class EnergyKeepingCutoff:
    """The same search by the Boris rotation at Dt, beside a drifted exact search.

    ``result`` as :class:`CutoffResult`'s; ``cutoff`` and
    ``relative_difference`` (to the laws) None unless it was found.
    """

    method: str
    step: float
    result: str
    cutoff: Optional[float]
    runs: int
    relative_difference: Optional[float]


@dataclass(frozen=True, eq=False)
class TraceResult:
    """One run: how it ended, its final state and its path.

    Attributes
    ----------
    B, U, Vo, Angle : float
        The inputs.
    method : str
        The integration method, "exact" or "boris".
    step : float
        Its time step.
    max_passes : int
        The pass bound.
    outcome : str
        "anode", "cathode", "limit", or the arithmetic error's name
        ("EOverflow", "EInvalidOp", "EZeroDivide").
    passes : int
        Passes of the loop, one plotted position each.
    final : Final or None
        The final state; None after an arithmetic error.
    conserved : Conservation or None
        E and L over the run; None after an arithmetic error.
    drifted : bool or None
        ``conserved.drifted``: whether the run's energy held.
    energy_keeping : EnergyKeepingRun or None
        Beside a drifted run of the exact method, what the Boris rotation
        finds for the same inputs; None for a run that held.
    error : str or None
        The arithmetic error's message.
    t, x, y, vx, vy : numpy.ndarray
        Time, position and velocity at the start of every ``every``-th pass,
        from the first: the model's stored doubles.
    """

    B: float
    U: float
    Vo: float
    Angle: float
    method: str
    step: float
    max_passes: int
    outcome: str
    passes: int
    final: Optional[Final]
    conserved: Optional[Conservation]
    energy_keeping: Optional[EnergyKeepingRun]
    error: Optional[str]
    t: np.ndarray
    x: np.ndarray
    y: np.ndarray
    vx: np.ndarray
    vy: np.ndarray

    @property
    def drifted(self) -> Optional[bool]:
        return None if self.conserved is None else self.conserved.drifted


@dataclass(frozen=True)
class CutoffResult:
    """The cutoff search beside the conservation laws, as ``electron-trace --cutoff --json`` reports it.

    Attributes
    ----------
    U, Vo, Angle : float
        The inputs.
    result : str
        "found", "never_reaches_anode", "reaches_anode_always" or "run_fails".
    cutoff : float or None
        The smallest B tried that keeps the electron from the anode.
    reaches_anode_at : float or None
        The largest B tried whose run passes the anode.
    runs : int
        Steps of the search.
    outcome_at_zero_field : str
        How the run at B = 0 ended ("error" when it failed).
    relative_width : float
        The width the bisection stops at, relative to its top.
    formula : float or None
        The conservation laws' cutoff.
    relative_difference : float or None
        (cutoff - formula) / formula.
    failing_B, error, does_not_reach_anode_at : float, str, float or None
        Where a run's arithmetic error stopped the search.
    method, step : str, float
        The integration method of the search's runs and its time step.
    grazing : Conservation or None
        E and L over the grazing run (B = reaches_anode_at) when there is
        one, with its drift verdict.
    grazing_drifted, grazing_E_relative_change : bool, float or None
        The same verdict and change as the tool's JSON gives them.
    lower_edge : float or None
        Under a retarding field, the lowest B found that passes the anode
        when the reaching B form a window below the cutoff; else None.
    window : dict or None
        The window's bracket: "reaches_anode_from" (= lower_edge) and
        "not_at", the largest B below it that does not.
    scanned : dict or None
        Where no B reached the anode after looking for a window: "count"
        Bs tried "from" ... "to".
    energy_keeping : EnergyKeepingCutoff or None
        Beside a search by the exact method whose grazing run drifted, the
        same search by the Boris rotation.
    """

    U: float
    Vo: float
    Angle: float
    result: str
    cutoff: Optional[float]
    reaches_anode_at: Optional[float]
    runs: int
    outcome_at_zero_field: str
    relative_width: float
    formula: Optional[float]
    relative_difference: Optional[float]
    failing_B: Optional[float]
    error: Optional[str]
    does_not_reach_anode_at: Optional[float]
    method: str
    step: float
    grazing: Optional[Conservation]
    grazing_drifted: Optional[bool]
    grazing_E_relative_change: Optional[float]
    lower_edge: Optional[float]
    window: Optional[dict]
    scanned: Optional[dict]
    energy_keeping: Optional[EnergyKeepingCutoff]


# --- Arguments ---


def _number(name: str, value) -> float:
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name} must be a number, not {type(value).__name__}")
    return float(value)


def _count(name: str, value, least: int) -> int:
    if isinstance(value, bool) or not isinstance(value, numbers.Integral):
        raise TypeError(f"{name} must be an integer, not {type(value).__name__}")
    if value < least:
        raise ValueError(f"{name} must be at least {least}, got {value}")
    return int(value)


def _jobs(jobs) -> int:
    if jobs is None:
        return _core.default_jobs()
    jobs = _count("jobs", jobs, 1)
    if jobs > _core.MAX_JOBS:
        raise ValueError(f"jobs must be at most {_core.MAX_JOBS}, got {jobs}")
    return jobs


def _method(method, step) -> tuple:
    """The one place that knows the methods and what each takes: (method, step)."""
    if not isinstance(method, str):
        raise TypeError(f"method must be a str, not {type(method).__name__}")
    if method not in METHODS:
        raise ValueError(f"unknown method {method!r}: the accepted methods are {', '.join(map(repr, METHODS))}")
    if step is None:
        return method, Dt
    step = _number("step", step)
    if method != "boris":
        raise ValueError(f"step sets the boris method's step: the {method} method's is fixed, Dt = {Dt!r}")
    if not (step > 0 and math.isfinite(step)):
        raise ValueError(f"step must be a positive, finite time step, got {step!r}")
    return method, step


def _values(name: str, values) -> np.ndarray:
    if isinstance(values, (str, bytes)):
        raise TypeError(f"{name} must be a number or a sequence of numbers, not {type(values).__name__}")
    array = np.asarray(values)
    if array.ndim != 1 or not (np.issubdtype(array.dtype, np.integer) or np.issubdtype(array.dtype, np.floating)):
        raise TypeError(f"{name} must be a one-dimensional sequence of numbers")
    return array.astype(np.float64)


def _swept(fixed: dict) -> tuple:
    """The one quantity given as a sequence, its values, and the others as numbers."""
    # A text or None is a wrong number, named as such below, not a sequence.
    sequences = [name for name, value in fixed.items()
                 if not isinstance(value, (numbers.Real, str, bytes)) and value is not None]
    if len(sequences) != 1:
        raise TypeError(f"exactly one of {', '.join(fixed)} must be a sequence of values, got {len(sequences)}")
    name = sequences[0]
    values = _values(name, fixed[name])
    numbers_ = {key: (0.0 if key == name else _number(key, value)) for key, value in fixed.items()}
    return name, values, numbers_


def _conservation(d: Optional[dict]) -> Optional[Conservation]:
    return None if d is None else Conservation(**d)


# --- Runs ---


def trace(B: float = 0.05, U: float = 50.0, Vo: float = 10.0, Angle: float = 0.0, *, method: str = "exact",
          step: Optional[float] = None, max_passes: int = MAX_PASSES, every: int = 1) -> TraceResult:
    """Run the electron from the cathode until it passes the anode, returns, or reaches the pass bound.

    Parameters
    ----------
    B : float
        Magnetic induction along the axis, in tesla.
    U : float
        Voltage between anode and cathode.
    Vo : float
        Initial speed, in normalised lengths per unit of time.
    Angle : float
        Launch angle in radians, 0 radially outward.
    method : str
        The integration method: "exact", the window's fixed-step method, or
        "boris", the Boris rotation, which keeps the energy.
    step : float, optional
        The Boris rotation's time step (Dt when None); the exact method's
        is fixed.
    max_passes : int
        Passes after which a run that reached neither electrode ends ("limit").
    every : int
        Keep every ``every``-th pass's start in the arrays, the first included.

    Returns
    -------
    TraceResult
        ``electron-trace --json``'s numbers for the same inputs, and the path.

    Raises
    ------
    EOverflow, EInvalidOp, EZeroDivide
        ArithmeticError subclasses with the model's message; the run up to
        the error is on the exception (``passes``, ``t``, ``x`` ...).
    TypeError
        An argument that is not a number, or an unknown keyword.
    ValueError
        An unknown method, a step for the exact method or one not positive
        and finite, a negative ``max_passes`` or an ``every`` below 1.
    KeyboardInterrupt
        Ctrl+C during the run, which is then dropped.
    """
    inputs = {name: _number(name, value) for name, value in zip(_QUANTITIES, (B, U, Vo, Angle))}
    method, step = _method(method, step)
    max_passes = _count("max_passes", max_passes, 0)
    every = _count("every", every, 1)
    d = _core.trace(inputs["B"], inputs["U"], inputs["Vo"], inputs["Angle"], method, step, max_passes, every)
    error = d["error"]
    final = None if error else Final(**d["final"])
    outcome = d["error_type"] if error else d["outcome"]
    kept = d.get("energy_keeping")
    result = TraceResult(**inputs, method=method, step=d["step"], max_passes=max_passes, outcome=outcome,
                         passes=d["passes"], final=final, conserved=_conservation(d.get("conserved")),
                         energy_keeping=None if kept is None else EnergyKeepingRun(**kept), error=error,
                         t=d["t"], x=d["x"], y=d["y"], vx=d["vx"], vy=d["vy"])
    if error:
        raise _ERRORS[outcome](error, result)
    return result


def _float(value):
    """A number of the tool's JSON as a double; None stays None."""
    return None if value is None else float(value)


#: The float fields of the tool's cutoff JSON, and of its nested objects.
_CUTOFF_FLOATS = ("cutoff", "reaches_anode_at", "relative_width", "formula", "relative_difference", "step",
                  "grazing_E_relative_change", "failing_B", "does_not_reach_anode_at", "reaches_anode_from", "not_at",
                  "from", "to")


def _cutoff_fields(text: str) -> dict:
    """The cutoff command's JSON, its numbers as doubles (the tool writes them to round-trip)."""
    def doubles(d):
        return {key: _float(value) if key in _CUTOFF_FLOATS else value for key, value in d.items()}
    d = doubles(json.loads(text))
    del d["input"]
    for nested in ("window", "scanned", "energy_keeping"):
        if d[nested] is not None:
            d[nested] = doubles(d[nested])
    return d


def cutoff(U: float = 50.0, Vo: float = 10.0, Angle: float = 0.0, *, method: str = "exact",
           step: Optional[float] = None, jobs: Optional[int] = None, max_passes: int = MAX_PASSES) -> CutoffResult:
    """Find the cutoff: the smallest B at which the electron no longer reaches the anode.

    The search brackets the cutoff between a B whose run passes the anode
    and one whose run does not, then bisects, on full runs of the model; the
    result is the same to the bit whatever ``jobs`` is. Under a retarding
    field (U < 0), when B = 0 does not reach the anode, it looks for the
    window of B that do and bisects both its edges.

    Parameters
    ----------
    U, Vo, Angle : float
        As for :func:`trace`.
    method, step
        The integration method of the runs and the Boris rotation's step,
        as for :func:`trace`.
    jobs : int, optional
        Threads to run on; one per hardware thread when None.
    max_passes : int
        The pass bound of each run.

    Returns
    -------
    CutoffResult
        ``electron-trace cutoff --json``'s numbers, the grazing run's
        changes of E and L, and the window's lower edge.

    Raises
    ------
    TypeError, ValueError
        As for :func:`trace`.
    KeyboardInterrupt
        Ctrl+C, which ends the search within a fraction of a second.
    """
    inputs = {name: _number(name, value) for name, value in zip(("U", "Vo", "Angle"), (U, Vo, Angle))}
    method, step = _method(method, step)
    text, grazing = _core.cutoff(inputs["U"], inputs["Vo"], inputs["Angle"], method, step,
                                 _count("max_passes", max_passes, 0), _jobs(jobs))
    d = {"failing_B": None, "error": None, "does_not_reach_anode_at": None, **_cutoff_fields(text)}
    window, kept = d["window"], d["energy_keeping"]
    return CutoffResult(**inputs, **{**d, "grazing": _conservation(grazing),
                                     "lower_edge": None if window is None else window["reaches_anode_from"],
                                     "energy_keeping": None if kept is None else EnergyKeepingCutoff(**kept)})


#: The sweep's columns after the quantity's, in the tool's order.
_SWEEP_COLUMNS = (("outcome", "U7"), ("passes", "i8"), ("R", "f8"), ("flight_time", "f8"), ("error", None),
                  ("E_relative_change", "f8"), ("L_change", "f8"), ("drifted", "?"),
                  ("energy_keeping_outcome", "U7"), ("energy_keeping_passes", "i8"))


def _text_type(texts: Sequence[str]) -> str:
    return f"U{max((len(t) for t in texts), default=1) or 1}"


def sweep(B=0.05, U=50.0, Vo=10.0, Angle=0.0, *, jobs: Optional[int] = None, method: str = "exact",
          step: Optional[float] = None, max_passes: int = MAX_PASSES) -> np.ndarray:
    """Run the model at each of a sequence of values of one quantity.

    Parameters
    ----------
    B, U, Vo, Angle : float or sequence of float
        Exactly one of them is a sequence (or numpy array) of values.
    jobs : int, optional
        Threads to run on; one per hardware thread when None. The rows are
        the same whatever it is.
    method, step
        The integration method and the Boris rotation's step, as for
        :func:`trace`.
    max_passes : int
        The pass bound of each run.

    Returns
    -------
    numpy.ndarray
        A structured array, a row per value in order, with the tool's sweep
        columns: the quantity's name, "outcome" ("anode", "cathode", "limit"
        or "error"), "passes", "R" (the distance from the axis),
        "flight_time", "error" (the arithmetic error's text, else empty),
        "E_relative_change", "L_change" (NaN for R and the changes where a
        run failed), "drifted" (the run's verdict, False where it failed),
        and beside a drifted exact run the Boris rotation's
        "energy_keeping_outcome" and "energy_keeping_passes" (empty and -1
        where it was not run, "error" and -1 where it failed).

    Raises
    ------
    TypeError
        No sequence, more than one, or an argument that is not a number.
    ValueError
        An unknown method or a wrong step, as for :func:`trace`.
    KeyboardInterrupt
        Ctrl+C, which ends the sweep within a fraction of a second.
    """
    name, values, inputs = _swept({"B": B, "U": U, "Vo": Vo, "Angle": Angle})
    method, step = _method(method, step)
    d = _core.sweep(inputs["B"], inputs["U"], inputs["Vo"], inputs["Angle"], name, values, method, step,
                    _count("max_passes", max_passes, 0), _jobs(jobs))
    dtype = [(name, "f8")] + [(column, kind or _text_type(d[column])) for column, kind in _SWEEP_COLUMNS]
    rows = np.empty(len(values), dtype=np.dtype(dtype))
    rows[name] = values
    for column, _ in _SWEEP_COLUMNS:
        rows[column] = d[column]
    return rows


#: The cutoff curve's columns after the quantity's, in the tool's order.
_CURVE_COLUMNS = (("reaches_anode_at", "f8"), ("cutoff", "f8"), ("formula", "f8"), ("relative_difference", "f8"),
                  ("outcome", "U6"), ("error", None), ("E_relative_change", "f8"), ("L_change", "f8"),
                  ("lower_edge", "f8"), ("drifted", "?"), ("energy_keeping_cutoff", "f8"))


def cutoff_curve(U=50.0, Vo=10.0, Angle=0.0, *, jobs: Optional[int] = None, method: str = "exact",
                 step: Optional[float] = None, max_passes: int = MAX_PASSES) -> np.ndarray:
    """The cutoff at each of a sequence of values of U, Vo or Angle, beside the conservation laws.

    Parameters
    ----------
    U, Vo, Angle : float or sequence of float
        Exactly one of them is a sequence (or numpy array) of values.
    jobs : int, optional
        Threads each search runs on; one per hardware thread when None.
    method, step
        The integration method and the Boris rotation's step, as for
        :func:`trace`.
    max_passes : int
        The pass bound of each run.

    Returns
    -------
    numpy.ndarray
        A structured array with the tool's curve columns: the quantity's
        name, "reaches_anode_at", "cutoff", "formula", "relative_difference",
        "outcome" ("found", "never", "always" or "error"), "error",
        "E_relative_change" and "L_change" (of the grazing run),
        "lower_edge" (the window's, under a retarding field), "drifted" (the
        grazing run's verdict, False where there is none) and
        "energy_keeping_cutoff" (the Boris rotation's beside a drifted
        search); NaN where the tool writes nothing.

    Raises
    ------
    TypeError
        No sequence, more than one, or an argument that is not a number.
    ValueError
        An unknown method or a wrong step, as for :func:`trace`.
    KeyboardInterrupt
        Ctrl+C, which ends the search under way within a fraction of a second.
    """
    name, values, inputs = _swept({"U": U, "Vo": Vo, "Angle": Angle})
    method, step = _method(method, step)
    max_passes, jobs = _count("max_passes", max_passes, 0), _jobs(jobs)
    rows = []
    for value in values:
        point = dict(inputs, **{name: float(value)})
        row = json.loads(_core.curve_row(point["U"], point["Vo"], point["Angle"], point[name], method, step,
                                         max_passes, jobs))
        rows.append(row)
    dtype = [(name, "f8")] + [(column, kind or _text_type([row.get(column, "") for row in rows]))
                              for column, kind in _CURVE_COLUMNS]
    missing = {"f8": math.nan, "?": False}
    table = [tuple([float(value)] + [row.get(column, "") if kind is None else
                                     missing[kind] if row[column] is None else row[column]
                                     for column, kind in _CURVE_COLUMNS])
             for value, row in zip(values, rows)]
    return np.array(table, dtype=np.dtype(dtype))


# --- Pictures ---


def _picture_runs(results) -> list:
    if isinstance(results, TraceResult):
        results = [results]
    runs = []
    for result in results:
        if not isinstance(result, TraceResult):
            raise TypeError(f"picture() takes trace results, not {type(result).__name__}")
        runs.append((result.B, result.U, result.Vo, result.Angle, result.max_passes))
    return runs


def picture(results: Union[TraceResult, Sequence[TraceResult]]) -> np.ndarray:
    """The drawing area with the paths of the runs, as the tool's PNG has it.

    Parameters
    ----------
    results : TraceResult or sequence of TraceResult
        The runs to draw; each is run again, every pass plotted.

    Returns
    -------
    numpy.ndarray
        (425, 449, 3) uint8, rows top to bottom, red, green and blue: the
        electrodes and one red pixel per position, the pixels of
        ``electron-trace --png``.
    """
    return _core.picture(_picture_runs(results))


def svg(results: Union[TraceResult, Sequence[TraceResult]]) -> str:
    """The drawing area with the paths of the runs as SVG text.

    Parameters
    ----------
    results : TraceResult or sequence of TraceResult
        One run gives the tool's ``--svg`` of a trace (the path in red);
        several are coloured by their place in the sequence, as a sweep's.

    Returns
    -------
    str
        The SVG document.
    """
    return _core.svg(_picture_runs(results))
