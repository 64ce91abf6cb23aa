// Raster rendering of icons on small hand-made icon files: render sizes and margins, overlay
// corners, offsets, overlay variants, masks, trimming, raster files, the width of an icon file
// and the image-cache key.
#include "svg/IconRender.h"
#include "svg/ImageCacheKey.h"
#include "utilities/Globals.h"
#include "utilities/Sha256.h"

#include "IconFileFixture.h"
#include "packtool/PackWriter.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Pixel = std::array<int, 4>;

// Reads one pixel as red, green, blue and alpha. An image without an alpha channel reports 255, so
// it compares equal to the opaque constants below.
Pixel At(const wxImage& image, int x, int y) {
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y), image.HasAlpha() ? image.GetAlpha(x, y) : 255};
}

// Builds a square SVG document whose width, height and viewBox all equal size, so one unit is one
// pixel at the document's own size. For 320 this gives a 320-unit icon, which the tests treat as
// 32 nominal pixels of 10 units each.
std::string Svg(int size, const std::string& body) {
    const std::string s = std::to_string(size);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + s + "\" height=\"" + s + "\" viewBox=\"0 0 " + s +
           " " + s + "\">" + body + "</svg>";
}

// kClear is compared whole only where the renderer leaves fully zeroed pixels. Elsewhere tests
// check alpha alone, because the colour under zero alpha may differ, as the mask test's white
// transparent pixel shows.
const Pixel kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kClear{0, 0, 0, 0};

class IconRender : public IconFileFixture {
protected:
    // Writes a w by h PNG into the fixture's directory with one colour and one alpha value, and
    // returns its path. memset fills the alpha plane one byte per pixel, so colour[3] must lie in
    // 0..255.
    wxString Png(const std::string& name, int w, int h, Pixel colour) {
        wxImage image(w, h);
        image.SetRGB(wxRect(0, 0, w, h), colour[0], colour[1], colour[2]);
        image.InitAlpha();
        memset(image.GetAlpha(), colour[3], size_t(w) * h);
        const fs::path path = dir_ / name;
        EXPECT_TRUE(image.SaveFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_PNG));
        return wxString::FromUTF8(path.string());
    }
    /// A red 32-pixel icon (320 units) whose first nominal pixel is green.
    wxString MarkedIcon(const std::string& name = "icon.vmvi") {
        return Vmvi(name, Svg(320, "<rect x='0' y='0' width='320' height='320' fill='#FF0000'/>"
                                   "<rect x='0' y='0' width='10' height='10' fill='#00FF00'/>"));
    }
    /// A blue overlay filling the corner's quarter (units 160..320 for the bottom-right).
    wxString CornerOverlay(int corner) {
        // Corners are numbered 1 top-left, 2 top-right, 3 bottom-left and 4 bottom-right. Corners
        // 2 and 4 start at x 160, and corners 3 and 4 start at y 160. The file is named
        // ov.<corner>.vmvi.
        const int x = (corner == 2 || corner == 4) ? 160 : 0, y = corner >= 3 ? 160 : 0;
        return Vmvi("ov." + std::to_string(corner) + ".vmvi",
                    Svg(320, "<rect x='" + std::to_string(x) + "' y='" + std::to_string(y) +
                                 "' width='160' height='160' fill='#0000FF'/>"));
    }
};

}  // namespace

TEST_F(IconRender, RenderSizeIsWholeMultipleOfNominal) {
    const wxString icon = MarkedIcon();
    IconCompositionSettings settings;
    wxSize size;
    // At 48 the 32-pixel icon is not stretched. The largest whole multiple of 32 that fits is 32,
    // which is reported through size, and the icon is centred with a margin of (48 - 32) / 2 = 8.
    // So pixel 8 is the green first pixel, and pixel 40 lies past the red body (8 + 31 = 39).
    wxImage at48 = RenderIconImage(icon, wxString(), 48, settings, &size);
    ASSERT_TRUE(at48.IsOk());
    EXPECT_EQ(at48.GetSize(), wxSize(48, 48));
    EXPECT_EQ(size, wxSize(32, 32));
    EXPECT_EQ(At(at48, 7, 7), kClear);
    EXPECT_EQ(At(at48, 8, 8), kGreen);
    EXPECT_EQ(At(at48, 9, 9), kRed);
    EXPECT_EQ(At(at48, 39, 39), kRed);
    EXPECT_EQ(At(at48, 40, 40)[3], 0);

    // At 64 the multiple is k = 2, which fills the image with no margin.
    wxImage at64 = RenderIconImage(icon, wxString(), 64, settings, &size);
    EXPECT_EQ(size, wxSize(64, 64));
    EXPECT_EQ(At(at64, 1, 1), kGreen);  // one nominal pixel is 2 pixels
    EXPECT_EQ(At(at64, 2, 2), kRed);
    EXPECT_EQ(At(at64, 63, 63), kRed);

    // An .svg icon 24 wide at 100: drawn at 96 with a 2-pixel margin.
    const wxString svg = Plain("small.svg", Svg(24, "<rect x='0' y='0' width='24' height='24' fill='#0000FF'/>"));
    // Worked: 96 = 4 x 24 is the largest multiple not above 100, and the margin is (100 - 96) / 2
    // = 2. So columns 2..97 are blue, and columns 1 and 98 are transparent.
    wxImage at100 = RenderIconImage(svg, wxString(), 100, settings, &size);
    EXPECT_EQ(size, wxSize(96, 96));
    EXPECT_EQ(At(at100, 1, 50)[3], 0);
    EXPECT_EQ(At(at100, 2, 50), kBlue);
    EXPECT_EQ(At(at100, 97, 97), kBlue);
    EXPECT_EQ(At(at100, 98, 97)[3], 0);

    // Below the nominal size the icon is shrunk to the size; missing files fail.
    EXPECT_EQ(RenderIconImage(icon, wxString(), 16, settings).GetSize(), wxSize(16, 16));
    // Creates only x.txt, then asks for x.vmvi beside it, a path with no file.
    EXPECT_FALSE(RenderIconImage(Plain("x.txt", "").BeforeLast('.') + ".vmvi", wxString(), 32, settings).IsOk());
    // A .vmvi whose content is not SVG gives an invalid image rather than a blank one.
    EXPECT_FALSE(RenderIconImage(Vmvi("bad.vmvi", "not svg"), wxString(), 32, settings).IsOk());
}

TEST_F(IconRender, OverlayCornersAndOffsets) {
    const wxString icon = MarkedIcon();
    // Writes ov.1.vmvi to ov.4.vmvi but no ov.vmvi. The blue quarter found in each pass therefore
    // shows that overlayPosition picks the numbered file from the ov.vmvi name.
    for (int corner = 1; corner <= 4; ++corner) CornerOverlay(corner);
    const wxString overlay = wxString::FromUTF8((dir_ / "ov.vmvi").string());  // the corner is set inside
    for (int corner = 1; corner <= 4; ++corner) {
        SCOPED_TRACE(corner);
        IconCompositionSettings settings;
        settings.overlayPosition = corner;
        // Starting from (-9, -9) proves the renderer writes the offset even when the result is
        // zero.
        wxPoint offset(-9, -9);
        wxImage image = RenderIconImage(icon, overlay, 32, settings, nullptr, &offset);
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(offset, wxPoint(0, 0));  // offset 0: not moved
        // These are the centres of the corner's quarter at 32 pixels: 8 for the near half and 24
        // for the far half. The point mirrored through 31 lies in the opposite quarter, which the
        // overlay leaves red.
        const int cx = (corner == 2 || corner == 4) ? 24 : 8, cy = corner >= 3 ? 24 : 8;
        EXPECT_EQ(At(image, cx, cy), kBlue);
        EXPECT_EQ(At(image, 31 - cx, 31 - cy), kRed);
        // The top-left overlay covers pixel (0, 0), so the green mark is checked only for the
        // other corners.
        if (corner != 1) {
            EXPECT_EQ(At(image, 0, 0), kGreen);
        }
    }
    // Offset 1 at the bottom-right: the icon moves one pixel up and left.
    IconCompositionSettings settings;
    settings.overlayPosition = 4;
    settings.overlayOffset = 1;
    wxPoint offset;
    // Only the icon shifts. Pixel (0, 0) now shows what was at (1, 1), and column 31 and row 31
    // lose their icon pixels. Pixel (31, 31) is still blue because the overlay stays in place.
    wxImage moved = RenderIconImage(icon, overlay, 32, settings, nullptr, &offset);
    EXPECT_EQ(offset, wxPoint(-1, -1));
    EXPECT_EQ(At(moved, 0, 0), kRed);    // the green first pixel is gone
    EXPECT_EQ(At(moved, 31, 0)[3], 0);   // the last column is empty
    EXPECT_EQ(At(moved, 0, 31)[3], 0);
    EXPECT_EQ(At(moved, 31, 31), kBlue);
    // Top-left at 64 (k = 2): two pixels down and right, whatever the offset's size.
    settings.overlayPosition = 1;
    settings.overlayOffset = 3;
    // With k = 2 the shift is k pixels, giving (2, 2), even though overlayOffset is 3. Compare the
    // variant test, where the shift is k x offset.
    wxImage big = RenderIconImage(icon, overlay, 64, settings, nullptr, &offset);
    EXPECT_EQ(offset, wxPoint(2, 2));
    EXPECT_EQ(At(big, 40, 1)[3], 0);
    EXPECT_EQ(At(big, 40, 2), kRed);
    // An .svg icon is never moved.
    const wxString svg = Plain("plain.svg", Svg(32, "<rect x='0' y='0' width='32' height='32' fill='#FF0000'/>"));
    settings.overlayPosition = 4;
    settings.overlayOffset = 1;
    // For an .svg icon the reported offset stays (0, 0) and its top-right pixel stays red,
    // although offset 1 is set at the bottom-right.
    wxImage still = RenderIconImage(svg, overlay, 32, settings, nullptr, &offset);
    EXPECT_EQ(offset, wxPoint(0, 0));
    EXPECT_EQ(At(still, 31, 0), kRed);
}

TEST_F(IconRender, OverlayVariantReplacesIcon) {
    const wxString icon = MarkedIcon("ic.vmvi");
    // The variant sits beside the icon as ic.o.vmvi and is plain green, with no mark pixel.
    const wxString variant = Vmvi("ic.o.vmvi", Svg(320, "<rect x='0' y='0' width='320' height='320' fill='#00FF00'/>"));
    CornerOverlay(2);
    IconCompositionSettings settings;
    settings.overlayPosition = 2;
    settings.overlayOffset = 3;
    wxString used;
    wxPoint offset;
    wxSize size;
    // Worked: at 64, k = 2 and overlayOffset 3 give a shift of 6 rows down for the top-right
    // corner. The blue overlay fills x 32..63, y 0..31, where (50, 10) lies. used receives the
    // variant's path.
    wxImage image = RenderIconImage(icon, wxString::FromUTF8((dir_ / "ov.2.vmvi").string()), 64, settings, &size, &offset, &used);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(used, variant);
    EXPECT_EQ(size, wxSize(64, 64));
    EXPECT_EQ(offset, wxPoint(0, 6));  // down by k x offset = 6, not sideways
    // Row 5 is empty and row 6 is the variant's first green row, which confirms the 6-row shift.
    EXPECT_EQ(At(image, 0, 5)[3], 0);
    EXPECT_EQ(At(image, 0, 6), kGreen);
    EXPECT_EQ(At(image, 10, 63), kGreen);
    EXPECT_EQ(At(image, 50, 10), kBlue);
    // Without an overlay the variant is not used.
    used.clear();
    settings.overlayPosition = 0;
    // With overlayPosition 0 and no overlay path, used stays empty and the marked icon itself is
    // drawn. At k = 2 its 2 x 2 green first pixel covers (0, 0), and (10, 10) is red.
    wxImage plain = RenderIconImage(icon, wxString(), 64, settings, nullptr, nullptr, &used);
    EXPECT_TRUE(used.empty());
    EXPECT_EQ(At(plain, 0, 0), kGreen);
    EXPECT_EQ(At(plain, 10, 10), kRed);
}

TEST_F(IconRender, MaskCutsIconBeforeOverlay) {
    const wxString icon = MarkedIcon();
    const wxString overlay = Vmvi("ov.4.vmvi", Svg(320, "<rect x='240' y='240' width='80' height='80' fill='#0000FF'/>"));
    // The icon stays visible everywhere except the bottom-right quarter.
    Vmvi("ov.4.mask.vmvi", Svg(320, "<path d='M0 0 H320 V160 H160 V320 H0 Z' fill='#000000'/>"));
    IconCompositionSettings settings;
    settings.overlayPosition = 4;
    wxImage image = RenderIconImage(icon, overlay, 32, settings);
    EXPECT_EQ(At(image, 8, 8), kRed);
    // (20, 20) lies in the uncovered quarter but short of the overlay, which starts at unit 240,
    // pixel 24. The masked pixel comes out white with zero alpha.
    EXPECT_EQ(At(image, 20, 20), (Pixel{255, 255, 255, 0}));  // masked: transparent
    EXPECT_EQ(At(image, 28, 28), kBlue);
    EXPECT_EQ(At(image, 20, 8), kRed);

    // A raster mask of another size leaves the icon as it is.
    const wxString pngOverlay = Png("po.png", 32, 32, {0, 0, 255, 0});
    Png("po.mask.png", 10, 10, {0, 0, 0, 0});
    settings.overlayPosition = 0;
    wxImage unmasked = RenderIconImage(icon, pngOverlay, 32, settings);
    EXPECT_EQ(At(unmasked, 20, 20), kRed);
}

TEST_F(IconRender, RenderSvgIconImageSizesAndTrim) {
    // A 160 x 80 unit bar in the middle of a 32-pixel icon.
    const wxString bar = Vmvi("bar.vmvi", Svg(320, "<rect x='80' y='120' width='160' height='80' fill='#FF0000'/>"));
    // A width and height of 0 ask for the document's own size, 320 x 320 for this file.
    wxImage own = RenderSvgIconImage(bar, 0, 0, 1.0, false, false, wxColour(255, 0, 0), nullptr);
    EXPECT_EQ(own.GetSize(), wxSize(320, 320));  // the document's own size
    // Scaled by 16/320 = 0.05, the bar covers x 4..12 and y 6..10, so (8, 8) is red and (0, 8) is
    // transparent.
    wxImage half = RenderSvgIconImage(bar, 16, 16, 1.0, false, false, wxColour(255, 0, 0), nullptr);
    EXPECT_EQ(half.GetSize(), wxSize(16, 16));
    EXPECT_EQ(At(half, 8, 8), kRed);
    EXPECT_EQ(At(half, 0, 8)[3], 0);
    // Trimmed to its visible square first: the bar spans the whole width.
    wxImage trimmed = RenderSvgIconImage(bar, 16, 16, 1.0, true, false, wxColour(255, 0, 0), nullptr);
    EXPECT_EQ(trimmed.GetSize(), wxSize(16, 16));
    EXPECT_EQ(At(trimmed, 0, 8), kRed);
    EXPECT_EQ(At(trimmed, 8, 0)[3], 0);
    // Larger than the document: drawn directly at the size.
    wxImage large = RenderSvgIconImage(bar, 640, 640, 1.0, false, false, wxColour(255, 0, 0), nullptr);
    EXPECT_EQ(At(large, 160, 240), kRed);
    EXPECT_EQ(At(large, 159, 240)[3], 0);
    // A 100000-pixel width gives an invalid image.
    EXPECT_FALSE(RenderSvgIconImage(bar, 100000, 10, 1.0, false, false, wxColour(255, 0, 0), nullptr).IsOk());

    // Colour passes: monochrome blue; the settings' mode wins over the set's own.
    IconCompositionSettings settings;
    // With the sixth argument true, colorizeMode 2 turns the red bar into the passed blue, while
    // mode 5 leaves the red fill as drawn.
    settings.colorizeMode = 2;
    EXPECT_EQ(At(RenderSvgIconImage(bar, 32, 32, 1.0, false, true, wxColour(0, 0, 255), &settings), 16, 16), kBlue);
    settings.colorizeMode = 5;  // no pass
    EXPECT_EQ(At(RenderSvgIconImage(bar, 32, 32, 1.0, false, true, wxColour(0, 0, 255), &settings), 16, 16), kRed);
}

TEST_F(IconRender, ReusedRenderingBuffersLeaveNoTrace) {
    // The thread's rasteriser and pixel buffer serve every rendering: a larger, fully painted
    // rendering in between must not show through a later smaller one.
    const wxString bar = Vmvi("bar.vmvi", Svg(320, "<rect x='80' y='120' width='160' height='80' fill='#FF0000'/>"));
    const wxString full = MarkedIcon();
    // 24 and 64 shrink the 320-unit document and 400 draws it directly, so both paths are checked
    // after the fully red 800-pixel rendering.
    for (int size : {24, 64, 400}) {
        const wxImage before = RenderSvgIconImage(bar, size, size, 1.0, false, false, wxColour(255, 0, 0), nullptr);
        ASSERT_TRUE(before.IsOk());
        ASSERT_TRUE(RenderSvgIconImage(full, 800, 800, 1.0, false, false, wxColour(255, 0, 0), nullptr).IsOk());
        const wxImage after = RenderSvgIconImage(bar, size, size, 1.0, false, false, wxColour(255, 0, 0), nullptr);
        ASSERT_EQ(after.GetSize(), before.GetSize());
        // The count of pixels in one square rendering: the RGB plane holds three bytes per pixel
        // and the alpha plane one.
        const size_t n = size_t(size) * size;
        // Colour and alpha are compared separately because wxImage keeps RGB and alpha in two
        // separate planes.
        EXPECT_EQ(memcmp(before.GetData(), after.GetData(), n * 3), 0) << size;
        EXPECT_EQ(memcmp(before.GetAlpha(), after.GetAlpha(), n), 0) << size;
        // (0, 0) lies outside the bar at every size, so any opacity there could only come from the
        // full rendering in between.
        EXPECT_EQ(At(after, 0, 0)[3], 0) << size;
    }
}

TEST_F(IconRender, RasterFilesAndWidths) {
    const wxString wide = Png("wide.png", 100, 50, {0, 255, 0, 255});
    // The 100 x 50 PNG is scaled to width 40, keeping its 2:1 ratio, which gives 40 x 20.
    EXPECT_EQ(LoadIconImage(wide, 40, 1.0, true, wxColour(255, 0, 0), nullptr).GetSize(), wxSize(40, 20));
    const wxString small = Png("small.png", 20, 10, {0, 255, 0, 255});
    // A raster file narrower than the requested width keeps its own size rather than being
    // enlarged.
    wxImage kept = LoadIconImage(small, 40, 1.0, true, wxColour(255, 0, 0), nullptr);
    EXPECT_EQ(kept.GetSize(), wxSize(20, 10));
    EXPECT_EQ(At(kept, 5, 5), kGreen);  // raster files are never recoloured
    // Content that is not a PNG gives an invalid image.
    EXPECT_FALSE(LoadIconImage(Plain("broken.png", "nope"), 40, 1.0, false, wxColour(255, 0, 0), nullptr).IsOk());

    // The width is the document's width in units: 320 for the .vmvi icon and 24 for the .svg.
    EXPECT_EQ(GetSvgIconWidth(MarkedIcon()), 320);
    EXPECT_EQ(GetSvgIconWidth(Plain("w.svg", Svg(24, ""))), 24);
    // Plain writes the SVG text as is, and a .vmvi file written that way reports 0. A raster file
    // and a missing file also report 0.
    EXPECT_EQ(GetSvgIconWidth(Plain("plain.vmvi", Svg(24, ""))), 0);  // no magic
    EXPECT_EQ(GetSvgIconWidth(wide), 0);
    EXPECT_EQ(GetSvgIconWidth(wxString::FromUTF8((dir_ / "missing.svg").string())), 0);
    // A PNG icon counts as 32 wide: at 40 it is drawn within 32 and centred.
    IconCompositionSettings settings;
    wxSize size;
    // Worked: the 64 x 64 PNG counts as 32 nominal pixels, and 32 is the largest multiple not
    // above 40. The margin is (40 - 32) / 2 = 4, so pixel 3 is empty and pixel 4 is green.
    wxImage png = RenderIconImage(Png("sq.png", 64, 64, {0, 255, 0, 255}), wxString(), 40, settings, &size);
    EXPECT_EQ(size, wxSize(32, 32));
    EXPECT_EQ(png.GetSize(), wxSize(40, 40));
    EXPECT_EQ(At(png, 3, 3)[3], 0);
    EXPECT_EQ(At(png, 4, 4), kGreen);
}

TEST_F(IconRender, RememberedResultsMatchFreshOnesAndFollowFileChanges) {
    const wxString icon = MarkedIcon();
    const wxString overlay = CornerOverlay(4);
    Vmvi("ov.4.mask.vmvi", Svg(320, "<path d='M0 0 H320 V160 H160 V320 H0 Z' fill='#000000'/>"));
    IconCompositionSettings settings;
    settings.overlayPosition = 4;
    // Two images match only if their sizes, RGB planes and alpha planes are all byte-identical.
    auto same = [](const wxImage& a, const wxImage& b) {
        return a.GetSize() == b.GetSize() && memcmp(a.GetData(), b.GetData(), size_t(a.GetWidth()) * a.GetHeight() * 3) == 0 &&
               memcmp(a.GetAlpha(), b.GetAlpha(), size_t(a.GetWidth()) * a.GetHeight()) == 0;
    };
    for (int size : {32, 48, 64}) {
        // Each size starts from an empty store, so fresh is truly drawn and again may come from
        // what was remembered.
        ForgetRememberedRenderings();
        const wxImage fresh = RenderIconImage(icon, overlay, size, settings);
        const wxImage again = RenderIconImage(icon, overlay, size, settings);
        EXPECT_TRUE(same(fresh, again)) << size;
    }
    // CornerOverlay(4) fills pixels 16..31 in both directions, and the mask leaves that quarter to
    // the overlay, so (28, 28) is blue.
    EXPECT_EQ(At(RenderIconImage(icon, overlay, 32, settings), 28, 28), kBlue);
    // A changed overlay, mask or icon is drawn anew.
    Vmvi("ov.4.vmvi", Svg(320, "<rect x='160' y='160' width='160' height='160' fill='#00FF00'/>"));
    // Rewriting ov.4.vmvi in green must show up in the next result. Remembered results therefore
    // follow the overlay file's contents, not only its path.
    EXPECT_EQ(At(RenderIconImage(icon, overlay, 32, settings), 28, 28), kGreen);
    // (12, 12) is in the top-left quarter, which neither the overlay nor the mask change, so it
    // stays red.
    EXPECT_EQ(At(RenderIconImage(icon, overlay, 32, settings), 12, 12), kRed);
    Vmvi("ov.4.mask.vmvi", Svg(320, "<path d='M0 0 H160 V320 H0 Z' fill='#000000'/>"));
    // The new mask keeps only the left half, so (20, 8) in the top-right is now cut to
    // transparent.
    EXPECT_EQ(At(RenderIconImage(icon, overlay, 32, settings), 20, 8)[3], 0);
    // Other settings give other overlays: a dark-mode map turns the green overlay blue.
    settings.darkMode = 1;
    settings.SetDarkModeColors({wxColour(0, 255, 0)}, {wxColour(0, 0, 255)});
    // With darkMode 1, the from/to lists map green to blue, so the green overlay is drawn blue.
    EXPECT_EQ(At(RenderIconImage(icon, overlay, 32, settings), 28, 28), kBlue);
    EXPECT_EQ(GetSvgIconWidth(icon), 320);
    Vmvi("icon.vmvi", Svg(160, ""));
    // GetSvgIconWidth also follows a rewrite of the icon file, from 320 to 160.
    EXPECT_EQ(GetSvgIconWidth(icon), 160);
}

TEST_F(IconRender, CacheKey) {
    const wxString icon = MarkedIcon();
    IconCompositionSettings settings;
    settings.overlayOffset = 1;
    // The key is the requested width and height, the full path, then the low 32 bits of the file's
    // size and its DOS modification time as eight hex digits each, then the settings. Every part
    // is followed by a space.
    const wxString key = BuildImageCacheKey(32, 32, icon, wxString(), settings);
    wxFileName name(icon);
    const wxString prefix = wxString::Format("32 32 %s %08X %08X ", name.GetFullPath(), unsigned(name.GetSize().GetLo()),
                                             unsigned(name.GetModificationTime().GetAsDOS()));
    EXPECT_EQ(key, prefix + "0 255 1 0 0.00 ");

    // Parts for colours, overlay, background and dark mode, in order.
    const wxString overlay = CornerOverlay(2);
    // The arguments, in order, are overlayPosition, colorize, colorizeColor, colorizeOverlay,
    // overlayColor, colorizeMode, opacity, overlayOffset, darkMode, backgroundShow,
    // backgroundColorize, backgroundColor and lineStroke.
    settings = IconCompositionSettings(2, true, wxColour(0x11, 0x22, 0x33), true, wxColour(0xAA, 0xBB, 0xCC), 3, 200, 0, 1,
                                       false, true, wxColour(1, 2, 3), 1.5);
    settings.SetDarkModeColors({wxColour(0, 0, 0)}, {wxColour(255, 255, 255)});
    gCreateTransparentAreasWhenColorizing = true;
    wxFileName ov(overlay);
    // Colours appear as eight hex digits with blue first, so (0x11, 0x22, 0x33) is written
    // 00332211 and (1, 2, 3) is written 00030201. The overlay file adds its own path, size and
    // time, and lineStroke 1.5 is written 1.50.
    EXPECT_EQ(BuildImageCacheKey(16, 24, icon, overlay, settings),
              wxString::Format("16 24 %s %08X %08X 00332211 %s %08X %08X 2 00CCBBAA 3 200 0 1 0 1 00030201 00FFFFFF 1.50 "
                               "D00000000 T1 ",
                               name.GetFullPath(), unsigned(name.GetSize().GetLo()),
                               unsigned(name.GetModificationTime().GetAsDOS()), ov.GetFullPath(),
                               unsigned(ov.GetSize().GetLo()), unsigned(ov.GetModificationTime().GetAsDOS())));

    // Every input of the rendering changes the key.
    auto keyOf = [&] { return BuildImageCacheKey(16, 24, icon, overlay, settings); };
    const wxString before = keyOf();
    settings.darkModeToColors[0] = wxColour(1, 1, 1);
    EXPECT_NE(keyOf(), before);
    const wxString toChanged = keyOf();
    settings.darkModeFromColors[0] = wxColour(9, 9, 9);
    EXPECT_NE(keyOf(), toChanged);
    const wxString fromChanged = keyOf();
    // 1.501 and 1.5 both print as 1.50 at two decimals, yet the key must still change.
    settings.lineStroke = 1.501;
    EXPECT_NE(keyOf(), fromChanged);
    const wxString strokeChanged = keyOf();
    // The global flag enters the key as well. It is set back to true so the following keys keep
    // it.
    gCreateTransparentAreasWhenColorizing = false;
    EXPECT_NE(keyOf(), strokeChanged);
    gCreateTransparentAreasWhenColorizing = true;
    const wxString noMask = keyOf();
    // Writing ov.2.mask.vmvi beside the overlay changes the key without touching the overlay
    // itself, and so does writing the variant icon.o.vmvi below.
    Vmvi("ov.2.mask.vmvi", Svg(320, ""));
    const wxString withMask = keyOf();
    EXPECT_NE(withMask, noMask);
    Vmvi("icon.o.vmvi", Svg(320, ""));
    EXPECT_NE(keyOf(), withMask);

    // The icon's size and modification time.
    settings = IconCompositionSettings();
    const wxString plain = BuildImageCacheKey(32, 32, icon, wxString(), settings);
    wxDateTime old(1, wxDateTime::Jan, 2020, 10, 0, 0);
    // Changing only the modification time changes the key.
    ASSERT_TRUE(name.SetTimes(nullptr, &old, nullptr));
    const wxString touched = BuildImageCacheKey(32, 32, icon, wxString(), settings);
    EXPECT_NE(touched, plain);
    MarkedIcon();  // rewritten: same content, new time
    // The first rewrite gives the icon a new time. This second one writes smaller content, and the
    // time is then set back, so only the file size separates the new key from touched.
    Vmvi("icon.vmvi", Svg(320, "<rect x='0' y='0' width='320' height='320' fill='#FF0000'/>"));
    ASSERT_TRUE(name.SetTimes(nullptr, &old, nullptr));
    EXPECT_NE(BuildImageCacheKey(32, 32, icon, wxString(), settings), touched);  // size differs
    // Dark mode off: the map does not enter the key.
    settings.SetDarkModeColors({wxColour(0, 0, 0)}, {wxColour(255, 255, 255)});
    const wxString off = BuildImageCacheKey(32, 32, icon, wxString(), settings);
    settings.darkModeToColors[0] = wxColour(5, 5, 5);
    EXPECT_EQ(BuildImageCacheKey(32, 32, icon, wxString(), settings), off);
}

TEST_F(IconRender, RenderingsKeepTheirPixels) {
    // Whole renderings (file, clean-up, parse, scan conversion, resampling) of icons that cover
    // overlapping and touching spans, both fill rules, shapes past every border, strokes with
    // dashes, joins and caps, gradients and translucency, fixed by their SHA-256: a faster path
    // must give the very same bytes.
    struct Case {
        const char* name;
        const char* body;
        const char* digest[4];  // at 16, 32, 256 and 1024 pixels
    };
    const Case cases[] = {
        {"rings",
         "<path d='M12 1a11 11 0 1 0 0 22a11 11 0 1 0 0-22zm0 4a7 7 0 1 1 0 14a7 7 0 1 1 0-14z' fill='#1f6feb'/>"
         "<path fill-rule='evenodd' d='M4 4h10v10H4zM8 8h10v10H8z' fill='#d73a49' fill-opacity='0.7'/>"
         "<path d='M2 20L12 3L22 20zM6 18L12 8L18 18z' fill='#2ea043' opacity='0.5'/>",
         {"7ba7f4f151a31dac5ce1e46bbf9abcd8b772b7225cdf2be90d80775fe75ddda7",
          "aa4ece599f18e6ab01ef0d33a264b6de285ab5e37e191973537ad5d7246f5638",
          "5588bc5feea8b4d55f536e99e293e398c82510196d1ca3da7179b026f05b40e7",
          "d0cc894a696cc8d806fb45cad9c2305a9c126a31c379262aeae148a447fdb172"}},
        {"borders",
         "<rect x='-6' y='-3' width='14' height='9' fill='#6f42c1'/>"
         "<circle cx='23' cy='23' r='5' fill='#f66a0a'/>"
         "<path d='M0 12h24v0.3H0zM11.9 0v24h0.2V0z' fill='#000'/>"
         "<rect x='3.3' y='14.7' width='5.4' height='5.4' rx='1.2' fill='#0366d6'/>",
         {"dfd657e6e6633b39eb2852935825073515f5ec6dad547b201d01798aba985151",
          "f48b68693f1abb07a87b6c8cb6aca9814dbd2c4be11ffc9a3d362c3566d9695a",
          "c8453bc4acb8b1ba4c7c2465ebaa6e597d2da99002e6c257ea27dfc05c71571a",
          "1978392068ed5e22bd783b95f71179bbf460e7282f01dd261430db8b895eb2a2"}},
        {"strokes",
         "<path d='M3 6h18M3 12h18M3 18h12' stroke='#24292e' stroke-width='2' stroke-linecap='round' fill='none'/>"
         "<path d='M4 21L12 3L20 21' stroke='#e36209' stroke-width='1.5' stroke-linejoin='miter' fill='none' "
         "stroke-dasharray='3 1.5' stroke-opacity='0.8'/>"
         "<polyline points='2,2 7,9 12,2 17,9 22,2' stroke='#28a745' stroke-width='0.6' fill='none' "
         "stroke-linejoin='round'/>",
         {"d73244be7b8ebca4644d11c304ce87f7ba10954bc46aa77003a5b96e1f088e17",
          "2f3a76cd4efe748bb9bfa1bd2d3015b243869f2bc4171cf858e1b879d8ff9766",
          "93a8393a7e76451b53a6c394be9ca1a681c6941a8f38e511226e70ef4b03d58c",
          "354eb012aa923807313b16a42eb01955ec7190ce5310778b45d9263b15477d19"}},
        {"gradients",
         "<defs><linearGradient id='a' x1='0' y1='0' x2='1' y2='1'><stop offset='0' stop-color='#ff0080'/>"
         "<stop offset='0.5' stop-color='#ffd700' stop-opacity='0.6'/><stop offset='1' stop-color='#00c0ff'/>"
         "</linearGradient><radialGradient id='b' cx='0.5' cy='0.5' r='0.5' spreadMethod='reflect'>"
         "<stop offset='0' stop-color='#fff'/><stop offset='1' stop-color='#000' stop-opacity='0.2'/>"
         "</radialGradient></defs>"
         "<rect x='1' y='1' width='22' height='22' rx='4' fill='url(#a)'/>"
         "<ellipse cx='12' cy='12' rx='8' ry='5' transform='rotate(30 12 12)' fill='url(#b)'/>",
         {"ef0412f8b5e852196e027c36846f3755b418980ac72a1f7f8a4c2e6eaa0f42f7",
          "8482a9eb226509d49e11ff02707ccbe3045dd650a1f8e3c63242bb136cbd7596",
          "26172564fa3176b9720af4afea1c604ccf33d11fd69d842a5dd78529fdd1fd57",
          "8350eb524f377cc796460cf29f8142b0b922922a965511c133b6da44a6af0e0b"}},
        // One colour of channels 0 and 255 (painted as coverage alone), translucent and stroked.
        {"monochrome",
         "<path d='M12 1a11 11 0 1 0 0 22a11 11 0 1 0 0-22zm0 4a7 7 0 1 1 0 14a7 7 0 1 1 0-14z'/>"
         "<rect x='-3' y='15' width='30' height='4' fill-opacity='0.6'/>"
         "<path d='M3 6h18M4 21L12 3L20 21' stroke='#000' stroke-width='1.5' stroke-linecap='round' fill='none' "
         "stroke-opacity='0.5'/>",
         {"2ed0b2192bb1d75b4d08ccef92cd4575473358377a9cd4445fc642321d025025",
          "c010a8dd66330ea34aa288ff9498772ec623a5758fa824035395d7fb0b7d6dee",
          "7044eb90300ef9d3dcee16ca79ec8f5456e600a9405cd4b8ec605ce016989aff",
          "5e7579ec88472d4645b6dd576c593d6ea8feb39c39a04b62ecb81d78ccf8a372"}},
        // One colour with channels between 0 and 255 (painted as coverage alone too), translucent
        // in part.
        {"coloured",
         "<path d='M12 1a11 11 0 1 0 0 22a11 11 0 1 0 0-22zm0 4a7 7 0 1 1 0 14a7 7 0 1 1 0-14z' fill='#336699'/>"
         "<rect x='-3' y='15' width='30' height='4' fill='#336699' fill-opacity='0.6'/>"
         "<path d='M3 6h18M4 21L12 3L20 21' stroke='#336699' stroke-width='1.5' stroke-linecap='round' fill='none' "
         "stroke-opacity='0.5'/>",
         {"e7c3b24fe6e9b1ddba7ae879ecdeebd9261bb1854a3978eb0dd860c9446e16c0",
          "a45e033f343b4bde9e389d37cc765387e0c8bd5939e3c3f23fb3f58448bc4929",
          "aa37e54c7e6cd03fdfd31b3af83c6fcd3b274a94f4759b51edba042a8280b13f",
          "556002d807e70dd2294a7a48ac6bf6e6f2d45a9f288beed32235cc777260c8fa"}},
        {"white",
         "<path fill-rule='evenodd' d='M4 4h10v10H4zM8 8h10v10H8z' fill='#fff'/>"
         "<circle cx='23' cy='23' r='5' fill='white' opacity='0.4'/>"
         "<polyline points='2,2 7,9 12,2 17,9 22,2' stroke='#ffffff' stroke-width='0.6' fill='none'/>",
         {"dcb90bdbbce4fb0b70779f6cae9b5a16fa8e91a252a98e5574b5934a460363f1",
          "e0ca097639fbbc0ba2304a566d8c3540117def532c027a06c5193c60b8a54260",
          "1aebbd9f71e43372718bcf7be2ff5c2084956b352567d3db53bafb5c7e4975c2",
          "30e80f17660d26602bacd3b5bc0cbbb63201ea9a3c84b3b366dfb0f9be3a5a2c"}},
    };
    const int sizes[] = {16, 32, 256, 1024};
    for (const Case& c : cases) {
        // Each case is a 24-unit .svg rendered at 16, 32, 256 and 1024 pixels, untrimmed and with
        // no settings.
        const wxString path = Plain(std::string(c.name) + ".svg", Svg(24, c.body));
        for (int i = 0; i < 4; ++i) {
            const wxImage image =
                RenderSvgIconImage(path, sizes[i], sizes[i], 1.0, false, false, wxColour(0, 0, 0), nullptr);
            ASSERT_TRUE(image.IsOk() && image.HasAlpha()) << c.name << " " << sizes[i];
            const size_t n = size_t(sizes[i]) * sizes[i];
            // The hash covers the RGB plane followed by the alpha plane: w x h x 3 bytes, then w x
            // h bytes.
            std::vector<uint8_t> bytes(image.GetData(), image.GetData() + n * 3);
            bytes.insert(bytes.end(), image.GetAlpha(), image.GetAlpha() + n);
            const Sha256Digest digest = Sha256(bytes.data(), bytes.size());
            std::string hex;
            // Each digest byte becomes two lowercase hex digits, matching the strings in the
            // table.
            for (uint8_t b : digest) hex += wxString::Format("%02x", b).ToStdString();
            EXPECT_EQ(hex, c.digest[i]) << c.name << " at " << sizes[i] << " px";
        }
    }
}
