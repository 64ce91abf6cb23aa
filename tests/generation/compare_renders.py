"""Compares PNG files with their SVG twins rendered by rsvg-convert.

Arguments: pairs of (svg file, png file). Each SVG is rendered at the PNG's size, both are laid
onto a grey background, and the mean absolute difference per channel (0..255) is printed, one
line per pair: "<mean> <png file>".
"""
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops, ImageStat


def flat(image):
    background = Image.new("RGBA", image.size, (128, 128, 128, 255))
    return Image.alpha_composite(background, image.convert("RGBA")).convert("RGB")


def main(args):
    with tempfile.TemporaryDirectory() as work:
        for n in range(0, len(args), 2):
            svg, png = args[n], args[n + 1]
            ours = Image.open(png)
            out = f"{work}/{n}.png"
            subprocess.run(["rsvg-convert", "-w", str(ours.width), "-h", str(ours.height), "-o", out, svg], check=True)
            reference = Image.open(out)
            diff = ImageChops.difference(flat(ours), flat(reference))
            mean = sum(ImageStat.Stat(diff).mean) / 3
            print(f"{mean:.3f} {png}")


if __name__ == "__main__":
    main(sys.argv[1:])
