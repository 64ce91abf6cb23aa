"""Measures how well drawn icons cover the same pixels as their SVG sources.

Arguments: pairs of (source svg, drawn file). A drawn PNG is compared at its own size; a drawn
SVG is rendered by rsvg-convert at 96 x 96 pixels first. The source is rendered by rsvg-convert
at the same size. Printed per pair: "<overlap> <drawn file>", where overlap is the sum of the
smaller of the two alpha values over the sum of the larger (1.0: the same coverage; a stroke of
half the width gives about 0.5).
"""
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops, ImageStat


def render(svg, width, height, out):
    subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-o", out, svg], check=True)
    return Image.open(out).convert("RGBA")


def main(args):
    with tempfile.TemporaryDirectory() as work:
        for n in range(0, len(args), 2):
            source, drawn = args[n], args[n + 1]
            if drawn.endswith(".svg"):
                ours = render(drawn, 96, 96, f"{work}/{n}-ours.png")
            else:
                ours = Image.open(drawn).convert("RGBA")
            reference = render(source, ours.width, ours.height, f"{work}/{n}-source.png")
            a, b = ours.getchannel("A"), reference.getchannel("A")
            smaller = ImageStat.Stat(ImageChops.darker(a, b)).sum[0]
            larger = ImageStat.Stat(ImageChops.lighter(a, b)).sum[0]
            print(f"{smaller / larger if larger else 0.0:.4f} {drawn}")


if __name__ == "__main__":
    main(sys.argv[1:])
