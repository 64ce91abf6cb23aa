"""Compares the glyphs of a font with the icons they were made from.

glyph_compare.py font first size icon.svg...

The glyph of code point first + i is drawn from its outlines (fontTools) into an SVG of its advance
width and em height and rendered by rsvg-convert at size x size, like icon i itself. The icon's ink
is what it covers in any colour but (near) white, which a glyph cannot show. Prints one line per
icon: "<difference> <icon>", the difference being sum |a - b| / sum max(a, b) of the coverages.
"""
import subprocess
import sys
import tempfile

import numpy as np
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.ttLib import TTFont
from PIL import Image


def render(svg_file, png_file, size):
    subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", png_file, svg_file], check=True)
    return np.asarray(Image.open(png_file).convert("RGBA"), dtype=np.float64) / 255.0


def main(font_file, first, size, icons):
    font = TTFont(font_file)
    cmap = font.getBestCmap()
    glyphs = font.getGlyphSet()
    em = font["head"].unitsPerEm
    ascent = font["OS/2"].sTypoAscender
    with tempfile.TemporaryDirectory() as work:
        for index, icon in enumerate(icons):
            name = cmap.get(first + index)
            if name is None:
                print(f"1.0000 {icon} (no glyph)")
                continue
            pen = SVGPathPen(glyphs)
            glyphs[name].draw(pen)
            advance = font["hmtx"][name][0]
            glyph_svg = f"{work}/glyph.svg"
            with open(glyph_svg, "w") as out:
                out.write(f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {advance} {em}" '
                          f'width="{size}" height="{size}"><path transform="translate(0 {ascent}) scale(1 -1)" '
                          f'd="{pen.getCommands()}"/></svg>')
            glyph = render(glyph_svg, f"{work}/glyph.png", size)[:, :, 3]
            reference = render(icon, f"{work}/icon.png", size)
            white = reference[:, :, :3].min(axis=2) >= 240 / 255.0
            ink = np.where(white, 0.0, reference[:, :, 3])
            total = np.maximum(glyph, ink).sum()
            difference = np.abs(glyph - ink).sum() / total if total > 0 else 0.0
            print(f"{difference:.4f} {icon}")


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2], 0), int(sys.argv[3]), sys.argv[4:])
