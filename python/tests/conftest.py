# What the module's tests share: the tool to compare with (its path in
# ELECTRON_TRACE, set by ctest), the comparison of doubles to the bit, and
# a reader of the tool's PNG.
import json
import os
import struct
import subprocess
import zlib

import numpy as np
import pytest


def run_tool(*args, check=True):
    """electron-trace with the arguments, "." as its separator; (status, stdout, stderr)."""
    tool = os.environ.get("ELECTRON_TRACE")
    if not tool:
        pytest.skip("ELECTRON_TRACE names no electron-trace to compare with")
    # A command's name comes first, before its options.
    command_name = list(args[:1]) if args and args[0] in ("sweep", "cutoff") else []
    command = [tool, *command_name, "--separator", ".", *args[len(command_name):]]
    done = subprocess.run(command, capture_output=True, text=True)
    if check and done.returncode != 0:
        raise AssertionError(f"{command} failed with {done.returncode}: {done.stderr}")
    return done.returncode, done.stdout, done.stderr


def tool_json(*args):
    return json.loads(run_tool(*args, "--json")[1])


def bits(value):
    """The double's bytes: -0.0 and 0.0 differ, a NaN equals itself."""
    return struct.pack("<d", float(value))


def assert_same_bits(expected, actual, what):
    assert bits(expected) == bits(actual), f"{what}: the tool gives {expected!r}, the module {actual!r}"


def assert_same_arrays(expected, actual, what):
    expected, actual = np.asarray(expected, dtype=np.float64), np.asarray(actual, dtype=np.float64)
    assert expected.shape == actual.shape, f"{what}: {expected.shape} against {actual.shape}"
    differ = np.flatnonzero(expected.view(np.uint64) != actual.view(np.uint64))
    assert differ.size == 0, f"{what}: first differs at {differ[0]}: {expected[differ[0]]!r}, {actual[differ[0]]!r}"


def _unfilter(kind, line, previous, bpp):
    out = np.zeros_like(line, dtype=np.int32)
    for i in range(line.size):
        left = int(out[i - bpp]) if i >= bpp else 0
        up = int(previous[i])
        corner = int(previous[i - bpp]) if i >= bpp else 0
        if kind == 0:
            predictor = 0
        elif kind == 1:
            predictor = left
        elif kind == 2:
            predictor = up
        elif kind == 3:
            predictor = (left + up) // 2
        else:
            p = left + up - corner
            pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
            predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
        out[i] = (int(line[i]) + predictor) & 0xFF
    return out.astype(np.uint8)


def read_png(path):
    """An 8-bit RGB PNG's pixels as (height, width, 3) uint8."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is no PNG"
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour = header[:4]
    assert (depth, colour) == (8, 2), "8-bit RGB expected"
    raw = np.frombuffer(zlib.decompress(idat), dtype=np.uint8).reshape(height, 1 + 3 * width)
    rows, previous = [], np.zeros(3 * width, dtype=np.uint8)
    for row in raw:
        kind, line = row[0], row[1:]
        previous = line.copy() if kind == 0 else _unfilter(kind, line, previous, 3)
        rows.append(previous)
    return np.array(rows).reshape(height, width, 3)
