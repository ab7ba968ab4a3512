#!/usr/bin/env python3
"""Fails when a view is not as qmlformat writes it (settings: .qmlformat.ini at the top of the tree).

Usage: qml_format.py QMLFORMAT FILE_OR_FOLDER...   (folders are searched for *.qml)

Each file is formatted to a temporary output, never in place, and compared with the file. A file
qmlformat cannot write back stably (it warns "non stable writeOut") fails as well. To format a view:
qmlformat -i FILE (and delete the FILE~ backup it leaves).
"""
import difflib
import subprocess
import sys

from qml_views import views


def main(args):
    qmlformat, files = args[0], views(args[1:])
    bad = 0
    for f in files:
        run = subprocess.run([qmlformat, str(f)], capture_output=True, text=True)
        original = f.read_text(encoding="utf-8")
        if run.returncode != 0 or "non stable" in run.stderr:
            print(f"{f}: qmlformat failed: {run.stderr.strip()}")
            bad += 1
        elif run.stdout != original:
            print(f"{f}: not as qmlformat writes it (qmlformat -i {f}):")
            diff = difflib.unified_diff(original.splitlines(), run.stdout.splitlines(), "view", "qmlformat",
                                        lineterm="", n=1)
            print("\n".join(list(diff)[:40]))
            bad += 1
    if bad:
        print(f"{bad} of {len(files)} views not formatted", file=sys.stderr)
        return 1
    print(f"{len(files)} views formatted")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
