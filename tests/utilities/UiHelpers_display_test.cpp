// Bitmaps, bundles, menus, captions and the theme variants, checked on pixels.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/rawbmp.h>
#include <wx/settings.h>

#include "TestSupport.h"
#include "utilities/Bitmaps.h"
#include "utilities/Fonts.h"
#include "utilities/Menus.h"
#include "utilities/Theme.h"

namespace {

// Fills every pixel with one colour and sets one alpha byte per pixel, w × h bytes in all.
wxImage SolidImage(int w, int h, wxColour c, int alpha) {
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), c.Red(), c.Green(), c.Blue());
    image.InitAlpha();
    memset(image.GetAlpha(), alpha, size_t(w) * h);
    return image;
}

// Returns colour only, so comparisons made with it ignore alpha.
wxColour Pixel(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

}  // namespace

TEST(BitmapBundles, FourScales) {
    const wxBitmapBundle bundle = MakeBitmapBundle(MakeColourBitmap(*wxRED, 30, 14), 30, 14);
    ASSERT_TRUE(bundle.IsOk());
    // The four sizes are the base at 1, 1.25, 1.5 and 2 times. At 1.25, 30 × 14 gives 37.5 × 17.5,
    // which is expected as 38 × 18.
    for (wxSize size : {wxSize(30, 14), wxSize(38, 18), wxSize(45, 21), wxSize(60, 28)}) {
        const wxBitmap bitmap = bundle.GetBitmap(size);
        EXPECT_EQ(bitmap.GetSize(), size);
        EXPECT_EQ(Pixel(bitmap.ConvertToImage(), size.x / 2, size.y / 2), *wxRED);
    }
    EXPECT_EQ(bundle.GetDefaultSize(), wxSize(30, 14));
    // A null source bitmap yields a bundle that is not valid.
    EXPECT_FALSE(MakeBitmapBundle(wxNullBitmap, 30, 14).IsOk());
}

TEST(GridBitmap, LinesAtEveryCell) {
    for (bool dark : {false, true}) {
        const wxImage image = MakeGridBitmap(4, 8, dark).ConvertToImage();
        // Four cells of 8 px plus the closing line give 4 × 8 + 1 = 33 px, with lines on columns
        // and rows 0, 8, 16, 24 and 32.
        ASSERT_EQ(image.GetSize(), wxSize(33, 33));
        const wxColour line = dark ? wxColour(112, 112, 112) : wxColour(220, 220, 220);
        const wxColour fill = dark ? wxColour(48, 48, 48) : wxColour(252, 251, 250);
        for (int y = 0; y < 33; ++y)
            for (int x = 0; x < 33; ++x) {
                const bool onLine = x % 8 == 0 || y % 8 == 0;
                ASSERT_EQ(Pixel(image, x, y), onLine ? line : fill) << x << "," << y << " dark " << dark;
            }
    }
}

TEST(RenderedSvg, UnpremultipliedPixels) {
    // Two rows with a padded stride: premultiplied (64, 64, 64) at alpha 128, opaque, transparent,
    // and a colour with a channel rounding up.
    const uint8_t data[] = {64, 64, 64, 128, 10, 20, 30, 255, 9, 9, 9, 0, 0, 0, 0, 0,
                            100, 0, 50, 200, 1, 2, 3, 1, 0, 0, 0, 0, 7, 7, 7, 7};
    // The image is 3 wide and 2 high with a 16-byte stride, of which each row uses 12 bytes. The
    // bytes run blue, green, red, alpha: (10, 20, 30, 255) comes back as the colour (30, 20, 10).
    RenderedSvgPixels pixels{3, 2, 16, data};
    const wxImage image = BitmapFromRenderedSvg(pixels).ConvertToImage();
    ASSERT_TRUE(image.HasAlpha());
    // Unpremultiplied, 64 at alpha 128 becomes 128.
    EXPECT_EQ(Pixel(image, 0, 0), wxColour(128, 128, 128));
    EXPECT_EQ(image.GetAlpha(0, 0), 128);
    EXPECT_EQ(Pixel(image, 1, 0), wxColour(30, 20, 10));
    EXPECT_EQ(image.GetAlpha(2, 0), 0);
    EXPECT_EQ(Pixel(image, 0, 1), wxColour(64, 0, 127));  // (c x (65280 / 200) + 128) >> 8
    EXPECT_EQ(image.GetAlpha(0, 1), 200);
    EXPECT_EQ(Pixel(image, 1, 1), wxColour(255, 255, 255));  // 3 x 65280 at alpha 1 is capped
    // An empty description or null data gives a bitmap that is not valid.
    EXPECT_FALSE(BitmapFromRenderedSvg({}).IsOk());
    EXPECT_FALSE(BitmapFromRenderedSvg({3, 2, 16, nullptr}).IsOk());
}

TEST(RenderedSvg, MatchesTheReferenceRenderer) {
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24' viewBox='0 0 24 24'>"
                            "<rect x='2' y='2' width='20' height='10' fill='#C03020' fill-opacity='0.5'/>"
                            "<circle cx='12' cy='17' r='6' fill='#2060A0'/></svg>";
    // The 24-unit view box is drawn at 48 px, twice its size. The rectangle then covers pixels 4
    // to 44 across and 4 to 24 down, and the circle is centred at (24, 34).
    const wxImage image = RenderSvgBitmap(svg, 48, 48).ConvertToImage();
    ASSERT_TRUE(image.IsOk());
    ASSERT_EQ(image.GetSize(), wxSize(48, 48));
    EXPECT_EQ(image.GetAlpha(1, 1), 0);
    // Pixel (20, 10) lies inside the half-opaque rectangle and outside the circle, hence an alpha
    // near 128.
    EXPECT_NEAR(image.GetAlpha(20, 10), 128, 1);
    EXPECT_NEAR(image.GetRed(20, 10), 0xC0, 2);
    EXPECT_EQ(Pixel(image, 24, 34), wxColour(0x20, 0x60, 0xA0));
    EXPECT_FALSE(RenderSvgBitmap("not svg", 10, 10).IsOk());

    // The comparison with rsvg-convert is skipped when UseProgram reports false.
    if (!testsupport::UseProgram("rsvg-convert")) return;
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "a.svg", svg);
    auto r = testsupport::Run({"rsvg-convert", "-w", "48", "-h", "48", "-o", (dir / "a.png").string(),
                               (dir / "a.svg").string()});
    ASSERT_EQ(r.status, 0) << r.output;
    wxImage reference((dir / "a.png").string(), wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(reference.IsOk() && reference.HasAlpha());
    // worst holds the largest channel difference. Alpha always counts, but colour counts only
    // where the reference alpha is 16 or more.
    int worst = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const int a = reference.GetAlpha(x, y);
            worst = std::max(worst, std::abs(a - image.GetAlpha(x, y)));
            if (a < 16) continue;  // colour of nearly transparent pixels is not meaningful
            worst = std::max({worst, std::abs(reference.GetRed(x, y) - image.GetRed(x, y)),
                              std::abs(reference.GetGreen(x, y) - image.GetGreen(x, y)),
                              std::abs(reference.GetBlue(x, y) - image.GetBlue(x, y))});
        }
    EXPECT_LE(worst, 2);
}

TEST(ThemeVariants, DarkAndDisabled) {
    // Colours computed step by step from the conversion's definition.
    const struct {
        wxColour in, out;
    } cases[] = {{wxColour(0, 0, 0), wxColour(255, 255, 255)},
                 {wxColour(255, 255, 255), wxColour(40, 40, 40)},
                 {wxColour(200, 30, 60), wxColour(255, 107, 147)},
                 {wxColour(128, 128, 128), wxColour(180, 180, 180)},
                 {wxColour(10, 200, 90), wxColour(107, 255, 213)}};
    // Each case is a solid 4 × 4 bitmap at alpha 77. The conversion must change the colour only;
    // black becomes white and white becomes (40, 40, 40).
    for (const auto& c : cases) {
        wxBitmap bitmap(SolidImage(4, 4, c.in, 77));
        ConvertBitmapForDarkTheme(bitmap);
        const wxImage image = bitmap.ConvertToImage();
        EXPECT_EQ(Pixel(image, 1, 1), c.out) << c.in.GetAsString(wxC2S_HTML_SYNTAX);
        EXPECT_EQ(image.GetAlpha(1, 1), 77);
    }
    wxBitmap invalid;
    // A bitmap that is not valid is accepted and stays not valid.
    ConvertBitmapForDarkTheme(invalid);
    EXPECT_FALSE(invalid.IsOk());

    wxBitmapBundle bundle = MakeBitmapBundle(wxBitmap(SolidImage(8, 8, *wxBLACK, 255)), 8, 8);
    // The bundle is converted in place, so its default bitmap turns black into white.
    ConvertBundleForDarkTheme(bundle);
    EXPECT_EQ(Pixel(bundle.GetBitmap(wxDefaultSize).ConvertToImage(), 3, 3), *wxWHITE);

    const wxBitmapBundle disabled = MakeDisabledBitmapBundle(wxBitmapBundle(wxBitmap(SolidImage(8, 8, *wxRED, 255))));
    const wxImage grey = disabled.GetBitmap(wxDefaultSize).ConvertToImage();
    // Pure red becomes a grey of about 76 in every channel, and full opacity drops to alpha 77.
    EXPECT_NEAR(grey.GetRed(2, 2), 76, 1);
    EXPECT_EQ(grey.GetRed(2, 2), grey.GetBlue(2, 2));
    EXPECT_EQ(grey.GetAlpha(2, 2), 77);
}

TEST(Menus, ItemsWithBitmapsAndSwatches) {
    wxMenu menu;
    wxMenuItem* plain = AppendMenuItem(&menu, 101, "Plain");
    wxMenuItem* colour = AppendColourMenuItem(&menu, 102, "Red", *wxRED);
    ASSERT_EQ(menu.GetMenuItemCount(), 2u);
    EXPECT_EQ(plain->GetItemLabelText(), "Plain");
    EXPECT_TRUE(plain->GetHelp().empty());
    EXPECT_FALSE(plain->GetBitmap().IsOk());
    // The swatch bundle is asked for 60 × 28, and its centre pixel must be the item's colour.
    const wxBitmap swatch = colour->GetBitmapBundle().GetBitmap(wxSize(60, 28));
    ASSERT_TRUE(swatch.IsOk());
    EXPECT_EQ(swatch.GetSize(), wxSize(60, 28));
    EXPECT_EQ(Pixel(swatch.ConvertToImage(), 30, 14), *wxRED);
    EXPECT_EQ(menu.FindItem(102), colour);
}

TEST(Captions, OneLineTwoLinesAndEllipsis) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "t");
    wxFont font = frame->GetFont();
    // SetUiFontFace changes the font in place, yet the width measured with it must still equal the
    // frame's own text extent.
    SetUiFontFace(font);
    EXPECT_TRUE(font.IsOk());
    EXPECT_GT(GetTextWidth("arrow left", frame, font), 0);
    EXPECT_EQ(GetTextWidth("arrow left", frame, font), frame->GetTextExtent("arrow left").x);
    // Top-level windows are closed with Destroy rather than delete.
    frame->Destroy();

    // Renders onto a white 200 × 60 bitmap with black text. The bitmap is deselected from the DC
    // before conversion, as wxWidgets requires.
    auto draw = [](const std::function<void(wxDC&)>& paint) {
        wxBitmap bitmap(200, 60, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetTextForeground(*wxBLACK);
        paint(dc);
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    };
    // Compares the RGB bytes, three per pixel, and takes both images to be the same size.
    auto same = [](const wxImage& a, const wxImage& b) {
        return memcmp(a.GetData(), b.GetData(), size_t(a.GetWidth()) * a.GetHeight() * 3) == 0;
    };
    // "-" is shown as a blank, centred on one line.
    const wxImage caption = draw([](wxDC& dc) { DrawItemCaption(dc, "arrow-left", wxRect(0, 0, 200, 40)); });
    // The reference draws the text at the top, at x = (200 − width) / 2.
    const wxImage expected = draw([](wxDC& dc) {
        const wxSize s = dc.GetTextExtent("arrow left");
        dc.DrawText("arrow left", (200 - s.x) / 2, 0);
    });
    EXPECT_TRUE(same(caption, expected));

    // A long name in a narrow rectangle: nothing drawn outside it, the clipping is given back, and
    // the second line ends in dots.
    const wxRect narrow(50, 5, 60, 40);
    const wxImage longName = draw([&](wxDC& dc) {
        DrawItemCaption(dc, "a-very-long-icon-name-that-does-not-fit", narrow);
        // This line is drawn after the caption and below the narrow rectangle. It stays black at
        // (10, 55) only if the caption gave the clipping back.
        dc.DrawLine(0, 55, 200, 55);
    });
    int inside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            // Outside row 55, any pixel that is not white, judged by its red channel, must lie in
            // the narrow rectangle.
            if (longName.GetRed(x, y) == 255) continue;
            if (y == 55) continue;
            ASSERT_TRUE(narrow.Contains(x, y)) << x << "," << y;
            ++inside;
        }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(longName.GetRed(10, 55), 0);
    // Three words that fit in 200 px stay on one line, with blanks in place of the hyphens.
    const wxImage twoLines = draw([&](wxDC& dc) { DrawItemCaption(dc, "alpha-bravo-charlie", wxRect(0, 0, 200, 40)); });
    EXPECT_TRUE(same(twoLines, draw([](wxDC& dc) {
        const wxSize s = dc.GetTextExtent("alpha bravo charlie");
        dc.DrawText("alpha bravo charlie", (200 - s.x) / 2, 0);
    })));
}

TEST(UiHelpers, CaptionsBreakAtBlanksAndHyphensAndEndInAnEllipsis) {
    // Every character 10 px wide; the ellipsis too.
    const auto measure = [](const wxString& text) { return int(text.length()) * 10; };
    // The ellipsis character, written as its UTF-8 bytes.
    const wxString dots = wxString::FromUTF8("\xE2\x80\xA6");
    const struct {
        const char* name;
        int width;
        std::vector<wxString> lines;
    } cases[] = {
        {"check", 60, {"check"}},
        {"arrow-down-check", 200, {"arrow down check"}},
        {"arrow-down-check", 110, {"arrow down", "check"}},  // not "arrow down c" / "heck"
        {"arrow-down-check", 60, {"arrow", "down" + dots}},  // second line too wide: cut
        {"mail checked", 70, {"mail", "checked"}},
        {"file-checked-large", 70, {"file", "checke" + dots}},
        {"supercalifragilistic", 80, {"supercal", "ifragil" + dots}},  // one word: no blank to use
        {"a-b", 10, {"a", "b"}},
    };
    // At 10 px per character, 110 px holds 11 characters, so "arrow down" (100) fits and "check"
    // moves to the second line. At 60 px, "down check" (100) is too wide and is cut to "down" plus
    // the dots, 50 px. A word with no blank, as in the 80 px case, breaks after 8 characters, and
    // its second line keeps 7 plus the dots.
    for (const auto& c : cases)
        EXPECT_EQ(SplitItemCaption(c.name, c.width, measure), c.lines) << c.name << " in " << c.width;
}

// Checks only agreement with the appearance wxSystemSettings reports.
TEST(Theme, SystemAppearanceIsRead) {
    // Under the test display the desktop has no dark preference.
    EXPECT_EQ(IsSystemDarkTheme(), wxSystemSettings::GetAppearance().IsDark());
}
