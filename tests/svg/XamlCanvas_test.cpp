// Converting SVG shapes into the canvas form of XAML.
#include "XamlTestTree.h"
#include "svg/SvgPresentation.h"
#include "svg/XamlCanvas.h"

#include <gtest/gtest.h>

namespace {

// Builds the four gradients each conversion can look up: a linear one, a radial one and a
// user-space copy of each. The ids g1_OV, u_OV and ru_OV are reached by cases that pass the suffix
// _OV with url(#g1), url(#u) or url(#ru), and r by a case with an empty suffix, so the referenced
// id and the suffix are joined before the lookup.
SvgGradientList Gradients() {
    SvgGradientList list;
    auto linear = std::make_unique<SvgGradient>();
    // The cases expect a LinearGradientBrush from this gradient and a RadialGradientBrush from the
    // clone whose kind is set to 2.
    linear->kind = 1;
    linear->id = "g1_OV";
    linear->x1 = 0.25;
    linear->y1 = 0;
    linear->x2 = 0.75;
    linear->y2 = 1;
    // Offset 0 gets red and offset 1 blue: the two GradientStop elements that every expected brush
    // ends with.
    for (double offset : {0.0, 1.0}) {
        auto stop = std::make_unique<SvgGradientStop>();
        stop->colour = offset == 0 ? "#FF0000" : "#0000FF";
        stop->offset = offset;
        linear->stops.push_back(std::move(stop));
    }
    // The clones below are taken from list.front(), so the linear gradient has to be in the list
    // first. The radial one is pushed only later, which keeps front() on the linear gradient for
    // the user-space copy too.
    list.push_back(std::move(linear));
    // The clone keeps the two stops, since the expected radial brush shows both.
    auto radial = list.front()->Clone();
    radial->kind = 2;
    radial->id = "r";
    radial->cx = 0.5;
    radial->cy = 0.25;
    radial->r = 0.4;
    // The flags mark cx, cy and r as given. At scale 1 the expected brush prints them as
    // Center=0.5,0.25, GradientOrigin at the same point and RadiusX=RadiusY=0.4.
    radial->present = SvgGradient::CX | SvgGradient::CY | SvgGradient::R;
    // At scale 1 this appears as MatrixTransform 1 0 0 1 1 2 under RadialGradientBrush.Transform.
    radial->transform = "translate(1, 2)";
    // The same in user space, at the working scale (ten times the output).
    auto user = list.front()->Clone();
    // Keeps y1=0 from the clone and gets y2=0, so it runs level from x 100 to 300. At scale 0.1 a
    // path gets StartPoint=10,0 EndPoint=30,0. A rect placed at 100,50 has its corner subtracted:
    // (100-100)*0.1=0, (0-50)*0.1=-5, (300-100)*0.1=20, giving 0,-5 and 20,-5.
    user->id = "u_OV";
    user->units = "userSpaceOnUse";
    user->x1 = 100;
    user->x2 = 300;
    user->y2 = 0;
    // Cloned from radial before radial is moved into the list, so it carries kind 2, the presence
    // flags and the stops.
    auto userRadial = radial->Clone();
    userRadial->id = "ru_OV";
    userRadial->units = "userSpaceOnUse";
    // For a circle at 200,200 of radius 100 at scale 0.1, the expected brush keeps Center at
    // 200*0.1=20 and moves the shape corner into its transform instead. translate(10, 20) scales
    // to 1,2, and less the corner 10,10 that gives -9 -8.
    userRadial->cx = userRadial->cy = 200;
    userRadial->r = 100;
    userRadial->transform = "translate(10, 20)";
    // The moves come last because radial still had to be owned when it was cloned. The list order
    // is linear, radial, user linear, user radial.
    list.push_back(std::move(radial));
    list.push_back(std::move(user));
    list.push_back(std::move(userRadial));
    return list;
}

// Wraps the fragment in an svg root and converts the root's children into a Canvas element at the
// given scale. It returns their one-line trees. A parse failure is reported along with the
// fragment, and each call builds a fresh gradient list.
std::string Convert(const std::string& content, double scale, const wxString& suffix = "") {
    wxXmlDocument doc;
    EXPECT_TRUE(svgtest::Parse(doc, "<svg>" + content + "</svg>")) << content;
    wxXmlNode canvas(wxXML_ELEMENT_NODE, "Canvas");
    SvgToXamlCanvas(doc.GetRoot(), &canvas, scale, suffix, Gradients());
    return svgtest::Children(&canvas);
}

// One conversion. scale multiplies SVG coordinates and lengths, so 10 becomes 1 at 0.1. suffix is
// joined to referenced gradient ids. An empty expected string means no element is produced.
struct Case {
    const char* name;
    const char* svg;
    double scale;
    const char* suffix;
    const char* expected;
};

TEST(XamlCanvas, ShapesAndPaint) {
    // A circle at 10,10 of radius 5 with stroke width 2 grows by half the stroke, so Left=10-5-1=4
    // and Width=10+2=12, and a stroke with no width counts as width 1. Dashes are in stroke
    // widths: 4 2 1 over width 2 gives 2 1 0.5, written twice because the list is odd, and offset
    // 1 becomes 0.5. Opacities become the alpha byte of their own paint, 0.3 giving 4C and 0.8
    // giving CC, and fill-opacity on a gradient becomes the brush's Opacity.
    const Case cases[] = {
        {"circle box grows by half the stroke", "<circle cx='10' cy='10' r='5' stroke='red' stroke-width='2'/>", 1, "",
         "Ellipse{Canvas.Left=4 Canvas.Top=4 Width=12 Height=12 Stroke=red StrokeThickness=2}"},
        {"circle at output scale", "<circle cx='10' cy='10' r='5' stroke='red' stroke-width='2'/>", 0.1, "",
         "Ellipse{Canvas.Left=0.4 Canvas.Top=0.4 Width=1.2 Height=1.2 Stroke=red StrokeThickness=0.2}"},
        {"box of a stroke of width 1, none for a stroke width without stroke",
         "<circle cx='10' cy='10' r='5' stroke='red'/><g stroke-width='4'><circle cx='10' cy='10' r='5'/></g>", 1, "",
         "Ellipse{Canvas.Left=4.5 Canvas.Top=4.5 Width=11 Height=11 Stroke=red} "
         "Canvas(Ellipse{Canvas.Left=5 Canvas.Top=5 Width=10 Height=10 StrokeThickness=4})"},
        {"circle without r", "<circle cx='10' cy='10'/>", 1, "", ""},
        {"ellipse without ry", "<ellipse cx='1' cy='1' rx='2'/>", 1, "", ""},
        {"ellipse", "<ellipse cx='10' cy='20' rx='4' ry='2' fill='red'/>", 1, "",
         "Ellipse{Canvas.Left=6 Canvas.Top=18 Width=8 Height=4 Fill=red}"},
        {"rect with matrix", "<rect x='0' y='0' width='10' height='20' transform='matrix(1 0 0 1 5 5)'/>", 1, "",
         "Rectangle{Canvas.Left=0 Canvas.Top=0 Width=10 Height=20 RenderTransformOrigin=-0 -0}"
         "(Rectangle.RenderTransform(MatrixTransform{Matrix=1 0 0 1 5 5}))"},
        {"rect origin at output scale", "<rect x='10' y='5' width='20' height='20' transform='matrix(2 0 0 2 10 0)'/>",
         0.1, "",
         "Rectangle{Canvas.Left=1 Canvas.Top=0.5 Width=2 Height=2 RenderTransformOrigin=-0.5 -0.25}"
         "(Rectangle.RenderTransform(MatrixTransform{Matrix=2 0 0 2 1 0}))"},
        {"circle with transform", "<circle cx='5' cy='5' r='5' transform='matrix(1 0 0 1 2 3)'/>", 1, "",
         "Ellipse{Canvas.Left=0 Canvas.Top=0 Width=10 Height=10 RenderTransformOrigin=-0 -0}"
         "(Ellipse.RenderTransform(MatrixTransform{Matrix=1 0 0 1 2 3}))"},
        {"style wins, lower-cased", "<path d='M0 0' fill='blue' style='FILL:#FF0000'/>", 1, "",
         "Path{Data=F1 M0,0 Fill=#ff0000}"},
        {"style value keeps its blank", "<path d='M0 0' style='fill: #fff'/>", 1, "", "Path{Data=F1 M0,0 Fill= #fff}"},
        {"empty declaration ends the style", "<path d='M0 0' stroke='red' style='fill:#fff;;stroke:#000'/>", 1, "",
         "Path{Data=F1 M0,0 Fill=#fff Stroke=red StrokeMiterLimit=4}"},
        {"polygon join defaults to miter", "<polygon points='0,0 10,0 10,10' fill='red'/>", 0.1, "",
         "Polygon{Points=0,0 1,0 1,1 Fill=red StrokeLineJoin=Miter}"},
        {"polyline", "<polyline points='0,0 10,10' stroke='red' stroke-linejoin='round'/>", 1, "",
         "Polyline{Points=0,0 10,10 Stroke=red StrokeLineJoin=Round}"},
        {"caps and joins", "<line x1='0' y1='1' x2='20' y2='1' stroke='red' stroke-linecap='butt' "
         "stroke-linejoin='miter-clip' stroke-miterlimit='4'/>", 1, "",
         "Line{X1=0 Y1=1 X2=20 Y2=1 Stroke=red StrokeStartLineCap=Flat StrokeEndLineCap=Flat StrokeMiterLimit=4 "
         "StrokeLineJoin=Miter}"},
        {"line with missing end", "<line x1='10' y1='10' stroke-linecap='round'/>", 0.1, "",
         "Line{X1=1 Y1=1 StrokeStartLineCap=Round StrokeEndLineCap=Round}"},
        {"opacity on the shape, fill opacity on its fill", "<path d='M0 0' fill='#FF8800' opacity='0.5' fill-opacity='0.3'/>",
         1, "", "Path{Data=F1 M0,0 Fill=#4CFF8800 Opacity=0.5}"},
        {"fill and stroke opacity each on its own paint", "<path d='M0 0' fill='red' stroke='#00f' fill-opacity='0.3' "
         "stroke-opacity='0.8'/>", 1, "", "Path{Data=F1 M0,0 Fill=#4CFF0000 Stroke=#CC0000FF StrokeMiterLimit=4}"},
        {"fill opacity handed down, not the group's opacity", "<g fill-opacity='0.4'><circle cx='1' cy='1' r='1' "
         "fill='red'/><path d='M0 0' fill='url(#g1)'/></g>", 1, "_OV",
         "Canvas(Ellipse{Canvas.Left=0 Canvas.Top=0 Width=2 Height=2 Fill=#66FF0000} Path{Data=F1 M0,0}(Path.Fill("
         "LinearGradientBrush{Opacity=0.4 StartPoint=0.25,0 EndPoint=0.75,1}(GradientStop{Color=#FF0000 Offset=0} "
         "GradientStop{Color=#0000FF Offset=1}))))"},
        {"none paints nothing", "<path d='M0 0' fill='none' stroke='none'/>", 1, "", "Path{Data=F1 M0,0}"},
        {"dashes in stroke widths, an odd list twice, the dash ends as the line",
         "<path d='M0 0' stroke='red' stroke-width='2' stroke-dasharray='4 2 1' stroke-dashoffset='1' "
         "stroke-linecap='round'/>", 0.1, "",
         "Path{Data=F1 M0,0 Stroke=red StrokeThickness=0.2 StrokeStartLineCap=Round StrokeEndLineCap=Round StrokeMiterLimit=4 "
         "StrokeDashArray=2 1 0.5 2 1 0.5 StrokeDashOffset=0.5 StrokeDashCap=Round}"},
        {"dashes handed down; none, negative or zero dashes are solid",
         "<g stroke-dasharray='2'><line x2='1' stroke='red'/><line x2='1' stroke='red' stroke-dasharray='none'/>"
         "<line x2='1' stroke='red' stroke-dasharray='2 -1'/><line x2='1' stroke='red' stroke-dasharray='0 0'/></g>", 1, "",
         "Canvas(Line{X2=1 Stroke=red StrokeDashArray=2 2} Line{X2=1 Stroke=red} Line{X2=1 Stroke=red} "
         "Line{X2=1 Stroke=red})"},
        {"overlay gradient", "<path d='M0 0L10 0' fill='url(#g1)'/>", 0.1, "_OV",
         "Path{Data=F1 M0,0L1,0}(Path.Fill(LinearGradientBrush{StartPoint=0.25,0 EndPoint=0.75,1}"
         "(GradientStop{Color=#FF0000 Offset=0} GradientStop{Color=#0000FF Offset=1})))"},
        // Gradients in user space: absolute points at the output scale, from the corner a shape
        // is placed at.
        {"overlay gradient in user space", "<path d='M100 0L300 0' fill='url(#u)'/>"
         "<rect x='100' y='50' width='200' height='100' fill='url(#u)'/>", 0.1, "_OV",
         "Path{Data=F1 M10,0L30,0}(Path.Fill(LinearGradientBrush{MappingMode=Absolute StartPoint=10,0 EndPoint=30,0}"
         "(GradientStop{Color=#FF0000 Offset=0} GradientStop{Color=#0000FF Offset=1}))) "
         "Rectangle{Canvas.Left=10 Canvas.Top=5 Width=20 Height=10}(Rectangle.Fill(LinearGradientBrush{MappingMode=Absolute "
         "StartPoint=0,-5 EndPoint=20,-5}(GradientStop{Color=#FF0000 Offset=0} GradientStop{Color=#0000FF Offset=1})))"},
        {"radial gradient in user space with a transform", "<circle cx='200' cy='200' r='100' fill='url(#ru)'/>", 0.1,
         "_OV",
         "Ellipse{Canvas.Left=10 Canvas.Top=10 Width=20 Height=20}(Ellipse.Fill(RadialGradientBrush{MappingMode=Absolute "
         "Center=20,20 GradientOrigin=20,20 RadiusX=10 RadiusY=10}(RadialGradientBrush.Transform(MatrixTransform{"
         "Matrix=1 0 0 1 -9 -8}) GradientStop{Color=#FF0000 Offset=0} GradientStop{Color=#0000FF Offset=1})))"},
        {"unknown gradient leaves an empty fill", "<path d='M0 0' fill='url(#nothere)'/>", 1, "",
         "Path{Data=F1 M0,0}(Path.Fill)"},
        {"nested groups in order", "<path d='M1 1'/><g><circle cx='1' cy='1' r='1'/><g><path d='M2 2'/></g></g>"
         "<path d='M3 3'/>", 1, "",
         "Path{Data=F1 M1,1} Canvas(Ellipse{Canvas.Left=0 Canvas.Top=0 Width=2 Height=2} Canvas(Path{Data=F1 M2,2})) "
         "Path{Data=F1 M3,3}"},
        {"text and defs are skipped", "<text>a</text><defs><path d='M0 0'/></defs><!-- c -->", 1, "", ""},
        // Mends of this converter.
        {"radial gradient brush", "<rect width='10' height='10' fill='url(#r)'/>", 1, "",
         "Rectangle{Width=10 Height=10}(Rectangle.Fill(RadialGradientBrush{Center=0.5,0.25 GradientOrigin=0.5,0.25 "
         "RadiusX=0.4 RadiusY=0.4}(RadialGradientBrush.Transform(MatrixTransform{Matrix=1 0 0 1 1 2}) "
         "GradientStop{Color=#FF0000 Offset=0} GradientStop{Color=#0000FF Offset=1})))"},
        {"zero-size rect origin", "<rect x='5' y='5' width='0' transform='matrix(1 0 0 1 1 1)'/>", 1, "",
         "Rectangle{Canvas.Left=5 Canvas.Top=5 Width=0 RenderTransformOrigin=-0 -0}"
         "(Rectangle.RenderTransform(MatrixTransform{Matrix=1 0 0 1 1 1}))"},
        {"path transform list with commas", "<path d='M0 0' transform='translate(10,20) scale(2)'/>", 0.1, "",
         "Path{Data=F1 M0,0}(Path.RenderTransform(MatrixTransform{Matrix=2 0 0 2 1 2}))"},
        {"rect matrix with commas", "<rect width='4' height='4' transform='matrix(1,0,0,1,5,5)'/>", 1, "",
         "Rectangle{Width=4 Height=4 RenderTransformOrigin=-0 -0}"
         "(Rectangle.RenderTransform(MatrixTransform{Matrix=1 0 0 1 5 5}))"},
        {"unreadable transform is the identity", "<line x2='1' transform='rotat(3)'/>", 1, "",
         "Line{X2=1}(Line.RenderTransform(MatrixTransform{Matrix=1 0 0 1 0 0}))"},
        {"group keeps opacity, hands paint down", "<g fill='red' stroke='blue' opacity='0.5' transform='translate(10 0)'>"
         "<path d='M0 0'/></g>", 0.1, "",
         "Canvas{Opacity=0.5}(Canvas.RenderTransform(MatrixTransform{Matrix=1 0 0 1 1 0}) Path{Data=F1 M0,0 Fill=red Stroke=blue StrokeMiterLimit=4})"},
        {"inherited paint, own paint wins, nested groups",
         "<g fill='red' stroke='blue' stroke-width='2' stroke-linecap='round' fill-rule='evenodd'><g fill='none'>"
         "<path d='M0 0'/></g><circle cx='3' cy='3' r='2' fill='#0f0'/><path d='M1 1' fill='url(#g1)'/></g>", 1, "_OV",
         "Canvas(Canvas(Path{Data=M0,0 Stroke=blue StrokeThickness=2 StrokeStartLineCap=Round StrokeEndLineCap=Round StrokeMiterLimit=4}) "
         "Ellipse{Canvas.Left=0 Canvas.Top=0 Width=6 Height=6 Fill=#0f0 Stroke=blue StrokeThickness=2 "
         "StrokeStartLineCap=Round StrokeEndLineCap=Round} Path{Data=M1,1 Stroke=blue StrokeThickness=2 StrokeStartLineCap=Round "
         "StrokeEndLineCap=Round StrokeMiterLimit=4}(Path.Fill(LinearGradientBrush{StartPoint=0.25,0 EndPoint=0.75,1}"
         "(GradientStop{Color=#FF0000 Offset=0} GradientStop{Color=#0000FF Offset=1}))))"},
        {"stroke gradient", "<line x2='1' stroke='url(#g1)' stroke-width='2'/>", 1, "_OV",
         "Line{X2=1 StrokeThickness=2}(Line.Stroke(LinearGradientBrush{StartPoint=0.25,0 EndPoint=0.75,1}"
         "(GradientStop{Color=#FF0000 Offset=0} GradientStop{Color=#0000FF Offset=1})))"},
        {"rounded rect", "<rect width='10' height='20' rx='8' fill='red'/><rect width='4' height='4' ry='1'/>", 0.5, "",
         "Rectangle{Width=5 Height=10 RadiusX=2.5 RadiusY=4 Fill=red} Rectangle{Width=2 Height=2 RadiusX=0.5 RadiusY=0.5}"},
        {"even-odd path and stroked rect box", "<path d='M0 0' fill-rule='evenodd'/><rect x='1' y='2' width='10' "
         "height='20' rx='1' stroke='red' stroke-width='2'/><rect width='4' height='4' stroke='red'/>", 1, "",
         "Path{Data=M0,0} Rectangle{Canvas.Left=0 Canvas.Top=1 Width=12 Height=22 RadiusX=1 RadiusY=1 Stroke=red "
         "StrokeThickness=2} Rectangle{Canvas.Left=-0.5 Canvas.Top=-0.5 Width=5 Height=5 Stroke=red}"},
        {"colours WPF cannot read become hex", "<path d='M0 0' fill='rgb(255 0 0 / 50%)' stroke='currentColor'/>"
         "<path d='M0 0' fill='hsl(120,100%,25%)' stroke='DarkGrey'/><path d='M0 0' fill='#f008' stroke='Red'/>",
         1, "",
         "Path{Data=F1 M0,0 Fill=#80FF0000 Stroke=#000000 StrokeMiterLimit=4} Path{Data=F1 M0,0 Fill=#008000 Stroke=#A9A9A9 StrokeMiterLimit=4} "
         "Path{Data=F1 M0,0 Fill=#88FF0000 Stroke=Red StrokeMiterLimit=4}"},
    };
    // RenderTransformOrigin is minus the corner over the size: -10/20 and -5/20 for a rect at 10,5
    // of 20 by 20, while a zero width gives -0. translate(10,20) scale(2) at 0.1 folds into 2 0 0
    // 2 1 2, with only the translation scaled. rx 8 on a 10 by 20 rect at 0.5 gives RadiusX 2.5
    // and RadiusY 4. Each case name appears in its failure message.
    for (const Case& c : cases) EXPECT_EQ(Convert(c.svg, c.scale, c.suffix), c.expected) << c.name;
}

// XamlColour passes on forms WPF reads, including an unknown word, and writes the rest as hex.
// transparent becomes #00000000 and rgba puts its alpha in front. #11223344 has its last byte
// moved to the front as #44112233.
TEST(XamlCanvas, ColoursWpfReads) {
    const struct {
        const char* svg;
        const char* xaml;
    } cases[] = {
        {"#abc", "#abc"}, {"#A0B0C0", "#A0B0C0"}, {"red", "red"}, {"transparent", "#00000000"},
        {"slategrey", "#708090"}, {"rgba(0,0,255,0.25)", "#400000FF"}, {"#11223344", "#44112233"},
        {"currentColor", "#000000"}, {"bogus", "bogus"},
    };
    for (const auto& c : cases) EXPECT_EQ(XamlColour(c.svg), c.xaml) << c.svg;
}

TEST(XamlCanvas, RenderTransformAndKeywords) {
    // The property element is named after its owner, Ellipse.RenderTransform, and the unique_ptr
    // owns the returned node.
    std::unique_ptr<wxXmlNode> t(CreateXamlRenderTransform("Ellipse", "matrix(1 0 0 1 2 3)"));
    EXPECT_EQ(svgtest::Tree(t.get()), "Ellipse.RenderTransform(MatrixTransform{Matrix=1 0 0 1 2 3})");
    // A keyword that matches nothing gives Flat, which is also what butt gives in the shape cases.
    EXPECT_EQ(XamlLineCap("square"), "Square");
    EXPECT_EQ(XamlLineCap("Round"), "Flat");  // keywords arrive lower-cased from the style reader
    EXPECT_EQ(XamlLineJoin("bevel"), "Bevel");
}

// Calls AppendXamlGradientBrush directly, with no shape. At scale 0.1, x1=10 and x2=300 give 1 and
// 30, and the y2 of 1 kept from g1 gives 0.1, with no corner subtracted. The unknown id appends
// nothing, so only one brush is found under the holder.
TEST(XamlCanvas, AbsoluteBrushForUserSpaceGradients) {
    SvgGradientList list = Gradients();
    list[0]->units = "userSpaceOnUse";
    list[0]->id = "u";
    list[0]->x1 = 10;
    list[0]->x2 = 300;
    // Only a parent for the brushes; its own name never shows, because Children prints just the
    // element children.
    wxXmlNode holder(wxXML_ELEMENT_NODE, "Holder");
    AppendXamlGradientBrush(&holder, list, "u", 0.1);
    AppendXamlGradientBrush(&holder, list, "missing", 0.1);
    EXPECT_EQ(svgtest::Children(&holder),
              "LinearGradientBrush{MappingMode=Absolute StartPoint=1,0 EndPoint=30,0.1}"
              "(GradientStop{Color=#FF0000 Offset=0} GradientStop{Color=#0000FF Offset=1})");
}

}  // namespace
