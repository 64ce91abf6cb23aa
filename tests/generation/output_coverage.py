"""Renders icon outputs with outside readers and compares them with the composed PNG of their size.

output_coverage.py size (kind output reference.png)...

kind is svg (rsvg-convert), xaml (its canvas form written as SVG, then rsvg-convert), ps and eps
(Ghostscript at the page's size; Inkscape's one point upward shift of PostScript is
forgiven), pdf (pdftoppm scaled to size x size) or
glyph:<font>:<code point> (fontTools draws the glyph into an SVG of its advance and the em,
rendered by rsvg-convert). Every output is drawn black onto white and its coverage (how dark each
pixel is) compared with the reference's alpha. Prints one line per output: "<difference> <output>",
the difference being sum |a - b| / sum max(a, b) of the coverages (0 alike, 1 nothing in common).
"""
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

XAML = "{http://schemas.microsoft.com/winfx/2006/xaml/presentation}"


def coverage(png, size):
    image = Image.open(png).convert("RGBA")
    if image.size != (size, size):
        image = image.resize((size, size), Image.BOX)
    white = Image.new("RGBA", image.size, (255, 255, 255, 255))
    grey = np.asarray(Image.alpha_composite(white, image).convert("L"), dtype=np.float64)
    return 1.0 - grey / 255.0


def rsvg(svg, png, size):
    subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", png, svg], check=True)


def colour(text):
    """A XAML colour (#AARRGGBB, #RRGGBB or a name) as an SVG paint and its opacity."""
    if text is None:
        return "none", 1.0
    if re.fullmatch(r"#[0-9A-Fa-f]{8}", text):
        return "#" + text[3:], int(text[1:3], 16) / 255.0
    return text, 1.0


def transform_of(element, tag):
    """The SVG transform of a XAML element's RenderTransform (translate, scale, rotate, matrix)."""
    parts = []
    holder = element.find(f"{XAML}{tag}.RenderTransform")
    if holder is None:
        return ""
    for t in holder.iter():
        name = t.tag.replace(XAML, "")
        if name == "TranslateTransform":
            parts.append(f"translate({t.get('X', '0')} {t.get('Y', '0')})")
        elif name == "ScaleTransform":
            parts.append(f"scale({t.get('ScaleX', '1')} {t.get('ScaleY', '1')})")
        elif name == "RotateTransform":
            parts.append(f"rotate({t.get('Angle', '0')} {t.get('CenterX', '0')} {t.get('CenterY', '0')})")
        elif name == "MatrixTransform":
            parts.append(f"matrix({t.get('Matrix', '1 0 0 1 0 0').replace(',', ' ')})")
    # WPF applies the children of a TransformGroup in order: the SVG list reads right to left.
    return " ".join(reversed(parts))


def geometry(data):
    """Path data and fill rule of XAML geometry text: "F1" asks for non-zero, the default is even-odd."""
    data = data.strip()
    rule = "nonzero" if data.startswith("F1") else "evenodd"
    if data[:2] in ("F0", "F1"):
        data = data[2:]
    return data, rule


def paint_attributes(element):
    fill, fill_opacity = colour(element.get("Fill"))
    stroke, stroke_opacity = colour(element.get("Stroke"))
    attributes = {"fill": fill, "fill-opacity": str(fill_opacity), "stroke": stroke,
                  "stroke-opacity": str(stroke_opacity),
                  "stroke-width": element.get("StrokeThickness", "1"),
                  "stroke-linejoin": {"Round": "round", "Bevel": "bevel"}.get(element.get("StrokeLineJoin"), "miter"),
                  "stroke-linecap": {"Round": "round", "Square": "square"}.get(element.get("StrokeStartLineCap"), "butt"),
                  "opacity": element.get("Opacity", "1")}
    if element.get("StrokeMiterLimit"):
        attributes["stroke-miterlimit"] = element.get("StrokeMiterLimit")
    return attributes


def convert(element, parent, defs, counter):
    name = element.tag.replace(XAML, "")
    if "." in name:
        return
    left, top = element.get("Canvas.Left", "0"), element.get("Canvas.Top", "0")
    transform = transform_of(element, name)
    if name in ("Canvas", "Viewbox"):
        group = ET.SubElement(parent, "g")
        moves = f"translate({left} {top})" + (" " + transform if transform else "")
        group.set("transform", moves)
        if element.get("Clip"):
            counter[0] += 1
            clip = ET.SubElement(defs, "clipPath", id=f"c{counter[0]}")
            d, rule = geometry(element.get("Clip"))
            ET.SubElement(clip, "path", d=d, **{"clip-rule": rule})
            group.set("clip-path", f"url(#c{counter[0]})")
        for child in element:
            convert(child, group, defs, counter)
        return
    attributes = paint_attributes(element)
    placed = f"translate({left} {top})" + (" " + transform if transform else "")
    if name == "Path":
        d, rule = geometry(element.get("Data", ""))
        ET.SubElement(parent, "path", d=d, transform=placed, **{"fill-rule": rule}, **attributes)
    elif name == "Ellipse":
        w, h = float(element.get("Width", "0")), float(element.get("Height", "0"))
        ET.SubElement(parent, "ellipse", cx=str(w / 2), cy=str(h / 2), rx=str(w / 2), ry=str(h / 2),
                      transform=placed, **attributes)
    elif name == "Rectangle":
        ET.SubElement(parent, "rect", width=element.get("Width", "0"), height=element.get("Height", "0"),
                      rx=element.get("RadiusX", "0"), ry=element.get("RadiusY", "0"), transform=placed, **attributes)
    elif name == "Line":
        ET.SubElement(parent, "line", x1=element.get("X1", "0"), y1=element.get("Y1", "0"), x2=element.get("X2", "0"),
                      y2=element.get("Y2", "0"), transform=placed, **attributes)
    elif name in ("Polygon", "Polyline"):
        ET.SubElement(parent, name.lower(), points=element.get("Points", ""), transform=placed, **attributes)


def xaml_to_svg(xaml, svg):
    root = ET.parse(xaml).getroot()
    canvas = root.find(f"{XAML}Canvas")
    width, height = canvas.get("Width"), canvas.get("Height")
    out = ET.Element("svg", xmlns="http://www.w3.org/2000/svg", viewBox=f"0 0 {width} {height}")
    defs = ET.SubElement(out, "defs")
    convert(canvas, out, defs, [0])
    ET.ElementTree(out).write(svg)


def glyph_svg(request, svg, size):
    from fontTools.pens.svgPathPen import SVGPathPen
    from fontTools.ttLib import TTFont
    _, font_file, code = request.split(":")
    font = TTFont(font_file)
    name = font.getBestCmap().get(int(code, 0))
    glyphs = font.getGlyphSet()
    pen = SVGPathPen(glyphs)
    if name is not None:
        glyphs[name].draw(pen)
    advance = font["hmtx"][name][0] if name else font["head"].unitsPerEm
    em, ascent = font["head"].unitsPerEm, font["OS/2"].sTypoAscender
    with open(svg, "w") as out:
        out.write(f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {advance} {em}" width="{size}" '
                  f'height="{size}"><path transform="translate(0 {ascent}) scale(1 -1)" d="{pen.getCommands()}"/></svg>')


def render(kind, output, png, size, work):
    if kind == "svg":
        rsvg(output, png, size)
    elif kind == "xaml":
        xaml_to_svg(output, f"{work}/xaml.svg")
        rsvg(f"{work}/xaml.svg", png, size)
    elif kind in ("ps", "eps"):
        # The page the file states (its media, or the EPS box), drawn at four times the size.
        with open(output, "rb") as text:
            head = text.read(4096).decode("latin-1")
        if kind == "ps":
            width, height = map(float, re.search(r"%%DocumentMedia: \S+ ([\d.]+) ([\d.]+)", head).groups())
            page = ["-dFIXEDMEDIA", f"-dDEVICEWIDTHPOINTS={width}", f"-dDEVICEHEIGHTPOINTS={height}"]
        else:
            box = list(map(float, re.search(r"%%BoundingBox: ([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+)", head).groups()))
            width, height = box[2] - box[0], box[3] - box[1]
            page = ["-dEPSCrop"]
        subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray", "-dGraphicsAlphaBits=4",
                        f"-r{4 * size * 72 / width}x{4 * size * 72 / height}", *page, f"-sOutputFile={png}", output],
                       check=True)
        # Inkscape 1.2 (through cairo) draws PostScript one point higher on its page than the PDF.
        return int(np.ceil(size / height))
    elif kind == "pdf":
        subprocess.run(["pdftoppm", "-png", "-singlefile", "-scale-to", str(4 * size), output, png[:-4]], check=True)
    elif kind.startswith("glyph:"):
        glyph_svg(kind, f"{work}/glyph.svg", size)
        rsvg(f"{work}/glyph.svg", png, size)
    else:
        raise SystemExit(f"unknown kind {kind}")
    return 0


def difference(ours, want, rise):
    """The coverage difference, the drawing moved up to `rise` pixels down to its best place."""
    best = 1.0
    for shift in range(rise + 1):
        moved = np.zeros_like(ours)
        moved[shift:, :] = ours[:ours.shape[0] - shift, :]
        total = np.maximum(moved, want).sum()
        best = min(best, np.abs(moved - want).sum() / total if total > 0 else 0.0)
    return best


def main(size, rows):
    with tempfile.TemporaryDirectory() as work:
        for n in range(0, len(rows), 3):
            kind, output, reference = rows[n:n + 3]
            png = f"{work}/{n}.png"
            rise = render(kind, output, png, size, work)
            ours = coverage(png, size)
            want = np.asarray(Image.open(reference).convert("RGBA"), dtype=np.float64)[:, :, 3] / 255.0
            print(f"{difference(ours, want, rise):.4f} {output}")


if __name__ == "__main__":
    main(int(sys.argv[1]), sys.argv[2:])
