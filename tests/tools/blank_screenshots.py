#!/usr/bin/python3
"""Stands in for the screenshot program and draws a blank main window, so the check can be seen to
catch one.

usage: blank_screenshots.py --list | FOLDER
"""
import sys

from PIL import Image

if sys.argv[1] == "--list":
    print("main_window")
else:
    for theme in ("light", "dark"):
        Image.new("RGB", (800, 600), (246, 245, 244)).save(f"{sys.argv[1]}/main_window-{theme}.png")
