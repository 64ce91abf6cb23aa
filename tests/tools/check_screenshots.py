#!/usr/bin/python3
"""Runs the screenshot program into a temporary folder and checks that every registered window
and control gave a PNG in the light and the dark theme that is not blank.

usage: check_screenshots.py PROGRAM
"""
import subprocess
import sys
import tempfile

from PIL import Image

def main():
    program = sys.argv[1]
    names = subprocess.run([program, "--list"], check=True, capture_output=True, text=True).stdout.split()
    if not names:
        print("no registered screenshots")
        return 1
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run([program, folder], capture_output=True, text=True)
        if run.returncode != 0:
            failures.append(f"exit code {run.returncode}: {run.stdout}{run.stderr}")
        for name in names:
            for theme in ("light", "dark"):
                path = f"{folder}/{name}-{theme}.png"
                try:
                    image = Image.open(path).convert("RGB")
                except OSError as error:
                    failures.append(f"{name} ({theme}): {error}")
                    continue
                # getcolors answers None past maxcolors: plenty of colours, not blank.
                colours = image.getcolors(maxcolors=256)
                count = 257 if colours is None else len(colours)
                if image.width < 50 or image.height < 50 or count < 8:
                    failures.append(f"{name} ({theme}): blank ({image.width}x{image.height}, {count} colours)")
    for failure in failures:
        print(failure)
    print(f"{len(names)} screenshots checked, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
