"""The views the QML checks read: files named on the command line, and the *.qml files under folders."""
import pathlib


def views(args):
    files = []
    for a in args:
        p = pathlib.Path(a)
        files.extend(sorted(p.rglob("*.qml")) if p.is_dir() else [p])
    return files
