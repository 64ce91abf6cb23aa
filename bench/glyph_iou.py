"""How well each glyph of a font covers the program's own PNG of its item.

glyph_iou.py [--every FILE] font first size png-folder name...

The glyph of code point first + i (fontTools reads its outline) is drawn to its advance and the
em at size x size pixels by rsvg-convert, all glyphs on one sheet; item i's PNG is the file
name.png of that size below png-folder. The ink of a PNG is its alpha where the colour is not near
white (a glyph cannot show white). Prints the worst intersection over union of glyph and ink with
its item first ("<iou> <name>"), then the five worst, the mean and how many glyphs fall below 0.95.
With --every, FILE receives "<iou> <name>" of every glyph, in the order of the names.
"""
import os
import subprocess
import sys
import tempfile

import numpy as np
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.ttLib import TTFont
from PIL import Image


def find_pngs(folder, size):
    found = {}
    for parent, _, files in os.walk(folder):
        for name in files:
            if name.endswith(".png"):
                path = os.path.join(parent, name)
                if Image.open(path).size == (size, size):
                    found[name[:-4]] = path
    return found


def main(font_file, first, size, folder, names, every=None):
    font = TTFont(font_file)
    cmap, glyphs = font.getBestCmap(), font.getGlyphSet()
    em, ascent = font["head"].unitsPerEm, font["OS/2"].sTypoAscender
    columns = 50
    rows = (len(names) + columns - 1) // columns
    cells = []
    for index in range(len(names)):
        name = cmap.get(first + index)
        d, advance = "", em
        if name is not None:
            pen = SVGPathPen(glyphs)
            glyphs[name].draw(pen)
            d, advance = pen.getCommands(), font["hmtx"][name][0]
        x, y = (index % columns) * size, (index // columns) * size
        cells.append(f'<svg x="{x}" y="{y}" width="{size}" height="{size}" viewBox="0 0 {advance} {em}" '
                     f'preserveAspectRatio="none"><path transform="translate(0 {ascent}) scale(1 -1)" d="{d}"/></svg>')
    with tempfile.TemporaryDirectory() as work:
        sheet = f"{work}/sheet.svg"
        with open(sheet, "w") as out:
            out.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{columns * size}" height="{rows * size}">'
                      + "".join(cells) + "</svg>")
        subprocess.run(["rsvg-convert", "-o", f"{work}/sheet.png", sheet], check=True)
        drawn = np.asarray(Image.open(f"{work}/sheet.png").convert("RGBA"), dtype=np.float64)[:, :, 3] / 255.0
    pngs = find_pngs(folder, size)
    scores = []
    for index, name in enumerate(names):
        x, y = (index % columns) * size, (index // columns) * size
        glyph = drawn[y:y + size, x:x + size]
        if name not in pngs:
            scores.append((0.0, name + "(no-png)"))
            continue
        rgba = np.asarray(Image.open(pngs[name]).convert("RGBA"), dtype=np.float64) / 255.0
        white = rgba[:, :, :3].min(axis=2) >= 240 / 255.0
        ink = np.where(white, 0.0, rgba[:, :, 3])
        union = np.maximum(glyph, ink).sum()
        scores.append((np.minimum(glyph, ink).sum() / union if union > 0 else 1.0, name))
    if every:
        with open(every, "w") as out:
            out.writelines(f"{iou:.4f} {name}\n" for iou, name in scores)
    scores.sort()
    print(f"{scores[0][0]:.4f} {scores[0][1]}")
    print("five worst: " + ", ".join(f"{name} {iou:.4f}" for iou, name in scores[:5]))
    print(f"mean {np.mean([s for s, _ in scores]):.4f}; below 0.95: {sum(1 for s, _ in scores if s < 0.95)}"
          f" of {len(scores)}")


if __name__ == "__main__":
    arguments = sys.argv[1:]
    every = None
    if arguments[:1] == ["--every"]:
        every, arguments = arguments[1], arguments[2:]
    main(arguments[0], int(arguments[1], 0), int(arguments[2]), arguments[3], arguments[4:], every)
