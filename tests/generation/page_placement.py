"""Draws PostScript or EPS files with Ghostscript and the PDF of the same icon with pdftoppm, each
on its own page at offset 0 (the page's lower left corner is the picture's), at one resolution,
and says how far the drawings differ.

page_placement.py (kind file.ps|file.eps file.pdf)...

kind is ps (drawn on the page the file sets) or eps (drawn on its %%BoundingBox, -dEPSCrop). The
two pictures are laid on one another at their lower left corners over the larger of them (white
beyond a smaller page), and their coverage (how dark each pixel is) compared. Prints one line per
file: "<difference> <rise> <file>", the difference being sum |a - b| / sum max(a, b) of the
coverages (0 alike, 1 nothing in common), the rise how much higher the file's ink sits than the
PDF's, in points (the difference of the ink's mean heights).
"""
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

DPI = 576  # eight pixels a point: every page of whole quarter points (a canvas of whole units)
# is whole pixels, so that no reader rounds its page off


def coverage(png):
    grey = np.asarray(Image.open(png).convert("L"), dtype=np.float64)
    return 1.0 - grey / 255.0


def draw(kind, path, png):
    if kind == "pdf":
        subprocess.run(["pdftoppm", "-png", "-singlefile", "-r", str(DPI), path, png[:-4]], check=True)
    else:
        crop = ["-dEPSCrop"] if kind == "eps" else []
        subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray", "-dGraphicsAlphaBits=4",
                        f"-r{DPI}", *crop, f"-sOutputFile={png}", path], check=True)
    return coverage(png)


def at_lower_left(picture, height, width):
    """The picture on a white area of the size, its lower left corner at the area's."""
    area = np.zeros((height, width))
    area[height - picture.shape[0]:, :picture.shape[1]] = picture
    return area


def rise(picture):
    """The mean height of the ink above the picture's bottom, in points."""
    heights = np.arange(picture.shape[0])[::-1, None] + 0.5
    total = picture.sum()
    return (picture * heights).sum() / total * 72 / DPI if total > 0 else 0.0


def main(rows):
    with tempfile.TemporaryDirectory() as work:
        for n in range(0, len(rows), 3):
            kind, output, pdf = rows[n:n + 3]
            ours = draw(kind, output, f"{work}/ours.png")
            want = draw("pdf", pdf, f"{work}/want.png")
            height, width = max(ours.shape[0], want.shape[0]), max(ours.shape[1], want.shape[1])
            ours, want = at_lower_left(ours, height, width), at_lower_left(want, height, width)
            total = np.maximum(ours, want).sum()
            difference = np.abs(ours - want).sum() / total if total > 0 else 0.0
            print(f"{difference:.4f} {rise(ours) - rise(want):+.3f} {output}")


if __name__ == "__main__":
    main(sys.argv[1:])
