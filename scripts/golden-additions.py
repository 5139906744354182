#!/usr/bin/env python3
"""Shows that the golden cases changed only by what the trust of a result
added: the drift lines, keys and columns, the --method and --step options in
the usage, the trace CSV's pass columns, and the final R of a run back on the
cathode, which is now its distance from the axis instead of the marker 2.

    scripts/golden-additions.py [BASE]     (BASE: the commit to compare with, default HEAD)

Each recorded file of tests/trace/golden/ is compared with BASE's after
stripping the additions from both; any other difference is printed, and the
script exits 1. Files new since BASE are listed and not judged."""
import json
import re
import subprocess
import sys
from pathlib import Path

GOLDEN = Path(__file__).resolve().parent.parent / "tests/trace/golden"

ADDED_KEYS = {"method", "step", "drifted", "energy_keeping", "window", "scanned", "grazing_drifted",
              "grazing_E_relative_change", "lower_edge", "energy_keeping_cutoff"}
ADDED_LINES = ("drifted: ", "with a step that keeps the energy", "the grazing run at B ",
               "its relative difference to the laws", "the reaching B form a window", "method boris")
# Columns added at the end of each kind of CSV, by the header's first added name.
ADDED_COLUMNS = {"drifted": 3, "lower_edge": 3, "time": 5}


def old_text(base, name):
    try:
        return subprocess.run(["git", "show", f"{base}:tests/trace/golden/{name}"], check=True,
                              capture_output=True, cwd=GOLDEN).stdout
    except subprocess.CalledProcessError:
        return None


def sections(data):
    """The recorded case as {"status": ..., "stdout": bytes, "stderr": bytes}; other files whole."""
    parts, rest = {}, data
    match = re.match(rb"status (\S+)\n", rest)
    if not match:
        return {"file": data}
    parts["status"], rest = match.group(1), rest[match.end():]
    for stream in (b"stdout", b"stderr"):
        match = re.match(rb"%s (\d+)\n" % stream, rest)
        if not match:
            parts[stream.decode()] = rest
            return parts
        size = int(match.group(1))
        start = match.end()
        parts[stream.decode()], rest = rest[start:start + size], rest[start + size + 1:]
    parts["tail"] = rest
    return parts


def strip_json(value):
    if isinstance(value, dict):
        return {k: strip_json(v) for k, v in value.items() if k not in ADDED_KEYS}
    if isinstance(value, list):
        return [strip_json(v) for v in value]
    return value


def back_on_cathode_r(value):
    """A final R below the cathode's 0.2 stands where the marker 2 was."""
    if isinstance(value, dict):
        out = {k: back_on_cathode_r(v) for k, v in value.items()}
        if isinstance(out.get("R"), float) and out["R"] < 0.2:
            out["R"] = 2
        return out
    if isinstance(value, list):
        return [back_on_cathode_r(v) for v in value]
    return value


def strip_csv(lines):
    if not lines or "," not in lines[0]:
        return lines
    header = lines[0].split(",")
    for name, count in ADDED_COLUMNS.items():
        if name in header and header.index(name) == len(header) - count:
            keep = len(header) - count
            return [",".join(split_csv(line)[:keep]) for line in lines]
    return lines


def split_csv(line):
    return re.findall(r'(?:^|,)("(?:[^"]|"")*"|[^,]*)', line)


def cathode_r_in_csv(lines):
    if not lines or "R" not in lines[0].split(","):
        return lines
    at = lines[0].split(",").index("R")
    out = [lines[0]]
    for line in lines[1:]:
        fields = split_csv(line)
        if len(fields) > at and re.fullmatch(r"0\.1\d*", fields[at]) and "cathode" in fields:
            fields[at] = "2"
        out.append(",".join(fields))
    return out


def normal_text(text):
    """The text with the additions taken out, for comparing."""
    try:
        return json.dumps(back_on_cathode_r(strip_json(json.loads(text))), sort_keys=True)
    except ValueError:
        pass
    lines = [line for line in text.split("\n") if not line.startswith(ADDED_LINES)]
    lines = [re.sub(r"^(final X \S+, Y \S+, R )0\.1\d*$", r"\g<1>2", line) for line in lines]
    lines = cathode_r_in_csv(strip_csv(lines))
    joined = "\n".join(lines)
    if "Usage: electron-trace" in joined:
        # The usage's three new options: their synopsis items (which move the
        # wrapping) and their help lines; compared word by word.
        joined = re.sub(r"\[--(method NAME|step DT|line-width W)\]", "", joined)
        joined = re.sub(r"\n  --line-width W.*", "", joined)
        joined = re.sub(r"\n  --method NAME.*\n.*that keeps the energy\)", "", joined)
        joined = re.sub(r"\n  --step DT.*", "", joined)
        return " ".join(joined.split())
    return joined


def compare(name, new, old):
    if new == old:
        return True
    a, b = sections(new), sections(old)
    if a.keys() != b.keys():
        return False
    for key in a:
        if key == "file" and name.endswith((".png", ".svg")):
            if a[key] != b[key]:
                return False
            continue
        if normal_text(a[key].decode("utf-8", "replace")) != normal_text(b[key].decode("utf-8", "replace")):
            print(f"{name} [{key}]:\n--- now\n{normal_text(a[key].decode('utf-8', 'replace'))[:2000]}\n"
                  f"--- before\n{normal_text(b[key].decode('utf-8', 'replace'))[:2000]}\n")
            return False
    return True


def main():
    base = sys.argv[1] if len(sys.argv) > 1 else "HEAD"
    failed, new_files, changed = [], [], 0
    for path in sorted(GOLDEN.iterdir()):
        old = old_text(base, path.name)
        if old is None:
            new_files.append(path.name)
            continue
        data = path.read_bytes()
        changed += data != old
        if not compare(path.name, data, old):
            failed.append(path.name)
    for name in new_files:
        print(f"new since {base}: {name}")
    print(f"{changed} recorded files differ from {base}; all but {len(failed)} only by the additions")
    for name in failed:
        print(f"changed beyond the additions: {name}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
