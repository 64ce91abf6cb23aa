"""Renders icon outputs with outside readers and compares them with the composed PNG of their size.

output_coverage.py size (kind output reference.png)...

kind is svg (rsvg-convert), xaml (either form written as SVG the way WPF draws it, gradient
brushes included, then rsvg-convert; "<dictionary>#<key>" for an entry of a resource dictionary), ps and eps (Ghostscript at the page's size), pdf (pdftoppm
scaled to size x size) or glyph:<font>:<code point> (fontTools draws the glyph into an SVG of its
advance and the em, rendered by rsvg-convert). Every output and the reference are drawn onto white
and their coverage (how dark each pixel is) compared: for black icons the reference's coverage is
its alpha. Prints one line per output: "<difference> <output>", the difference being
sum |a - b| / sum max(a, b) of the coverages (0 alike, 1 nothing in common).

XAML as WPF shows it: the canvas form's "Viewbox" scales its sized "Canvas" to the icon's area,
but a canvas clips nothing unless told (Clip, ClipToBounds), so whatever lies beyond it is drawn
around the icon: it is drawn on a margin of half the icon on every side, where the reference has
nothing. An "Ellipse" or "Rectangle" with a stroke keeps its stroke inside its box (the shape
shrinks by half the stroke; a rectangle's radii stay). The drawing form ("DrawingImage") is shown
by an "Image" that stretches the drawing's bounds (every geometry with its pen, the transparent
ones too, within the clip) uniformly onto the icon's area.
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


def transform_of(element, tag, prop="RenderTransform"):
    """The SVG transform of a XAML element's RenderTransform (translate, scale, rotate, matrix)."""
    parts = []
    holder = element.find(f"{XAML}{tag}.{prop}")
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
    # The brush's own opacity fades every stop.
    faded = float(found.get("Opacity", "1"))
    for stop in found.iter(f"{XAML}GradientStop"):
        paint, opacity = colour(stop.get("Color"))
        ET.SubElement(gradient, "stop", offset=stop.get("Offset", "0"), **{"stop-color": paint,
                                                                           "stop-opacity": str(opacity * faded)})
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
    # WPF's miter limit is 10 unless told, SVG's 4.
    attributes["stroke-miterlimit"] = element.get("StrokeMiterLimit", "10")
    dashes(attributes, element.get("StrokeDashArray"), element.get("StrokeDashOffset"),
           element.get("StrokeDashCap", "Flat"))
    return attributes


def dashes(attributes, dash_list, offset, cap):
    """WPF dashes, in multiples of the stroke width, as SVG dashes; each dash ends with the dash cap."""
    if not dash_list:
        return
    width = float(attributes["stroke-width"])
    attributes["stroke-dasharray"] = " ".join(str(float(v) * width) for v in numbers(dash_list))
    attributes["stroke-dashoffset"] = str(float(offset or "0") * width)
    attributes["stroke-linecap"] = {"Round": "round", "Square": "square"}.get(cap, "butt")


def clip_group(group, data, defs, counter):
    """Clips the SVG group to XAML geometry text, in the group's own coordinates."""
    counter[0] += 1
    clip = ET.SubElement(defs, "clipPath", id=f"c{counter[0]}")
    d, rule = geometry(data)
    ET.SubElement(clip, "path", d=d, **{"clip-rule": rule})
    group.set("clip-path", f"url(#c{counter[0]})")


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
        if element.get("Opacity"):
            group.set("opacity", element.get("Opacity"))
        if element.get("Clip") is not None:
            clip_group(group, element.get("Clip"), defs, counter)
        elif element.get("ClipToBounds") == "True" and element.get("Width") and element.get("Height"):
            clip_group(group, f"M0,0H{element.get('Width')}V{element.get('Height')}H0Z", defs, counter)
        for child in element:
            convert(child, group, defs, counter)
        return
    attributes = paint_attributes(element, defs, counter)
    placed = f"translate({left} {top})" + (" " + transform if transform else "")
    # An ellipse or rectangle with a stroke draws it inside its box.
    inset = float(element.get("StrokeThickness", "1")) / 2 if attributes["stroke"] != "none" else 0.0
    if name == "Path":
        d, rule = geometry(element.get("Data", ""))
        ET.SubElement(parent, "path", d=d, transform=placed, **{"fill-rule": rule}, **attributes)
    elif name == "Ellipse":
        w, h = float(element.get("Width", "0")), float(element.get("Height", "0"))
        ET.SubElement(parent, "ellipse", cx=str(w / 2), cy=str(h / 2), rx=str(max(0.0, w / 2 - inset)),
                      ry=str(max(0.0, h / 2 - inset)), transform=placed, **attributes)
    elif name == "Rectangle":
        w, h = float(element.get("Width", "0")), float(element.get("Height", "0"))
        ET.SubElement(parent, "rect", x=str(inset), y=str(inset), width=str(max(0.0, w - 2 * inset)),
                      height=str(max(0.0, h - 2 * inset)), rx=element.get("RadiusX", "0"),
                      ry=element.get("RadiusY", "0"), transform=placed, **attributes)
    elif name == "Line":
        ET.SubElement(parent, "line", x1=element.get("X1", "0"), y1=element.get("Y1", "0"), x2=element.get("X2", "0"),
                      y2=element.get("Y2", "0"), transform=placed, **attributes)
    elif name in ("Polygon", "Polyline"):
        ET.SubElement(parent, name.lower(), points=element.get("Points", ""), transform=placed, **attributes)


def canvas_to_svg(root, svg):
    """The canvas form on a margin of half the canvas around it."""
    canvas = root.find(f"{XAML}Canvas")
    width, height = float(canvas.get("Width")), float(canvas.get("Height"))
    out = ET.Element("svg", xmlns="http://www.w3.org/2000/svg",
                     viewBox=f"{-width / 2} {-height / 2} {2 * width} {2 * height}")
    defs = ET.SubElement(out, "defs")
    convert(canvas, out, defs, [0])
    ET.ElementTree(out).write(svg)


def numbers(text):
    return [float(v) for v in re.split(r"[\s,]+", text.strip()) if v]


def shape_data(element):
    """SVG path data of one WPF geometry element ("" for none)."""
    name = element.tag.replace(XAML, "")
    if name == "LineGeometry":
        (x1, y1), (x2, y2) = numbers(element.get("StartPoint", "0,0")), numbers(element.get("EndPoint", "0,0"))
        return f"M{x1},{y1}L{x2},{y2}"
    if name == "EllipseGeometry":
        cx, cy = numbers(element.get("Center", "0,0"))
        rx, ry = float(element.get("RadiusX", "0")), float(element.get("RadiusY", "0"))
        return f"M{cx - rx},{cy}A{rx},{ry} 0 1 0 {cx + rx},{cy}A{rx},{ry} 0 1 0 {cx - rx},{cy}Z"
    if name == "RectangleGeometry":
        x, y, w, h = numbers(element.get("Rect", "0,0,0,0"))
        rx = min(float(element.get("RadiusX", "0")), w / 2)
        ry = min(float(element.get("RadiusY", "0")), h / 2)
        if rx <= 0 or ry <= 0:
            return f"M{x},{y}H{x + w}V{y + h}H{x}Z"
        return (f"M{x + rx},{y}H{x + w - rx}A{rx},{ry} 0 0 1 {x + w},{y + ry}V{y + h - ry}"
                f"A{rx},{ry} 0 0 1 {x + w - rx},{y + h}H{x + rx}A{rx},{ry} 0 0 1 {x},{y + h - ry}"
                f"V{y + ry}A{rx},{ry} 0 0 1 {x + rx},{y}Z")
    if name == "PathGeometry":
        if element.get("Figures"):
            return geometry(element.get("Figures"))[0]
        d = ""
        for figure in element.iter(f"{XAML}PathFigure"):
            x, y = numbers(figure.get("StartPoint", "0,0"))
            d += f"M{x},{y}"
            for segment in figure.iter():
                kind = segment.tag.replace(XAML, "")
                if kind == "PolyLineSegment":
                    d += "L" + segment.get("Points", "")
                elif kind == "LineSegment":
                    d += "L" + segment.get("Point", "")
            if figure.get("IsClosed") == "True":
                d += "Z"
        return d
    return ""


def geometry_drawing(element, parent, defs, counter, solid):
    """A GeometryDrawing as an SVG path: its geometry, brush and pen. Solid: every brush and pen
    drawn opaque, so that the drawing's bounds can be seen."""
    rule = "evenodd"
    if element.get("Geometry"):
        d, rule = geometry(element.get("Geometry"))
    else:
        d = ""
        for group in element.iter(f"{XAML}GeometryGroup"):
            rule = "nonzero" if group.get("FillRule") == "Nonzero" else "evenodd"
            d += "".join(shape_data(child) for child in group)
    if not d:
        return
    fill, fill_opacity = colour(element.get("Brush"))
    fill = brush(element, "Brush", defs, counter) or fill
    attributes = {"fill": fill, "fill-opacity": str(fill_opacity), "stroke": "none", "fill-rule": rule}
    pen = element.find(f"{XAML}GeometryDrawing.Pen/{XAML}Pen")
    if pen is not None:
        stroke, stroke_opacity = colour(pen.get("Brush"))
        stroke = brush(pen, "Brush", defs, counter) or stroke
        attributes.update({"stroke": stroke, "stroke-opacity": str(stroke_opacity),
                           "stroke-width": pen.get("Thickness", "1"),
                           "stroke-linejoin": {"Round": "round", "Bevel": "bevel"}.get(pen.get("LineJoin"), "miter"),
                           "stroke-linecap": {"Round": "round", "Square": "square"}.get(pen.get("StartLineCap"),
                                                                                      "butt"),
                           "stroke-miterlimit": pen.get("MiterLimit", "10")})
        style = pen.find(f"{XAML}Pen.DashStyle/{XAML}DashStyle")
        if style is not None:
            # A pen's dashes end square unless told.
            dashes(attributes, style.get("Dashes"), style.get("Offset"), pen.get("DashCap", "Square"))
    if solid:
        attributes.update({"fill": "#000" if attributes["fill"] != "none" else "none", "fill-opacity": "1",
                           "stroke": "#000" if attributes["stroke"] != "none" else "none", "stroke-opacity": "1"})
    ET.SubElement(parent, "path", d=d, **attributes)


def drawing_group(element, parent, defs, counter, solid):
    """A DrawingGroup (its transform, opacity and clip) and the drawings in it."""
    group = ET.SubElement(parent, "g")
    transform = element.get("Transform")
    if transform:
        group.set("transform", f"matrix({transform.replace(',', ' ')})")
    elif transform_of(element, "DrawingGroup", "Transform"):
        group.set("transform", transform_of(element, "DrawingGroup", "Transform"))
    if element.get("Opacity") and not solid:
        group.set("opacity", element.get("Opacity"))
    clip = element.get("ClipGeometry")
    holder = element.find(f"{XAML}DrawingGroup.ClipGeometry")
    if clip is None and holder is not None and len(holder):
        clip = shape_data(holder[0])
    if clip is not None:
        clip_group(group, clip, defs, counter)
    for child in element:
        name = child.tag.replace(XAML, "")
        if name == "DrawingGroup":
            drawing_group(child, group, defs, counter, solid)
        elif name == "GeometryDrawing":
            geometry_drawing(child, group, defs, counter, solid)


def drawing_svg(root, view, solid, svg):
    out = ET.Element("svg", xmlns="http://www.w3.org/2000/svg", viewBox=" ".join(map(str, view)))
    defs = ET.SubElement(out, "defs")
    for drawing in root.find(f"{XAML}DrawingImage.Drawing"):
        drawing_group(drawing, out, defs, [0], solid)
    ET.ElementTree(out).write(svg)


def drawing_to_svg(root, svg, work):
    """The drawing form as an Image shows it: the drawing's bounds stretched uniformly onto the
    icon's area. The bounds are the ink of the drawing painted solid, drawn on the canvas (the
    drawing's first rectangle) and two canvases around it, further out while ink reaches the edge."""
    first = root.find(f".//{XAML}RectangleGeometry")
    x, y, w, h = numbers(first.get("Rect")) if first is not None else (0.0, 0.0, 1.0, 1.0)
    # Whole pixels per canvas, so that the canvas's own edges fall on pixel edges.
    for reach, per_canvas in ((2, 400), (8, 120), (32, 32)):
        pixels = (2 * reach + 1) * per_canvas
        view = (x - reach * w, y - reach * h, (2 * reach + 1) * w, (2 * reach + 1) * h)
        drawing_svg(root, view, True, f"{work}/solid.svg")
        rsvg(f"{work}/solid.svg", f"{work}/solid.png", pixels)
        alpha = np.asarray(Image.open(f"{work}/solid.png").convert("RGBA"))[:, :, 3]
        rows, columns = np.nonzero(alpha.any(axis=1))[0], np.nonzero(alpha.any(axis=0))[0]
        if len(rows) == 0:
            break
        if rows[0] > 0 and columns[0] > 0 and rows[-1] < pixels - 1 and columns[-1] < pixels - 1:
            break
    if len(rows) == 0:
        bounds = (x, y, w, h)
    else:
        unit_x, unit_y = view[2] / pixels, view[3] / pixels
        bounds = (view[0] + columns[0] * unit_x, view[1] + rows[0] * unit_y,
                  (columns[-1] + 1 - columns[0]) * unit_x, (rows[-1] + 1 - rows[0]) * unit_y)
    drawing_svg(root, bounds, False, svg)


def xaml_to_svg(xaml, svg, work):
    """The XAML file as SVG; returns the margin drawn around the icon's area, as a share of it.
    "<dictionary>#<key>" names the entry of a resource dictionary."""
    path, _, key = xaml.partition("#")
    root = ET.parse(path).getroot()
    if key:
        root = next(e for e in root if e.get("{http://schemas.microsoft.com/winfx/2006/xaml}Key") == key)
    if root.tag == f"{XAML}DrawingImage":
        drawing_to_svg(root, svg, work)
        return 0.0
    canvas_to_svg(root, svg)
    return 0.5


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
    """Draws the output at size x size; returns the margin drawn around that, in pixels."""
    if kind == "svg":
        rsvg(output, png, size)
    elif kind == "xaml":
        margin = round(xaml_to_svg(output, f"{work}/xaml.svg", work) * size)
        rsvg(f"{work}/xaml.svg", png, size + 2 * margin)
        return margin
    elif kind in ("ps", "eps"):
        # The page the file states (its media, or the EPS box), drawn at four times the size, in
        # colour: its coverage is then taken the way every other output's is.
        with open(output, "rb") as text:
            head = text.read(4096).decode("latin-1")
        if kind == "ps":
            width, height = map(float, re.search(r"%%DocumentMedia: \S+ ([\d.]+) ([\d.]+)", head).groups())
            page = ["-dFIXEDMEDIA", f"-dDEVICEWIDTHPOINTS={width}", f"-dDEVICEHEIGHTPOINTS={height}"]
        else:
            box = list(map(float, re.search(r"%%BoundingBox: ([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+)", head).groups()))
            width, height = box[2] - box[0], box[3] - box[1]
            page = ["-dEPSCrop"]
        subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-dGraphicsAlphaBits=4",
                        f"-r{4 * size * 72 / width}x{4 * size * 72 / height}", *page, f"-sOutputFile={png}", output],
                       check=True)
    elif kind == "pdf":
        subprocess.run(["pdftoppm", "-png", "-singlefile", "-scale-to", str(4 * size), output, png[:-4]], check=True)
    elif kind.startswith("glyph:"):
        glyph_svg(kind, f"{work}/glyph.svg", size)
        rsvg(f"{work}/glyph.svg", png, size)
    else:
        raise SystemExit(f"unknown kind {kind}")
    return 0


def difference(ours, want):
    total = np.maximum(ours, want).sum()
    return np.abs(ours - want).sum() / total if total > 0 else 0.0


def main(size, rows):
    with tempfile.TemporaryDirectory() as work:
        for n in range(0, len(rows), 3):
            kind, output, reference = rows[n:n + 3]
            png = f"{work}/{n}.png"
            margin = render(kind, output, png, size, work)
            want = np.pad(coverage(reference, size), margin)
            print(f"{difference(coverage(png, size + 2 * margin), want):.4f} {output}")


if __name__ == "__main__":
    main(int(sys.argv[1]), sys.argv[2:])
