#!/usr/bin/python3
"""Where a drawn ring's edges lie against its circle, from the picture's coverage.

ring_edges.py PICTURE CENTRE INNER OUTER SKIP [PICTURE CENTRE INNER OUTER SKIP ...]

Each PICTURE is read by Pillow; its alpha is the coverage of a ring centred on (CENTRE, CENTRE)
whose edges are the circles of radius INNER and OUTER (all in pixels, the picture's corner at 0, 0). Along a ray
every eighth of a degree, the coverage (interpolated between pixel centres, every 1/8 px) gives
each edge's place to a small fraction of a pixel: the inner edge at the start of the run plus the
area left empty up to the middle of the ring, the outer edge at the middle plus the area covered
beyond it. With SKIP above 0, the corner beyond it (x > SKIP and y > SKIP) is an overlay's: rays
whose run comes within 3 px of it are left out.

Prints "rays R inner WORST MEAN outer WORST MEAN" for each picture, in order: the largest distance
of each edge from its circle and its mean signed offset (positive outwards), in pixels.
"""
import sys

import numpy
from PIL import Image


def measure(file, centre, inner, outer, skip):
    picture = Image.open(file).convert("RGBA")
    alpha = numpy.asarray(picture, dtype=numpy.float64)[:, :, 3] / 255.0
    cx = cy = centre
    height, width = alpha.shape
    margin = 4.0
    step = 0.125
    start, end = inner - margin, outer + margin
    middle = start + round(((inner + outer) / 2 - start) / step) * step
    radii = numpy.arange(start, end, step) + step / 2
    angles = numpy.radians(numpy.arange(2880) / 8)[:, None]
    xs, ys = cx + radii * numpy.cos(angles), cy + radii * numpy.sin(angles)
    # Bilinear coverage between pixel centres (pixel i covers i..i+1, its centre at i + 0.5).
    fx, fy = xs - 0.5, ys - 0.5
    x0, y0 = numpy.floor(fx).astype(int), numpy.floor(fy).astype(int)
    keep = (x0.min(axis=1) >= 0) & (y0.min(axis=1) >= 0) & (x0.max(axis=1) + 1 < width) & (y0.max(axis=1) + 1 < height)
    if skip > 0:
        keep &= ~numpy.any((xs > skip - 3) & (ys > skip - 3), axis=1)
    fx, fy, x0, y0 = fx[keep], fy[keep], x0[keep], y0[keep]
    tx, ty = fx - x0, fy - y0
    a = (alpha[y0, x0] * (1 - tx) * (1 - ty) + alpha[y0, x0 + 1] * tx * (1 - ty) +
         alpha[y0 + 1, x0] * (1 - tx) * ty + alpha[y0 + 1, x0 + 1] * tx * ty)
    before = radii < middle
    rays = int(numpy.count_nonzero(keep))
    offsets = {"inner": start + numpy.sum(1 - a[:, before], axis=1) * step - inner,
               "outer": middle + numpy.sum(a[:, ~before], axis=1) * step - outer}
    out = ["rays %d" % rays]
    for edge in ("inner", "outer"):
        values = offsets[edge] if rays else numpy.zeros(1)
        out.append("%s %.4f %.4f" % (edge, numpy.max(numpy.abs(values)), numpy.mean(values)))
    print(" ".join(out))


if __name__ == "__main__":
    arguments = sys.argv[1:]
    for at in range(0, len(arguments) - 4, 5):
        measure(arguments[at], *(float(v) for v in arguments[at + 1:at + 5]))
