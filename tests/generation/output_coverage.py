"""Renders icon outputs with outside readers and compares them with the composed PNG of their size.

output_coverage.py size (kind output reference.png)...

kind is svg (rsvg-convert), xaml (its canvas form written as SVG, gradient brushes included,
then rsvg-convert), ps and eps (Ghostscript at the page's size), pdf (pdftoppm scaled to size x
size) or glyph:<font>:<code point> (fontTools draws the glyph into an SVG of its advance and the
em, rendered by rsvg-convert). Every output and the reference are drawn onto white and their
coverage (how dark each pixel is) compared: for black icons the reference's coverage is its alpha.
Prints one line per output: "<difference> <output>", the difference being
sum |a - b| / sum max(a, b) of the coverages (0 alike, 1 nothing in common).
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


def brush(element, prop, defs, counter):
    """The SVG paint of a gradient brush held in a XAML property element (Path.Fill), or None."""
    holder = element.find(f"{element.tag}.{prop}")
    if holder is None or len(holder) == 0:
        return None
    found = holder[0]
    kind = found.tag.replace(XAML, "")
    if kind not in ("LinearGradientBrush", "RadialGradientBrush"):
        return None
    counter[0] += 1
    ident = f"g{counter[0]}"
    units = "userSpaceOnUse" if found.get("MappingMode") == "Absolute" else "objectBoundingBox"

    def point(name, default):
        return [float(v) for v in found.get(name, default).replace(",", " ").split()]

    if kind == "LinearGradientBrush":
        (x1, y1), (x2, y2) = point("StartPoint", "0,0"), point("EndPoint", "1,1")
        gradient = ET.SubElement(defs, "linearGradient", id=ident, gradientUnits=units, x1=str(x1), y1=str(y1),
                                 x2=str(x2), y2=str(y2))
    else:
        (cx, cy), (fx, fy) = point("Center", "0.5,0.5"), point("GradientOrigin", "0.5,0.5")
        gradient = ET.SubElement(defs, "radialGradient", id=ident, gradientUnits=units, cx=str(cx), cy=str(cy),
                                 fx=str(fx), fy=str(fy), r=found.get("RadiusX", "0.5"))
    matrix = found.find(f"{found.tag}.Transform/{XAML}MatrixTransform")
    if matrix is not None:
        gradient.set("gradientTransform", f"matrix({matrix.get('Matrix', '1 0 0 1 0 0').replace(',', ' ')})")
    for stop in found.iter(f"{XAML}GradientStop"):
        paint, opacity = colour(stop.get("Color"))
        ET.SubElement(gradient, "stop", offset=stop.get("Offset", "0"), **{"stop-color": paint,
                                                                           "stop-opacity": str(opacity)})
    return f"url(#{ident})"


def paint_attributes(element, defs, counter):
    fill, fill_opacity = colour(element.get("Fill"))
    stroke, stroke_opacity = colour(element.get("Stroke"))
    fill = brush(element, "Fill", defs, counter) or fill
    stroke = brush(element, "Stroke", defs, counter) or stroke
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
    attributes = paint_attributes(element, defs, counter)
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
    elif kind == "pdf":
        subprocess.run(["pdftoppm", "-png", "-singlefile", "-scale-to", str(4 * size), output, png[:-4]], check=True)
    elif kind.startswith("glyph:"):
        glyph_svg(kind, f"{work}/glyph.svg", size)
        rsvg(f"{work}/glyph.svg", png, size)
    else:
        raise SystemExit(f"unknown kind {kind}")


def difference(ours, want):
    total = np.maximum(ours, want).sum()
    return np.abs(ours - want).sum() / total if total > 0 else 0.0


def main(size, rows):
    with tempfile.TemporaryDirectory() as work:
        for n in range(0, len(rows), 3):
            kind, output, reference = rows[n:n + 3]
            png = f"{work}/{n}.png"
            render(kind, output, png, size, work)
            print(f"{difference(coverage(png, size), coverage(reference, size)):.4f} {output}")


if __name__ == "__main__":
    main(int(sys.argv[1]), sys.argv[2:])
