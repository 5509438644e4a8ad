#!/usr/bin/env python3
"""Runs each generator of tools/ into a temporary data folder and checks that every file it writes
is byte for byte the one committed under assets/, so the committed scene and templates cannot
drift from the tools that make them.

Usage: generated_assets_test.py SOURCE_ROOT"""
import difflib
import os
import subprocess
import sys
import tempfile

GENERATORS = ["make_hunt_scene.py", "make_animal_templates.py", "make_gallery_scene.py"]


def check(root, tool, scratch):
    """The problems found for one generator, as lines of text."""
    out = os.path.join(scratch, tool)
    run = subprocess.run([sys.executable, os.path.join(root, "tools", tool), "--out", out],
                         capture_output=True, text=True)
    if run.returncode != 0:
        return ["%s failed (exit %d):\n%s" % (tool, run.returncode, run.stderr)]
    written = sorted(os.path.relpath(os.path.join(d, f), out)
                     for d, _, files in os.walk(out) for f in files)
    if not written:
        return ["%s wrote nothing into %s" % (tool, out)]
    problems = []
    for rel in written:
        committed = os.path.join(root, "assets", rel)
        with open(os.path.join(out, rel), "rb") as f:
            fresh = f.read()
        if not os.path.exists(committed):
            problems.append("assets/%s: written by tools/%s but not committed" % (rel, tool))
            continue
        with open(committed, "rb") as f:
            if f.read() == fresh:
                continue
        with open(committed, encoding="utf-8") as f:
            old = f.read().splitlines()
        diff = list(difflib.unified_diff(old, fresh.decode("utf-8").splitlines(),
                                         "assets/" + rel, "tools/" + tool, lineterm="", n=1))
        problems.append("assets/%s differs from what tools/%s writes (run it and commit the result):\n%s"
                        % (rel, tool, "\n".join(diff[:40])))
    print("tools/%s: %d file(s) checked" % (tool, len(written)))
    return problems


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    with tempfile.TemporaryDirectory() as scratch:
        problems = [p for tool in GENERATORS for p in check(root, tool, scratch)]
    for p in problems:
        print(p, file=sys.stderr)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
