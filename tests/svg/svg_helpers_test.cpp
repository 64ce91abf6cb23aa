// Whole-image helpers: rasterising into a wxImage, copying, moving, scaling and the point view.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <wx/image.h>

#include "SvgTestUtil.h"
#include "TestSupport.h"
#include "svg/SvgImageHelpers.h"
#include "packtool/PackWriter.h"

namespace {

// A 32 by 32 image whose red square fills the top-left 16 by 16 units, so any scale factor shows
// up as where the square's edge falls.
SvgImagePtr Square32() {
    return ParseSvgText("<svg width='32' height='32'><rect x='0' y='0' width='16' height='16' fill='#f00'/></svg>");
}

int Alpha(const wxImage& img, int x, int y) { return img.GetAlpha(x, y); }

// Counts handle coordinates still holding kSvgNoHandle across every shape, subpath and node, so a
// test can check that copying, moving or scaling leaves an absent handle absent instead of
// shifting the marker value.
int CountAbsent(const SvgImage* image) {
    int n = 0;
    for (const SvgShape* s = image->shapes; s; s = s->next)
        for (const SvgSubpath* p = s->paths; p; p = p->next)
            for (const PathNode* node = p->nodes; node; node = node->next)
                n += (node->inX == kSvgNoHandle) + (node->inY == kSvgNoHandle) + (node->outX == kSvgNoHandle) +
                     (node->outY == kSvgNoHandle);
    return n;
}

}  // namespace

TEST(SvgImageHelpers, RasterizeSizes) {
    auto img = Square32();
    wxImage x2 = RasterizeSvgImage(img.get(), 64, 64);
    ASSERT_TRUE(x2.IsOk());
    ASSERT_TRUE(x2.HasAlpha());
    // At 64 px the scale is 2, so the 16-unit square reaches pixel 31 and pixel 32 is the first
    // one outside it.
    EXPECT_EQ(Alpha(x2, 31, 31), 255);
    EXPECT_EQ(Alpha(x2, 32, 32), 0);
    EXPECT_EQ(x2.GetRed(10, 10), 255);
    // A height unlike the width is kept as asked, and pixel (31,31) is still covered.
    wxImage half = RasterizeSvgImage(img.get(), 64, 32);
    ASSERT_EQ(half.GetHeight(), 32);
    EXPECT_EQ(Alpha(half, 31, 31), 255);
    // Zero for both sizes draws at the image's own width and height.
    wxImage natural = RasterizeSvgImage(img.get(), 0, 0);
    EXPECT_EQ(natural.GetWidth(), 32);
    EXPECT_EQ(natural.GetHeight(), 32);
    // A fractional natural width is cut down, not rounded: 31.9 gives 31 pixels.
    img->width = 31.9f;
    EXPECT_EQ(RasterizeSvgImage(img.get(), 0, 0).GetWidth(), 31);
    EXPECT_FALSE(RasterizeSvgImage(nullptr, 10, 10).IsOk());
    // A natural size this large must fail, while the same image drawn at an explicit 16 px
    // succeeds.
    auto absurd = ParseSvgText("<svg width='100000000' height='100000000'><rect width='10' height='10'/></svg>");
    EXPECT_FALSE(RasterizeSvgImage(absurd.get(), 0, 0).IsOk());
    EXPECT_TRUE(RasterizeSvgImage(absurd.get(), 16, 16).IsOk());
}

TEST(SvgImageHelpers, CopyTranslateScale) {
    auto src = ParseSvgText("<svg width='20' height='20'><linearGradient id='g'><stop offset='0'/>"
                            "<stop offset='0.5' stop-color='red'/><stop offset='1' stop-color='blue'/></linearGradient>"
                            "<path fill='url(#g)' stroke='#000' stroke-dasharray='2 0' d='M 2 2 L 12 2 C 14 4 14 8 12 10'/>"
                            "</svg>");
    // The copy must own its gradient and point arrays, so their pointers differ from the source's.
    SvgImagePtr copy(CopySvgImage(src.get()));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->shapes->fill.kind, SvgPaintLinearGradient);
    EXPECT_NE(copy->shapes->fill.gradient, src->shapes->fill.gradient);
    EXPECT_NE(copy->shapes->paths->points, src->shapes->paths->points);
    int absent = CountAbsent(src.get());
    // Freeing the source must leave every part of the copy readable.
    src.reset();  // the copy stands alone
    ASSERT_EQ(copy->shapes->fill.gradient->stopCount, 3);
    EXPECT_EQ(CountAbsent(copy.get()), absent);

    // The nodes are the move to (2,2), the line end (12,2) and the curve end (12,10); the middle
    // node's outgoing handle is the curve's first control point (14,4).
    auto nodes = Nodes(copy->shapes->paths);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[1]->prev, nodes[0]);
    float ax = nodes[1]->x, outX = nodes[1]->outX;
    // Moving shifts anchors and handles alike by (5,5) but leaves the image width at 20.
    ASSERT_TRUE(TranslateSvgImage(copy.get(), 5, 5));
    EXPECT_FLOAT_EQ(nodes[1]->x, ax + 5);
    EXPECT_FLOAT_EQ(nodes[1]->outX, outX + 5);
    EXPECT_EQ(CountAbsent(copy.get()), absent);
    EXPECT_FLOAT_EQ(copy->width, 20);

    float dash = copy->shapes->strokeDashArray[0];
    // Going from 20 to 40 units is a factor of 2, applied to coordinates, the stroke width (which
    // comes out 2) and each dash length.
    ASSERT_TRUE(ScaleSvgImage(copy.get(), 40, 40));
    EXPECT_FLOAT_EQ(nodes[1]->x, (ax + 5) * 2);
    EXPECT_FLOAT_EQ(copy->shapes->strokeWidth, 2);
    EXPECT_FLOAT_EQ(copy->shapes->strokeDashArray[0], dash * 2);
    EXPECT_EQ(CountAbsent(copy.get()), absent);
    EXPECT_FLOAT_EQ(copy->width, 40);

    // A null image can't be moved, an image of zero width can't be scaled and keeps width 0, and
    // copying null gives null.
    EXPECT_FALSE(TranslateSvgImage(nullptr, 1, 1));
    auto flat = ParseSvgText("<svg/>");
    EXPECT_FALSE(ScaleSvgImage(flat.get(), 10, 10));
    EXPECT_FLOAT_EQ(flat->width, 0);
    EXPECT_EQ(CopySvgImage(nullptr), nullptr);
}

TEST(SvgImageHelpers, PointMarkersOfALine) {
    // Builds a fresh two-node line each time and returns it marked; the name refers to the shape
    // counts the callers check.
    auto count = [](bool anchors, bool handles) {
        auto img = ParseSvgText("<svg width='40' height='40'><path d='M 0 0 L 30 0'/></svg>");
        AddPointMarkers(img.get(), wxColour(255, 0, 255), SvgPaintColour, anchors, handles);
        return img;
    };
    auto full = count(true, true);
    // Markers go in front: square(0,0), dot(10,0), line, square(30,0), dot(20,0), line; outline last.
    ASSERT_EQ(CountShapes(full.get()), 7);
    const SvgShape* s = full->shapes;
    std::vector<const SvgShape*> shapes;
    for (; s; s = s->next) shapes.push_back(s);
    const SvgShape* outline = shapes.back();
    EXPECT_EQ(outline->fill.kind, SvgPaintNone);
    EXPECT_EQ(outline->stroke.kind, SvgPaintColour);
    EXPECT_EQ(outline->stroke.colour, 0xFFFF00FFu);
    EXPECT_FLOAT_EQ(outline->strokeWidth, 1.5f);
    // Newest first: the last node's outgoing-less handle set came last.
    const SvgShape* line = shapes[0];
    EXPECT_EQ(line->stroke.kind, SvgPaintColour);
    EXPECT_EQ(line->paths->pointCount, 4);
    EXPECT_FLOAT_EQ(line->paths->points[0], 30);
    EXPECT_NEAR(line->paths->points[6], 20, 1e-5);
    const SvgShape* dot = shapes[1];
    // A dot's left bound of 17.5 around x = 20 means a radius of 2.5.
    EXPECT_EQ(dot->paths->pointCount, 13);
    EXPECT_NEAR(dot->bounds[0], 17.5, 1e-5);
    const SvgShape* square = shapes[2];
    // A square's left bound of 26.5 around x = 30 means a half side of 3.5; it carries points but
    // no nodes.
    EXPECT_EQ(square->paths->pointCount, 10);
    EXPECT_FLOAT_EQ(square->bounds[0], 26.5f);
    EXPECT_EQ(square->fill.colour, 0xFFFF00FFu);
    EXPECT_EQ(square->paths->nodes, nullptr);
    EXPECT_NEAR(shapes[4]->bounds[0] + 2.5f, 10, 1e-5);  // the first node's outgoing handle dot

    // Anchors alone give the two squares plus the outline; handles without anchors add nothing to
    // the outline.
    EXPECT_EQ(CountShapes(count(true, false).get()), 3);
    EXPECT_EQ(CountShapes(count(false, true).get()), 1);

    // Nodes whose handles are both absent get only their squares.
    auto noHandles = ParseSvgText("<svg width='40' height='40'><path d='M 0 0 L 30 0'/></svg>");
    // With all four handle coordinates absent, only the two squares and the outline remain.
    for (PathNode* n = noHandles->shapes->paths->nodes; n; n = n->next)
        n->inX = n->inY = n->outX = n->outY = kSvgNoHandle;
    AddPointMarkers(noHandles.get(), *wxRED, SvgPaintColour, true, true);
    EXPECT_EQ(CountShapes(noHandles.get()), 3);
    // A marker dot can be added to an image with no shapes, and it becomes that image's only
    // shape.
    SvgImagePtr lone(NewSvgImage());
    lone->width = lone->height = 10;
    EXPECT_NE(AddMarkerDot(lone.get(), 5, 5, 2, 0xFF0000FF), nullptr);
    EXPECT_EQ(CountShapes(lone.get()), 1);
}

// The point view of a sample icon, written as a PNG and read back with an independent decoder.
TEST(SvgImageHelpers, PointViewPngShowsNodes) {
    // Drawn at 128 px from a 320-unit view box the factor is 0.4: the anchor (40,280) lands on
    // (16,112), (160,40) on (64,16), and the curve's control points (200,40) and (280,120) on
    // (80,16) and (112,48).
    auto icon = ParseSvgText("<svg width='32' height='32' viewBox='0 0 320 320'>"
                             "<path d='M 40 280 L 160 40 C 200 40 280 120 280 280 Z' fill='#3a7'/></svg>");
    SvgImagePtr view(CopySvgImage(icon.get()));
    ASSERT_TRUE(ScaleSvgImage(view.get(), 128, 128));
    ASSERT_TRUE(TranslateSvgImage(view.get(), 0, 0));
    AddPointMarkers(view.get(), wxColour(255, 0, 255), SvgPaintColour, true, true);
    wxImage image = RasterizeSvgImage(view.get(), 128, 128);
    ASSERT_TRUE(image.IsOk());
    // Saving as PNG needs the PNG handler to be registered first.
    wxImage::AddHandler(new wxPNGHandler);
    testsupport::TempDir dir;
    std::string png = (dir / "points.png").string();
    ASSERT_TRUE(image.SaveFile(png, wxBITMAP_TYPE_PNG));
    QUILLORA_SKIP_OR_FAIL_UNLESS(testsupport::HaveProgram("/usr/bin/python3"), "/usr/bin/python3 is not installed");
    // Anchors at (16,112), (64,16), (112,112); handles of the curve at (80,16) and (112,48).
    auto run = testsupport::Run({"/usr/bin/python3", "-c",
                                 "import sys\nfrom PIL import Image\nim=Image.open(sys.argv[1]).convert('RGBA')\n"
                                 "for x,y in [(16,112),(64,16),(112,112),(80,16),(112,48)]:\n"
                                 " r,g,b,a=im.getpixel((x,y)); print(r,g,b,a)\n"
                                 "print(*im.getpixel((72,16)))\nprint(*im.getpixel((64,80)))\n",
                                 png});
    ASSERT_EQ(run.status, 0) << run.output;
    std::istringstream lines(run.output);
    // Each anchor square and handle dot must be opaque magenta at its centre.
    for (int i = 0; i < 5; ++i) {
        int r, g, b, a;
        lines >> r >> g >> b >> a;
        EXPECT_EQ(r, 255) << "marker " << i;
        EXPECT_EQ(g, 0) << "marker " << i;
        EXPECT_EQ(b, 255) << "marker " << i;
        EXPECT_EQ(a, 255) << "marker " << i;
    }
    int r, g, b, a;
    // (72,16) lies halfway between the anchor (64,16) and its handle (80,16); an antialiased
    // one-pixel line may be partly transparent, so only alpha 100 or more is required.
    lines >> r >> g >> b >> a;  // on the one-pixel line from an anchor to its handle
    EXPECT_EQ(r, 255);
    EXPECT_EQ(b, 255);
    EXPECT_GE(a, 100);
    // (64,80) lies inside the filled shape, yet it must be fully transparent.
    lines >> r >> g >> b >> a;
    EXPECT_EQ(a, 0);  // fills are removed in the point view
}

TEST(SvgImageHelpers, LoadSvgImage) {
    testsupport::TempDir dir;
    // A directory and a missing file both load as null.
    EXPECT_EQ(LoadSvgImage(wxString(dir.path().string())), nullptr);
    EXPECT_EQ(LoadSvgImage(wxString((dir / "missing.svg").string())), nullptr);
    ASSERT_TRUE(testsupport::WriteFile(dir / "a.svg", "<svg width='24' height='24'><rect width='5' height='5'/></svg>"));
    SvgImagePtr img(LoadSvgImage(wxString((dir / "a.svg").string())));
    ASSERT_NE(img, nullptr);
    EXPECT_FLOAT_EQ(img->width, 24);
    EXPECT_EQ(CountShapes(img.get()), 1);

    // A vector icon file at the working scale: the same drawing, coordinates as in the file.
    ASSERT_TRUE(packtool::WriteVmviFile(dir / "b.vmvi", "<svg xmlns='http://www.w3.org/2000/svg' width='320' height='320' "
                                              "viewBox='0 0 320 320'><path d='M10 10 L300 10 L300 300 Z'/></svg>"));
    SvgImagePtr vmvi(LoadSvgImage(wxString((dir / "b.vmvi").string())));
    ASSERT_NE(vmvi, nullptr);
    // The working-scale file keeps its 320-unit width and coordinates, so the path's right edge is
    // at 300.
    EXPECT_FLOAT_EQ(vmvi->width, 320);
    ASSERT_EQ(CountShapes(vmvi.get()), 1);
    EXPECT_FLOAT_EQ(vmvi->shapes->bounds[2], 300);
    // A path with no fill attribute still loads with a colour fill.
    EXPECT_EQ(vmvi->shapes->fill.kind, SvgPaintColour);
    // A file with the vmvi extension whose content can't be read loads as null.
    ASSERT_TRUE(testsupport::WriteFile(dir / "broken.vmvi", "VMVI but not compressed"));
    EXPECT_EQ(LoadSvgImage(wxString((dir / "broken.vmvi").string())), nullptr);
}
