// Converting SVG shapes into the drawing form of XAML.
#include "XamlTestTree.h"
#include "svg/XamlDrawing.h"

#include <gtest/gtest.h>

namespace {

// One user-space linear gradient with id a, running from x 0 to 320. At scale 0.1 its brush spans
// 0,0 to 32,0, and y1 and y2, left unset, print as 0.
SvgGradientList Gradients() {
    SvgGradientList list;
    auto g = std::make_unique<SvgGradient>();
    g->id = "a";
    g->units = "userSpaceOnUse";
    g->x1 = 0;
    g->x2 = 320;
    // The one stop carries only a colour; the expected GradientStop prints its unset offset as 0.
    auto stop = std::make_unique<SvgGradientStop>();
    stop->colour = "#112233";
    g->stops.push_back(std::move(stop));
    list.push_back(std::move(g));
    return list;
}

// Same flow as the canvas tests, but the output goes into a DrawingGroup and the suffix is always
// empty. A fresh gradient list is built for each call.
std::string Convert(const std::string& content, double scale) {
    wxXmlDocument doc;
    EXPECT_TRUE(svgtest::Parse(doc, "<svg>" + content + "</svg>")) << content;
    wxXmlNode group(wxXML_ELEMENT_NODE, "DrawingGroup");
    // With the empty suffix, url(#a) matches the id a as it stands. url(#b) matches nothing, and
    // the cases expect it to paint black.
    SvgToXamlDrawing(doc.GetRoot(), &group, scale, "", Gradients());
    return svgtest::Children(&group);
}

// scale multiplies coordinates, lengths and translations; expected lists the children of the
// DrawingGroup as one-line trees.
struct Case {
    const char* name;
    const char* svg;
    double scale;
    const char* expected;
};

TEST(XamlDrawing, ShapesBrushesAndPens) {
    // Opacity folds into the alpha byte of each paint rather than an Opacity attribute: 0.5 gives
    // 7F, 1 or more leaves the colour as written, and -1 gives 00. With opacity 0.5 and
    // stroke-opacity 0.4 the pen gets 0.2, that is 33, while the brush keeps 7F from opacity
    // alone. A named colour keeps its name only without opacity. Fill-opacity 0.4 handed down onto
    // default black gives 66, while group opacity stays on the DrawingGroup.
    const Case cases[] = {
        {"path default brush", "<path d='M0 0L10 10'/>", 0.1, "GeometryDrawing{Geometry=F1 M0,0L1,1 Brush=#000000}"},
        {"opacity becomes alpha", "<path d='M0 0' fill='#FF8800' opacity='0.5'/>", 1,
         "GeometryDrawing{Geometry=F1 M0,0 Brush=#7FFF8800}"},
        {"opaque opacity", "<path d='M0 0' fill='#FF8800' opacity='1'/>", 1,
         "GeometryDrawing{Geometry=F1 M0,0 Brush=#FF8800}"},
        {"opacity above one", "<path d='M0 0' fill='#FF8800' opacity='2'/>", 1,
         "GeometryDrawing{Geometry=F1 M0,0 Brush=#FF8800}"},
        {"fill and stroke opacity each on its own paint",
         "<path d='M0 0' fill='#FF8800' stroke='#000000' fill-opacity='0.5' stroke-opacity='0.2'/>", 1,
         "GeometryDrawing{Geometry=F1 M0,0 Brush=#7FFF8800}(GeometryDrawing.Pen(Pen{Brush=#33000000 MiterLimit=4}))"},
        {"opacity times fill and stroke opacity",
         "<path d='M0 0' fill='#FF8800' stroke='#000000' opacity='0.5' stroke-opacity='0.4'/>", 1,
         "GeometryDrawing{Geometry=F1 M0,0 Brush=#7FFF8800}(GeometryDrawing.Pen(Pen{Brush=#33000000 MiterLimit=4}))"},
        {"stroke opacity alone", "<path d='M0 0' fill='none' stroke='#000000' stroke-opacity='0.2'/>", 1,
         "GeometryDrawing{Geometry=F1 M0,0}(GeometryDrawing.Pen(Pen{Brush=#33000000 MiterLimit=4}))"},
        {"named colour keeps its name", "<path d='M0 0' fill='red'/>", 1, "GeometryDrawing{Geometry=F1 M0,0 Brush=red}"},
        {"named colour with opacity becomes hex", "<path d='M0 0' fill='red' opacity='0.5'/>", 1,
         "GeometryDrawing{Geometry=F1 M0,0 Brush=#7FFF0000}"},
        {"none paints nothing", "<path d='M0 0' fill='none' stroke='none'/>", 1, "GeometryDrawing{Geometry=F1 M0,0}"},
        {"pen settings", "<path d='M0 0' fill='none' stroke='#123456' stroke-width='20' stroke-linecap='square' "
         "stroke-miterlimit='4' stroke-linejoin='round'/>", 0.1,
         "GeometryDrawing{Geometry=F1 M0,0}(GeometryDrawing.Pen(Pen{Brush=#123456 Thickness=2 StartLineCap=Square "
         "EndLineCap=Square MiterLimit=4 LineJoin=Round}))"},
        {"dashes in pen widths, ending as the line", "<path d='M0 0' fill='none' stroke='red' stroke-width='2' "
         "stroke-dasharray='4,2' stroke-dashoffset='2'/>", 1,
         "GeometryDrawing{Geometry=F1 M0,0}(GeometryDrawing.Pen(Pen{Brush=red Thickness=2 MiterLimit=4 DashCap=Flat}"
         "(Pen.DashStyle(DashStyle{Dashes=2 1 Offset=1}))))"},
        {"line without x1", "<line y1='10' x2='20' y2='30'/>", 0.1,
         "GeometryDrawing{Brush=#000000}(GeometryDrawing.Geometry(GeometryGroup(LineGeometry{StartPoint=0,1 "
         "EndPoint=2,3})))"},
        {"polygon", "<polygon points='10,10 20,10 20,20'/>", 1,
         "GeometryDrawing{Brush=#000000}(GeometryDrawing.Geometry(GeometryGroup(PathGeometry(PathGeometry.Figures("
         "PathFigure{StartPoint=10,10 IsClosed=True}(PathFigure.Segments(PolyLineSegment{Points=20,10 20,20})))))))"},
        {"polyline with blank-separated points", "<polyline points='0 0 10 0 10 10' fill='none' stroke='red'/>", 0.1,
         "GeometryDrawing(GeometryDrawing.Geometry(GeometryGroup(PathGeometry(PathGeometry.Figures("
         "PathFigure{StartPoint=0,0}(PathFigure.Segments(PolyLineSegment{Points=1,0 1,1})))))) "
         "GeometryDrawing.Pen(Pen{Brush=red MiterLimit=4}))"},
        {"polygon of one point", "<polygon points='10,10'/>", 1, "GeometryDrawing{Brush=#000000}"},
        {"circle", "<circle cx='10' cy='20' r='5' stroke-width='2'/>", 0.1,
         "GeometryDrawing{Brush=#000000}(GeometryDrawing.Geometry(GeometryGroup(EllipseGeometry{Center=1,2 "
         "RadiusX=0.5 RadiusY=0.5})))"},
        {"ellipse without ry", "<ellipse cx='10' cy='20' rx='5'/>", 1, "GeometryDrawing{Brush=#000000}"},
        {"rect without position", "<rect width='10' height='20'/>", 1,
         "GeometryDrawing{Brush=#000000}(GeometryDrawing.Geometry(GeometryGroup(RectangleGeometry{Rect=0,0,10,20})))"},
        {"rounded rect", "<rect width='10' height='20' rx='3' ry='40'/>", 0.1,
         "GeometryDrawing{Brush=#000000}(GeometryDrawing.Geometry(GeometryGroup(RectangleGeometry{Rect=0,0,1,2 "
         "RadiusX=0.3 RadiusY=1})))"},
        {"currentColor and CSS colours", "<path d='M0 0' fill='rgb(0 0 255 / 50%)' stroke='currentColor'/>", 1,
         "GeometryDrawing{Geometry=F1 M0,0 Brush=#800000FF}(GeometryDrawing.Pen(Pen{Brush=#000000 MiterLimit=4}))"},
        {"shape transform", "<path d='M0 0' transform='matrix(1 0 0 1 5 5)'/>", 1,
         "DrawingGroup{Transform=1,0,0,1,5,5}(GeometryDrawing{Geometry=F1 M0,0 Brush=#000000})"},
        {"shape transform at output scale", "<path d='M0 0' transform='matrix(1 0 0 1 5 5)'/>", 0.1,
         "DrawingGroup{Transform=1,0,0,1,0.5,0.5}(GeometryDrawing{Geometry=F1 M0,0 Brush=#000000})"},
        {"group transform", "<g transform='matrix(1 0 0 1 5 5)'><path d='M0 0'/></g>", 0.1,
         "DrawingGroup{Transform=1,0,0,1,0.5,0.5}(GeometryDrawing{Geometry=F1 M0,0 Brush=#000000})"},
        {"group opacity", "<g opacity='0.4'><path d='M0 0'/></g>", 1,
         "DrawingGroup{Opacity=0.4}(GeometryDrawing{Geometry=F1 M0,0 Brush=#000000})"},
        {"fill and stroke opacity handed down, not the group's", "<g fill-opacity='0.4' stroke-opacity='0.2'>"
         "<path d='M0 0' stroke='red'/></g>", 1,
         "DrawingGroup(GeometryDrawing{Geometry=F1 M0,0 Brush=#66000000}(GeometryDrawing.Pen(Pen{Brush=#33FF0000 MiterLimit=4})))"},
        {"group paint handed down", "<g fill='red' stroke='#00f' stroke-width='3'><g><path d='M0 0'/></g>"
         "<path d='M1 1' fill='#0f0' stroke='none'/></g>", 1,
         "DrawingGroup(DrawingGroup(GeometryDrawing{Geometry=F1 M0,0 Brush=red}(GeometryDrawing.Pen(Pen{Brush=#00f "
         "Thickness=3 MiterLimit=4}))) GeometryDrawing{Geometry=F1 M1,1 Brush=#0f0})"},
        {"unsupported element", "<text>x</text>", 1, "GeometryDrawing{Brush=#000000}"},
        // Mends of this converter.
        {"matrix with comma and blank", "<path d='M0 0' transform='matrix(1, 0, 0, 1, 5, 5)'/>", 1,
         "DrawingGroup{Transform=1,0,0,1,5,5}(GeometryDrawing{Geometry=F1 M0,0 Brush=#000000})"},
        {"translate written as a matrix", "<path d='M0 0' transform='translate(10)'/>", 0.1,
         "DrawingGroup{Transform=1,0,0,1,1,0}(GeometryDrawing{Geometry=F1 M0,0 Brush=#000000})"},
        {"short colour with alpha", "<path d='M0 0' fill='#f80' opacity='0.5'/>", 1,
         "GeometryDrawing{Geometry=F1 M0,0 Brush=#7FFF8800}"},
        {"negative opacity is transparent", "<path d='M0 0' fill='#FF8800' opacity='-1'/>", 1,
         "GeometryDrawing{Geometry=F1 M0,0 Brush=#00FF8800}"},
        {"gradient fill is a brush", "<path d='M0 0' fill='url(#a)'/>", 0.1,
         "GeometryDrawing{Geometry=F1 M0,0}(GeometryDrawing.Brush(LinearGradientBrush{MappingMode=Absolute "
         "StartPoint=0,0 EndPoint=32,0}(GradientStop{Color=#112233 Offset=0})))"},
        {"unknown gradient paints black", "<path d='M0 0' fill='url(#b)'/>", 1,
         "GeometryDrawing{Geometry=F1 M0,0 Brush=#000000}"},
        {"gradient stroke", "<path d='M0 0' fill='none' stroke='url(#a)' stroke-width='10'/>", 0.1,
         "GeometryDrawing{Geometry=F1 M0,0}(GeometryDrawing.Pen(Pen{Thickness=1 MiterLimit=4}(Pen.Brush(LinearGradientBrush{"
         "MappingMode=Absolute StartPoint=0,0 EndPoint=32,0}(GradientStop{Color=#112233 Offset=0})))))"},
    };
    // Dashes are in pen widths, so 4,2 over width 2 is 2 1 and offset 2 is 1, and a pen width of
    // 20 at 0.1 is 2. A shape transform becomes a DrawingGroup whose translation alone is scaled,
    // 5 to 0.5. ry 40 on a rect 20 high becomes 1 at 0.1, no more than half the height. A missing
    // x1 is 0, while one-point polygons, ellipses without ry and text leave only the default black
    // brush.
    for (const Case& c : cases) EXPECT_EQ(Convert(c.svg, c.scale), c.expected) << c.name;
}

}  // namespace
