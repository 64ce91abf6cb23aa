// The UI kit's controls and art on a display: bundles of the art provider per scale and theme,
// pixel probes of the buttons, the switch, the sash, the tab border and the toolbar, the switch's
// event order, the wrappers' re-sent events, the animated strip and the caption fonts.
#include "controls/AnimatedBitmap.h"
#include "controls/ArtProvider.h"
#include "controls/CaptionFonts.h"
#include "controls/DockArt.h"
#include "controls/FlatButtons.h"
#include "controls/InputWrappers.h"
#include "controls/Resources.h"
#include "controls/TabArt.h"
#include "controls/ThemeColours.h"
#include "controls/ToggleButton.h"
#include "controls/ToolbarArt.h"
#include "utilities/Bitmaps.h"
#include "utilities/Globals.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <wx/aui/aui.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/slider.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

/// Runs pending events for a short while.
void Settle(int ms = 150) {
    // The deadline is fixed once, so the loop runs for about ms milliseconds whatever the events
    // cost; the 5 ms sleep keeps it from spinning between yields.
    const wxLongLong end = wxGetLocalTimeMillis() + ms;
    while (wxGetLocalTimeMillis() < end) {
        wxYield();
        wxMilliSleep(5);
    }
}

/// Runs pending events until the condition holds, giving up after a minute (a loaded machine holds
/// the display back for seconds).
template <typename Condition>
bool SettleUntil(Condition condition) {
    const wxLongLong end = wxGetLocalTimeMillis() + 60000;
    while (!condition()) {
        // At the deadline the condition is asked once more, so a condition that became true during
        // the last Settle still reports true.
        if (wxGetLocalTimeMillis() >= end) return condition();
        Settle(20);
    }
    return true;
}

// Only the colour channels are read; alpha is ignored, so comparisons with wxColour see RGB alone.
wxColour Pixel(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

}  // namespace

#include "WxPrinters.h"

namespace {

/// Draws with the function into a bitmap of that size and returns its pixels.
template <class F>
wxImage Paint(wxSize size, F draw) {
    // A 24-bit bitmap has no alpha, and the white clear means every pixel the drawing leaves alone
    // reads (255, 255, 255); the toolbar and tab tests rely on that white.
    wxBitmap bitmap(size, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        draw(dc);
    }
    // The memory DC's scope has ended here, which releases the bitmap from it before it is
    // converted.
    return bitmap.ConvertToImage();
}

bool SameImage(const wxImage& a, const wxImage& b) {
    if (a.GetSize() != b.GetSize()) return false;
    // n counts the RGB bytes: a 24 by 24 image gives 1728, and its alpha plane, compared below, is
    // n / 3 = 576 bytes.
    const size_t n = size_t(a.GetWidth()) * a.GetHeight() * 3;
    if (memcmp(a.GetData(), b.GetData(), n) != 0) return false;
    if (a.HasAlpha() != b.HasAlpha()) return false;
    return !a.HasAlpha() || memcmp(a.GetAlpha(), b.GetAlpha(), n / 3) == 0;
}

/// A shown frame holding the controls under test.
struct Host {
    // The frame sits at the screen origin and is shown, and a short settle lets it appear before
    // controls are probed on screen.
    Host() {
        frame = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(0, 0), wxSize(500, 300));
        frame->Show();
        Settle(50);
    }
    // Destroy is used rather than delete; the controls each test creates are children of the frame
    // and go with it.
    ~Host() { frame->Destroy(); }
    wxFrame* frame;
};

class ThemeGuard {
public:
    // Sets the global mode and applies its colours at once; the destructor puts both back, so a
    // test's theme never leaks into the next. In the native-controls test, mode 2 is the dark
    // program theme and 1 the light one.
    explicit ThemeGuard(int mode) : m_saved(gInterfaceColorMode) {
        gInterfaceColorMode = mode;
        ApplyThemeColours(mode);
    }
    ~ThemeGuard() {
        gInterfaceColorMode = m_saved;
        ApplyThemeColours(m_saved);
    }

private:
    int m_saved;
};

}  // namespace

// Each bundle must hand back, for each of the four screen scales, the resource image of exactly
// that scale; the switch image is not square, so its heights are listed apart from its widths.
TEST(ArtProvider, BundlesHoldEveryScaleAtItsSize) {
    ThemeGuard theme(1);
    struct Case {
        wxBitmapBundle bundle;
        wxString prefix, name;
        int sizes[4];
        int heights[4];
    };
    const Case cases[] = {
        {LoadSmallBitmapBundle("edit", true), "sm_", "edit", {16, 20, 24, 32}, {16, 20, 24, 32}},
        {LoadToolBitmapBundle("stelvane"), "tb_", "stelvane", {24, 30, 36, 48}, {24, 30, 36, 48}},
        {LoadSmallBitmapBundle("toggle_on", false), "sm_", "toggle_on", {32, 40, 48, 64}, {19, 24, 29, 38}},
        {LoadSmallBitmapBundle("icon_size_large", true), "sm_", "icon_size_large", {22, 28, 34, 44}, {22, 28, 34, 44}},
    };
    // Indexed in step with sizes and heights: i = 2 for the logo asks for 36 by 36 and compares
    // with "tb_150_stelvane".
    const char* scales[] = {"100_", "125_", "150_", "200_"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bundle.GetDefaultSize(), wxSize(c.sizes[0], c.heights[0]));
        for (int i = 0; i < 4; ++i) {
            const wxBitmap b = c.bundle.GetBitmap(wxSize(c.sizes[i], c.heights[i]));
            ASSERT_TRUE(b.IsOk());
            // The variant itself, not a rescaled neighbour.
            EXPECT_TRUE(SameImage(b.ConvertToImage(), LoadResourceImage(c.prefix + scales[i] + c.name))) << i;
        }
    }
    // An unknown name yields a bundle that is not ok rather than an empty image.
    EXPECT_FALSE(LoadSmallBitmapBundle("no_such_image", true).IsOk());
}

TEST(ArtProvider, ClientsAndIds) {
    ThemeGuard theme(1);
    // Pushing puts this provider first on the toolkit's stack; the Pop at the end removes it again
    // for the following tests.
    wxArtProvider::Push(new VelmoraArtProvider);
    struct Case {
        wxArtID id;
        wxArtClient client;
        const char* image;  // empty: nothing from our provider
    };
    const Case cases[] = {
        {vmART_EDIT, wxART_OTHER, "sm_100_edit"},
        {vmART_EDIT, wxART_TOOLBAR, ""},
        {wxART_QUESTION, wxART_OTHER, ""},
        {wxART_QUESTION, wxART_MESSAGE_BOX, "sm_100_help"},
        {wxART_INFORMATION, wxART_MESSAGE_BOX, "sm_100_info"},
        {wxART_NORMAL_FILE, wxART_OTHER, "sm_100_new"},
        {vmART_TB_GENERATE_ICONS, wxART_OTHER, "tb_100_generate_icons"},
        {"vmART_NOT_THERE", wxART_OTHER, ""},
    };
    VelmoraArtProvider provider;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id + " " + c.client);
        // Whatever size is asked for, the bundle's default-size bitmap must be the 100% resource
        // named in the case.
        for (wxSize size : {wxSize(16, 16), wxSize(48, 48)}) {
            const wxBitmapBundle bundle = wxArtProvider::GetBitmapBundle(c.id, c.client, size);
            // An empty image name has a zero first character, marking the cases where our provider
            // must not answer.
            if (*c.image) {
                ASSERT_TRUE(bundle.IsOk());
                EXPECT_TRUE(SameImage(bundle.GetBitmap(bundle.GetDefaultSize()).ConvertToImage(),
                                      LoadResourceImage(c.image)));
            } else if (bundle.IsOk()) {
                // Another provider of the stack may answer; ours must not have.
                EXPECT_FALSE(SameImage(bundle.GetBitmap(wxSize(16, 16)).ConvertToImage(), LoadResourceImage("sm_100_edit")));
            }
        }
    }
    wxArtProvider::Pop();
}

// Under the dark theme every image is run through ConvertBitmapForDarkTheme except the listed
// exempt ones (converted false), and that holds at each of the four scales.
TEST(ArtProvider, DarkThemeConvertsAllButTheListedImages) {
    // The toolkit caches what providers answer: the ids here are asked for the first time.
    ThemeGuard theme(2);
    wxArtProvider::Push(new VelmoraArtProvider);
    struct Case {
        wxArtID id;
        const char* image;
        bool converted;
    };
    const Case cases[] = {
        {vmART_GEAR, "gear", false},         {vmART_DUPLICATE, "duplicate", false},
        {vmART_GENERATE_ICONS, "generate_icons", false}, {vmART_APPLICATION, "application", false},
        {vmART_LINKED, "linked", true},      {wxART_FOLDER, "folder", true},
        {vmART_OV_NO, "ov_no", true},        {wxART_FILE_SAVE, "save", true},
    };
    const int sizes[] = {16, 20, 24, 32};
    const char* scales[] = {"sm_100_", "sm_125_", "sm_150_", "sm_200_"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        // Asked once at 16 by 16; the bundle must still carry each scale's own image for 16, 20,
        // 24 and 32.
        const wxBitmapBundle bundle = wxArtProvider::GetBitmapBundle(c.id, wxART_OTHER, wxSize(16, 16));
        for (int i = 0; i < 4; ++i) {
            wxBitmap expected = LoadResourceBitmap(wxString(scales[i]) + c.image);
            if (c.converted) ConvertBitmapForDarkTheme(expected);
            EXPECT_TRUE(SameImage(bundle.GetBitmap(wxSize(sizes[i], sizes[i])).ConvertToImage(), expected.ConvertToImage()))
                << sizes[i];
        }
    }
    // The switch images are never converted.
    EXPECT_TRUE(SameImage(LoadSmallBitmapBundle("toggle_on", false).GetBitmap(wxSize(32, 19)).ConvertToImage(),
                          LoadResourceImage("sm_100_toggle_on")));
    wxArtProvider::Pop();
}

TEST(ThemeBitmaps, DarkToolbarBundlesAndDisabledVariants) {
    ThemeGuard theme(2);
    wxArtProvider::Push(new VelmoraArtProvider);
    // FillThemeBitmaps reads the theme mode and the pushed provider, so both are set up before it
    // fills the global bundles.
    FillThemeBitmaps();
    ASSERT_TRUE(gBmpEdit.IsOk() && gBmpApplication.IsOk() && gBmpTbNew.IsOk() && gBmpTbStelvane.IsOk());
    // A converted toolbar bundle holds only its converted 100% image, enlarged for 200%.
    wxBitmap converted = LoadResourceBitmap("tb_100_new");
    ConvertBitmapForDarkTheme(converted);
    EXPECT_TRUE(SameImage(gBmpTbNew.GetBitmap(wxSize(24, 24)).ConvertToImage(), converted.ConvertToImage()));
    wxBitmap converted200 = LoadResourceBitmap("tb_200_new");
    ConvertBitmapForDarkTheme(converted200);
    // The 200% entry is the enlarged converted 100% image, so it differs from converting the 200%
    // resource itself.
    EXPECT_FALSE(SameImage(gBmpTbNew.GetBitmap(wxSize(48, 48)).ConvertToImage(), converted200.ConvertToImage()));
    // The maker's logo keeps its own colours and its four variants.
    EXPECT_TRUE(SameImage(gBmpTbStelvane.GetBitmap(wxSize(48, 48)).ConvertToImage(), LoadResourceImage("tb_200_stelvane")));
    // Disabled: greyscale, at most 30 % of the alpha, made after the conversion (and, for the
    // logo, from the unconverted image).
    struct Case {
        const wxBitmapBundle* disabled;
        wxImage source;
    };
    // Each disabled bundle is paired with the image it is made from: the converted toolbar image,
    // and for the logo its unconverted 100% resource.
    const Case cases[] = {{&gBmpTbNewDisabled, converted.ConvertToImage()},
                          {&gBmpTbStelvaneDisabled, LoadResourceImage("tb_100_stelvane")}};
    for (const Case& c : cases) {
        const wxImage d = c.disabled->GetBitmap(wxSize(24, 24)).ConvertToImage();
        ASSERT_TRUE(d.HasAlpha());
        // The same weights as a luma formula, giving the grey level each opaque disabled pixel
        // must match within 1.
        const wxImage grey = c.source.ConvertToGreyscale(0.299, 0.587, 0.114);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                ASSERT_EQ(d.GetRed(x, y), d.GetGreen(x, y));
                ASSERT_EQ(d.GetRed(x, y), d.GetBlue(x, y));
                // Alpha at most 30% of the source plus 1 for rounding: a source alpha of 255
                // allows 255 * 3 / 10 + 1 = 77.
                ASSERT_LE(d.GetAlpha(x, y), c.source.GetAlpha(x, y) * 3 / 10 + 1);
                // Only fully opaque pixels are compared for colour, since partly transparent ones
                // may be premultiplied or blended differently.
                if (c.source.GetAlpha(x, y) == 255) {
                    ASSERT_NEAR(d.GetRed(x, y), grey.GetRed(x, y), 1);
                }
            }
    }
    wxArtProvider::Pop();
}

TEST(FlatButtons, FillsHoverAndLayout) {
    ThemeGuard theme(1);
    Host host;
    // A second window to take the focus and to move the pointer onto, so the buttons start neither
    // focused nor hovered.
    auto* other = new wxWindow(host.frame, wxID_ANY, wxPoint(300, 200), wxSize(40, 40));
    auto* button = new vmBitmapButton(host.frame, 3001, "", wxPoint(10, 10), wxSize(120, 30));
    auto* circle = new vmCircleButton(host.frame, 3002, wxPoint(150, 10), wxSize(32, 32));
    button->SetBackgroundFill(wxColour(10, 200, 10));
    circle->SetBackgroundFill(wxColour(10, 200, 10));
    other->SetFocus();
    Settle();
    // The default fill colours: normal when idle, hover with the focus or the pointer over the
    // button.
    const wxColour normal(75, 127, 219), hover(66, 115, 186);
    wxImage img = Paint(wxSize(120, 30), [&](wxDC& dc) { button->Draw(dc); });
    EXPECT_EQ(Pixel(img, 0, 0), wxColour(10, 200, 10));  // outside the rounded corner
    EXPECT_EQ(Pixel(img, 60, 15), normal);
    img = Paint(wxSize(32, 32), [&](wxDC& dc) { circle->Draw(dc); });
    // The corner pixel lies outside the circle and shows the background fill; (16, 4) lies inside
    // near the top.
    EXPECT_EQ(Pixel(img, 1, 1), wxColour(10, 200, 10));
    EXPECT_EQ(Pixel(img, 16, 4), normal);

    // The keyboard focus gives the hover colour, also with the pointer elsewhere.
    button->SetFocus();
    Settle();
    ASSERT_TRUE(button->HasFocus());
    img = Paint(wxSize(120, 30), [&](wxDC& dc) { button->Draw(dc); });
    EXPECT_EQ(Pixel(img, 60, 15), hover);
    // SetColours takes the normal colour first and the hover colour second; with the focus still
    // held, the second one, blue, is drawn.
    button->SetColours(wxColour(200, 0, 0), wxColour(0, 0, 200));
    img = Paint(wxSize(120, 30), [&](wxDC& dc) { button->Draw(dc); });
    EXPECT_EQ(Pixel(img, 60, 15), wxColour(0, 0, 200));

    // The pointer over the circle gives its hover colour.
    wxUIActionSimulator sim;
    sim.MouseMove(circle->ClientToScreen(wxPoint(16, 16)));
    Settle();
    // The hover check runs only when the simulated pointer really reached the button; otherwise a
    // failure is recorded instead of asserting a colour on a state that never happened.
    if (circle->IsHovered()) {
        img = Paint(wxSize(32, 32), [&](wxDC& dc) { circle->Draw(dc); });
        EXPECT_EQ(Pixel(img, 16, 4), hover);
    } else {
        ADD_FAILURE() << "the pointer could not be moved over the button";
    }
    sim.MouseMove(other->ClientToScreen(wxPoint(5, 5)));
    Settle();
    EXPECT_FALSE(circle->IsHovered());

    // An image with an empty label sits in the middle; a disabled button looks the same.
    button->SetColours(normal, hover);
    other->SetFocus();
    Settle();
    // A 40 by 40 black square is scaled to the button's image size on the way in.
    button->SetButtonBitmap(wxBitmap(MakeColourBitmap(*wxBLACK, 40, 40)));
    EXPECT_EQ(button->GetButtonBitmap().GetSize(), wxSize(16, 16));  // resized on the way in
    button->SetButtonBitmap(wxNullBitmap);                            // ignored
    EXPECT_TRUE(button->GetButtonBitmap().IsOk());
    const wxImage enabled = Paint(wxSize(120, 30), [&](wxDC& dc) { button->Draw(dc); });
    // The 16-pixel image centred in 120 spans columns (120 - 16) / 2 = 52 to 67, so 52 and 67 are
    // black while 50 and 69 keep the fill.
    EXPECT_EQ(Pixel(enabled, 52, 15), *wxBLACK);
    EXPECT_EQ(Pixel(enabled, 67, 15), *wxBLACK);
    EXPECT_EQ(Pixel(enabled, 50, 15), normal);
    EXPECT_EQ(Pixel(enabled, 69, 15), normal);
    button->Disable();
    // Disabling changes nothing in the drawing: the whole image equals the enabled one.
    EXPECT_TRUE(SameImage(enabled, Paint(wxSize(120, 30), [&](wxDC& dc) { button->Draw(dc); })));
}

TEST(FlatButtons, ScreenScaleSizesTheImageAndTheSwitch) {
    Host host;
    auto* button = new vmBitmapButton(host.frame, wxID_ANY, "Go", wxPoint(10, 10), wxSize(120, 30));
    const double saved = gDpiScale;
    struct Case {
        double scale;
        wxSize image, toggle;
    };
    // The image side is 16 times the scale, e.g. 1.75 gives 28; the switch sizes per scale are as
    // listed, its height not simply scaled.
    for (const Case& c : {Case{1.0, {16, 16}, {32, 19}}, Case{1.5, {24, 24}, {48, 29}}, Case{1.75, {28, 28}, {56, 29}},
                          Case{2.0, {32, 32}, {64, 38}}}) {
        gDpiScale = c.scale;
        button->SetButtonBitmap(LoadResourceBitmap("button_ok"));
        EXPECT_EQ(button->GetButtonBitmap().GetSize(), c.image) << c.scale;
        EXPECT_EQ(vmToggleButton::ImageSize(), c.toggle) << c.scale;
    }
    // gDpiScale is a global that later tests read, so it is restored.
    gDpiScale = saved;
}

TEST(FlatButtons, ClickSpaceAndEnterSendTheButtonEvent) {
    Host host;
    auto* button = new vmBitmapButton(host.frame, 3001, "Go", wxPoint(10, 10), wxSize(120, 30));
    int clicks = 0;
    host.frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) {
        EXPECT_EQ(e.GetId(), 3001);
        EXPECT_EQ(e.GetEventObject(), button);
        ++clicks;
    });
    // Space, Return and keypad Enter each send one button event; 'A' sends none, hence three
    // clicks.
    for (int key : {int(WXK_SPACE), int(WXK_RETURN), int(WXK_NUMPAD_ENTER), int('A')}) {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = key;
        down.SetEventObject(button);
        // The key event goes straight to the handler, so the button needs no keyboard focus for
        // it.
        button->GetEventHandler()->ProcessEvent(down);
    }
    EXPECT_EQ(clicks, 3);
    Settle();
    wxUIActionSimulator sim;
    // The pointer is moved and allowed to settle before the click so the button is hovered when
    // the press arrives.
    sim.MouseMove(button->ClientToScreen(wxPoint(60, 15)));
    Settle(50);
    sim.MouseClick();
    Settle();
    EXPECT_EQ(clicks, 4);
    EXPECT_TRUE(button->HasFocus());  // a click takes the focus
    // Once disabled, Space no longer sends an event, so the count stays at four.
    button->Disable();
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = WXK_SPACE;
    button->GetEventHandler()->ProcessEvent(down);
    EXPECT_EQ(clicks, 4);
}

TEST(ToggleButton, BoundFlagFlipsBeforeTheEventAndImagesFollowTheState) {
    ThemeGuard theme(1);
    Host host;
    bool option = false;
    auto* toggle = new vmToggleButton(host.frame, 1024, "Filled", wxDefaultPosition, wxSize(100, 29));
    toggle->SetSize(100, 29);
    // The bound flag and m_state both flip before the event is sent: the first press is seen as
    // (true, true), the second as (false, false).
    toggle->m_option = &option;
    EXPECT_EQ(toggle->GetMinSize(), wxSize(100, 29));
    EXPECT_EQ(toggle->GetBackgroundColour(), gColourBackground);
    std::vector<std::pair<bool, bool>> seen;
    host.frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) {
        EXPECT_EQ(e.GetId(), 1024);
        EXPECT_EQ(e.GetEventObject(), toggle);
        seen.emplace_back(toggle->m_state, option);
    });
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    toggle->GetEventHandler()->ProcessEvent(down);
    toggle->GetEventHandler()->ProcessEvent(down);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(true, true));
    EXPECT_EQ(seen[1], std::make_pair(false, false));

    // The image sits right of the label: on shows the blue track, off the white one.
    toggle->SetBackgroundColour(wxColour(10, 200, 10));
    int labelWidth = 0;
    toggle->GetTextExtent("Filled", &labelWidth, nullptr, nullptr, nullptr, &GetMediumCaptionFont());
    // The track starts after a 6-pixel margin, the label and a 4-pixel gap: a label 40 pixels wide
    // puts it at x = 50. Row 14 is the middle of the 29-pixel height.
    const int trackX = 6 + labelWidth + 4;
    toggle->m_state = true;
    wxImage on = Paint(wxSize(100, 29), [&](wxDC& dc) { toggle->Draw(dc); });
    toggle->m_state = false;
    wxImage off = Paint(wxSize(100, 29), [&](wxDC& dc) { toggle->Draw(dc); });
    // The top-right corner shows the background set above, untouched by the switch.
    EXPECT_EQ(Pixel(on, 99, 0), wxColour(10, 200, 10));
    EXPECT_GT(on.GetBlue(trackX, 14), on.GetRed(trackX, 14) + 80);  // blue track
    EXPECT_GT(off.GetRed(trackX + 16, 14), 200);                     // white track
    EXPECT_GT(off.GetGreen(trackX + 16, 14), 200);
    // Keys and the wheel are taken without effect.
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_SPACE;
    // Keys are consumed without toggling, so no further event is recorded.
    toggle->GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(seen.size(), 2u);
}

TEST(DockArt, SashIsFrameBorderFrame) {
    ThemeGuard theme(2);
    VelmoraDockArtProvider art;
    // A 3-pixel sash is frame, border, frame across its width, for both orientations alike.
    const wxImage vertical = Paint(wxSize(3, 20), [&](wxDC& dc) { art.DrawSash(dc, nullptr, wxVERTICAL, wxRect(0, 0, 3, 20)); });
    const wxImage horizontal =
        Paint(wxSize(20, 3), [&](wxDC& dc) { art.DrawSash(dc, nullptr, wxHORIZONTAL, wxRect(0, 0, 20, 3)); });
    for (int y : {0, 10, 19}) {
        EXPECT_EQ(Pixel(vertical, 0, y), gColourFrame);
        EXPECT_EQ(Pixel(vertical, 1, y), gColourBorder);
        EXPECT_EQ(Pixel(vertical, 2, y), gColourFrame);
        EXPECT_EQ(Pixel(horizontal, y, 0), gColourFrame);
        EXPECT_EQ(Pixel(horizontal, y, 1), gColourBorder);
        EXPECT_EQ(Pixel(horizontal, y, 2), gColourFrame);
    }
    const wxImage thin = Paint(wxSize(1, 5), [&](wxDC& dc) { art.DrawSash(dc, nullptr, wxVERTICAL, wxRect(0, 0, 1, 5)); });
    // A 1-pixel sash shows only the frame colour, no border line.
    EXPECT_EQ(Pixel(thin, 0, 2), gColourFrame);
    // The main window's wider sash: the same single line in the middle, the rest grab area.
    const wxImage wide = Paint(wxSize(kSashSize, 20), [&](wxDC& dc) {
        art.DrawSash(dc, nullptr, wxVERTICAL, wxRect(0, 0, kSashSize, 20));
    });
    for (int x = 0; x < kSashSize; ++x)
        EXPECT_EQ(Pixel(wide, x, 10), x == kSashSize / 2 ? gColourBorder : gColourFrame) << x;

    // ConfigureDockArt sets metrics and the caption font, then the mode-2 colours are applied;
    // gColour values below match because ThemeGuard set the same mode.
    ConfigureDockArt(art, nullptr);
    ApplyDockArtThemeColours(art, 2);
    EXPECT_GE(kSashSize, 7);  // three pixels of grab area beside the line
    EXPECT_EQ(art.GetMetric(wxAUI_DOCKART_SASH_SIZE), kSashSize);
    EXPECT_EQ(art.GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE), 0);
    EXPECT_EQ(art.GetMetric(wxAUI_DOCKART_GRADIENT_TYPE), int(wxAUI_GRADIENT_NONE));
    EXPECT_EQ(art.GetFont(wxAUI_DOCKART_CAPTION_FONT).GetNumericWeight(), 300);
    EXPECT_EQ(art.GetColour(wxAUI_DOCKART_BORDER_COLOUR), wxColour(20, 20, 20));
    EXPECT_EQ(art.GetColour(wxAUI_DOCKART_SASH_COLOUR), gColourBorder);
    EXPECT_EQ(art.GetColour(wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR), gColourAccent);
    EXPECT_EQ(art.GetColour(wxAUI_DOCKART_INACTIVE_CAPTION_COLOUR), gColourBackground);
}

TEST(TabArt, BorderStartsBelowTheTabStrip) {
    for (int mode : {1, 2}) {
        ThemeGuard theme(mode);
        vmCustomTabArt art;
        std::unique_ptr<wxAuiTabArt> clone(art.Clone());
        // The strip and border colours expected per mode, 2 darker than 1.
        const wxColour strip = mode == 2 ? wxColour(40, 40, 40) : wxColour(230, 230, 230);
        const wxColour border = mode == 2 ? wxColour(100, 100, 100) : wxColour(160, 160, 160);
        EXPECT_EQ(art.GetBorderColour(), border);
        EXPECT_EQ(static_cast<vmCustomTabArt*>(clone.get())->GetBorderColour(), border);
        // Drawn through the clone so the copy is shown to keep the colours and the drawing of the
        // original.
        const wxImage img = Paint(wxSize(300, 200), [&](wxDC& dc) { clone->DrawBorder(dc, nullptr, wxRect(0, 0, 300, 200)); });
        for (int x : {0, 299}) {
            EXPECT_EQ(Pixel(img, x, 0), strip);
            EXPECT_EQ(Pixel(img, x, 22), strip);
            // Rows 0 to 22 are strip colour; the border starts at row 24.
            EXPECT_EQ(Pixel(img, x, 24), border);  // row 23 holds the line's antialiased end
            EXPECT_EQ(Pixel(img, x, 150), border);
        }
        EXPECT_EQ(Pixel(img, 0, 199), border);
        EXPECT_EQ(Pixel(img, 150, 199), border);
        EXPECT_EQ(Pixel(img, 150, 0), strip);
        EXPECT_EQ(Pixel(img, 150, 100), *wxWHITE);  // the inside is left to the pages
    }
}

TEST(ToolbarArt, DrawnFillsByStateAndTheme) {
    Host host;
    // The toolbar exists only to be passed to DrawButton as its window; the settle lets it be
    // created.
    auto* bar = new wxAuiToolBar(host.frame, wxID_ANY);
    Settle(50);
    for (int mode : {1, 2}) {
        ThemeGuard theme(mode);
        VelmoraToolBarArtProvider art;
        art.SetFlags(wxAUI_TB_TEXT);
        const wxBitmapBundle icon = LoadToolBitmapBundle("save");
        // Builds a fresh item per state, draws it on the white canvas and returns the integer luma
        // (weights per mille) of one pixel; white gives 255.
        auto luma = [&](int state, bool sticky) {
            wxAuiToolBarItem item;
            item.SetBitmap(icon);
            item.SetDisabledBitmap(icon);
            item.SetLabel("Save");
            item.SetState(state);
            item.SetSticky(sticky);
            const wxImage img = Paint(wxSize(50, 50), [&](wxDC& dc) { art.DrawButton(dc, bar, item, wxRect(0, 0, 50, 50)); });
            const wxColour c = Pixel(img, 2, 25);  // left of the image, right of the rounded corner
            return (299 * c.Red() + 587 * c.Green() + 114 * c.Blue()) / 1000;
        };
        const int plain = luma(0, false);
        EXPECT_EQ(plain, 255);  // no fill: the white canvas
        // The disabled state wins over hover: no fill is drawn.
        EXPECT_EQ(luma(wxAUI_BUTTON_STATE_DISABLED | wxAUI_BUTTON_STATE_HOVER, false), 255);
        const int hovered = luma(wxAUI_BUTTON_STATE_HOVER, false);
        const int pressed = luma(wxAUI_BUTTON_STATE_PRESSED, false);
        const int pressedChecked = luma(wxAUI_BUTTON_STATE_PRESSED | wxAUI_BUTTON_STATE_CHECKED, false);
        // Checked and sticky items share the hover fill.
        EXPECT_EQ(luma(wxAUI_BUTTON_STATE_CHECKED, false), hovered);
        EXPECT_EQ(luma(0, true), hovered);
        // Under mode 2 pressing lightens the fill and pressed-and-checked lightens it further;
        // under mode 1 both darken.
        if (mode == 2) {
            EXPECT_GT(pressed, hovered);
            EXPECT_GT(pressedChecked, pressed);
        } else {
            EXPECT_LT(pressed, hovered);
            EXPECT_LT(pressedChecked, pressed);
        }
    }
}

TEST(InputWrappers, EventsAreReSentUnderTheWrappersId) {
    Host host;
    // Range 0 to 10, start 2.5, step 0.5.
    auto* spin = new wxVmSpinCtrlDouble(host.frame, 4001, "", wxPoint(10, 10), wxSize(150, -1), wxSP_ARROW_KEYS, 0, 10,
                                        2.5, 0.5);
    auto* text = new wxVmTextCtrl(host.frame, 4002, "start", wxPoint(10, 60), wxSize(200, 28));
    std::vector<std::pair<int, double>> spins;
    std::vector<std::pair<int, wxString>> texts;
    host.frame->Bind(wxEVT_SPINCTRLDOUBLE, [&](wxSpinDoubleEvent& e) {
        EXPECT_EQ(e.GetEventObject(), spin);
        spins.emplace_back(e.GetId(), e.GetValue());
    });
    host.frame->Bind(wxEVT_TEXT, [&](wxCommandEvent& e) {
        // Text events from the spin's inner control also reach the frame and are skipped here.
        if (e.GetEventObject() == spin->GetInner()) return;  // the spin's own text changes
        EXPECT_EQ(e.GetEventObject(), text);
        texts.emplace_back(e.GetId(), e.GetString());
    });
    Settle();
    // A value set by the program sends no spin event.
    spin->SetValue(7);
    Settle(30);
    EXPECT_TRUE(spins.empty());  // set by the program: no event
    EXPECT_DOUBLE_EQ(spin->GetValue(), 7);
    // The user's change: the inner control's event comes out as the wrapper's.
    spin->GetInner()->SetValue(8.5);
    wxSpinDoubleEvent user(wxEVT_SPINCTRLDOUBLE, spin->GetInner()->GetId(), 8.5);
    user.SetEventObject(spin->GetInner());
    spin->GetInner()->GetEventHandler()->ProcessEvent(user);
    ASSERT_EQ(spins.size(), 1u);
    EXPECT_EQ(spins[0], std::make_pair(4001, 8.5));

    // Unlike the spin, the text wrapper's SetValue does produce one event, under the wrapper's id
    // 4002.
    text->SetValue("hello");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].first, 4002);
    EXPECT_EQ(texts[0].second, "hello");
    EXPECT_EQ(text->GetValue(), "hello");
    // No ThemeGuard here, so the expected border follows whichever mode is current.
    EXPECT_EQ(text->GetBorderColour(), gInterfaceColorMode == 2 ? wxColour(140, 140, 140) : wxColour(120, 120, 120));
    EXPECT_EQ(spin->GetBorderColour(), gInterfaceColorMode == 2 ? wxColour(140, 140, 140) : wxColour(160, 160, 160));
}

namespace {

int Luma(const wxColour& c) { return (299 * c.Red() + 587 * c.Green() + 114 * c.Blue()) / 1000; }

/// What the screen shows in the rectangle (screen coordinates).
wxImage ScreenPixels(const wxRect& rect) {
    // Grabs from the root window, so this is what the screen really shows, in screen coordinates;
    // a failed grab returns an empty image, caught by the callers' checks.
    GdkPixbuf* pixbuf =
        gdk_pixbuf_get_from_window(gdk_get_default_root_window(), rect.x, rect.y, rect.width, rect.height);
    if (!pixbuf) return wxImage();
    wxImage image(rect.width, rect.height);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* data = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < rect.height; ++y)
        for (int x = 0; x < rect.width; ++x) {
            // Rows are rowstride bytes apart, which may exceed width times channels; only the
            // first three channels are taken, any alpha is dropped.
            const guchar* p = data + y * stride + x * channels;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    // The pixbuf belongs to this function and is released once copied.
    g_object_unref(pixbuf);
    return image;
}

/// The toolkit's range widget inside a native slider.
GtkRange* FindRange(GtkWidget* widget) {
    // Depth-first over the GTK children; the first range found is returned and each child list
    // freed.
    if (GTK_IS_RANGE(widget)) return GTK_RANGE(widget);
    GtkRange* found = nullptr;
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* c = children; c && !found; c = c->next) found = FindRange(static_cast<GtkWidget*>(c->data));
        g_list_free(children);
    }
    return found;
}

/// The screen point in the middle of a native slider's knob.
wxPoint KnobCentre(wxSlider* slider) {
    GtkWidget* handle = static_cast<GtkWidget*>(slider->GetHandle());
    GtkRange* range = FindRange(handle);
    if (!range) return wxDefaultPosition;
    int start = 0, end = 0;
    // start and end are the knob's pixel extent along the range; their midpoint at half the
    // range's height is the knob centre, translated into the slider handle's coordinates and then
    // to the screen.
    gtk_range_get_slider_range(range, &start, &end);
    GtkAllocation a;
    gtk_widget_get_allocation(GTK_WIDGET(range), &a);
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(GTK_WIDGET(range), handle, (start + end) / 2, a.height / 2, &x, &y);
    return slider->ClientToScreen(wxPoint(x, y));
}

/// Restores the desktop theme's dark preference of the process when the test ends.
class DesktopDarkPreference {
public:
    // The process-wide preference is saved at construction and written back by the destructor
    // through Set.
    DesktopDarkPreference() { g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &m_saved, nullptr); }
    ~DesktopDarkPreference() { Set(m_saved); }
    static void Set(bool dark) {
        g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", dark ? TRUE : FALSE, nullptr);
    }

private:
    gboolean m_saved = FALSE;
};

}  // namespace

// The program draws its own theme; a desktop theme whose variant does not follow the program's
// request (one without a dark variant, or a dark one under the program's light theme) must leave
// the slider's knob and the text of the input fields in the program's theme, and readable.
TEST(NativeControls, SliderKnobAndFieldTextFollowTheProgramsThemeNotTheDesktops) {
    DesktopDarkPreference restore;
    // Each pass sets the desktop preference opposite to the program's theme: dark program with
    // light desktop, then light program with dark desktop.
    for (int mode : {2, 1}) {
        SCOPED_TRACE(mode == 2 ? "dark program, light desktop" : "light program, dark desktop");
        ThemeGuard theme(mode);
        DesktopDarkPreference::Set(mode != 2);
        Host host;
        host.frame->SetBackgroundColour(gColourFrame);
        auto* slider = new wxSlider(host.frame, wxID_ANY, 148, 40, 256, wxPoint(10, 10), wxSize(120, 29));
        ApplyThemeToSlider(slider);
        auto* field = new wxVmTextCtrl(host.frame, wxID_ANY, "0xE000", wxPoint(10, 60), wxSize(90, 26));
        host.frame->Refresh();
        host.frame->Update();
        // The frame is repainted and given time so the screen capture below sees the finished
        // drawing.
        Settle(300);

        const wxPoint knob = KnobCentre(slider);
        ASSERT_NE(knob, wxDefaultPosition);
        // One pixel at the knob centre: under the dark theme its luma must stay below 110, under
        // the light one above 200.
        const int knobLuma = Luma(Pixel(ScreenPixels(wxRect(knob, wxSize(1, 1))), 0, 0));
        if (mode == 2)
            EXPECT_LT(knobLuma, 110) << "the knob stays light";
        else
            EXPECT_GT(knobLuma, 200) << "the knob stays dark";

        // The field: its most common shade is the background; its text must stand out from it.
        const wxImage pixels = ScreenPixels(field->GetInner()->GetScreenRect());
        ASSERT_TRUE(pixels.IsOk());
        // A histogram of luma over the field: the most frequent shade is taken as background (on a
        // tie the lower shade wins, as only a larger count replaces it) and contrast is the
        // largest distance of any shade from it.
        std::map<int, int> shades;
        for (int y = 0; y < pixels.GetHeight(); ++y)
            for (int x = 0; x < pixels.GetWidth(); ++x) ++shades[Luma(Pixel(pixels, x, y))];
        int background = 0, most = 0, contrast = 0;
        for (const auto& [shade, count] : shades)
            if (count > most) most = count, background = shade;
        for (const auto& shade : shades) contrast = std::max(contrast, std::abs(shade.first - background));
        if (mode == 2)
            EXPECT_LT(background, 60);
        else
            EXPECT_GT(background, 200);
        EXPECT_GT(contrast, 150) << "the field's text does not stand out from its background " << background;
    }
}

TEST(AnimatedBitmap, FramesCutFromTheStrip) {
    Host host;
    const wxString strip40x10 =
        "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='10'><rect width='10' height='10' fill='red'/>"
        "<rect x='30' width='10' height='10' fill='blue'/></svg>";
    // The test expects square frames of the strip's height: 40 by 10 gives four, the first red,
    // the last blue.
    auto* control = new wxAnimatedBitmapCtrl(host.frame, wxID_ANY, strip40x10, wxPoint(10, 10), wxSize(16, 16));
    ASSERT_EQ(control->GetFrameCount(), 4u);
    EXPECT_TRUE(control->IsAnimating());
    for (int side : {16, 20, 24, 32, 48}) {
        const wxBitmap b = control->GetFrame(3).GetBitmap(wxSize(side, side));
        ASSERT_TRUE(b.IsOk());
        EXPECT_EQ(b.GetSize(), wxSize(side, side));
        const wxImage image = b.ConvertToImage();
        // The centre of frame 3 is blue at every size, that of frame 0 is not.
        EXPECT_GT(image.GetBlue(side / 2, side / 2), 200);  // the last square is the blue one
        EXPECT_LT(control->GetFrame(0).GetBitmap(wxSize(side, side)).ConvertToImage().GetBlue(side / 2, side / 2), 50);
    }
    // Waits up to a minute for the animation timer to advance past the first frame.
    SettleUntil([&] { return control->GetFrameIndex() != 0u; });
    EXPECT_NE(control->GetFrameIndex(), 0u);  // the timer moves on

    auto* single = new wxAnimatedBitmapCtrl(host.frame, wxID_ANY,
                                            "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'/>",
                                            wxDefaultPosition, wxSize(16, 16));
    EXPECT_EQ(single->GetFrameCount(), 1u);
    EXPECT_FALSE(single->IsAnimating());
    // Text that is not SVG, and a strip narrower than it is tall, yield no frames and no
    // animation.
    for (const char* bad : {"not svg", "<svg xmlns='http://www.w3.org/2000/svg' width='3' height='10'/>"}) {
        auto* none = new wxAnimatedBitmapCtrl(host.frame, wxID_ANY, bad, wxDefaultPosition, wxSize(16, 16));
        EXPECT_EQ(none->GetFrameCount(), 0u);
        EXPECT_FALSE(none->IsAnimating());
    }
    EXPECT_GE(wxAnimatedBitmapCtrl::BuildFrames(LoadResourceText("busy_strip"), 84).size(), 8u);
}

TEST(CaptionFonts, WeightsSizeAndTheMainWindowsDockArt) {
    // Before any main window exists the fonts are the defaults: semibold 600, medium 500.
    EXPECT_EQ(GetSemiboldCaptionFont().GetNumericWeight(), 600);
    EXPECT_EQ(GetMediumCaptionFont().GetNumericWeight(), 500);
    EXPECT_NEAR(GetMediumCaptionFont().GetPixelSize().y, 14, 1);  // GTK rounds through points

    // Once the main window and its dock art exist, the fonts come from the dock art's caption
    // font and stay.
    Host host;
    wxAuiManager manager(host.frame);
    auto* art = new VelmoraDockArtProvider;
    wxFont caption(wxFontInfo(20).Family(wxFONTFAMILY_TELETYPE));
    // The 20-point caption font shows below that only part of it is taken: the result keeps weight
    // 600 and about 14 pixels.
    art->SetFont(wxAUI_DOCKART_CAPTION_FONT, caption);
    manager.SetArtProvider(art);
    // gMainWindow is set only for this call, so the font is made from the dock art here and kept
    // after the window is gone.
    gMainWindow = host.frame;
    const wxFont semibold = GetSemiboldCaptionFont();
    gMainWindow = nullptr;
    // The manager is released before the host frame is destroyed.
    manager.UnInit();
    EXPECT_EQ(semibold.GetNumericWeight(), 600);
    EXPECT_NEAR(semibold.GetPixelSize().y, 14, 1);
    // Asked again with no main window, the font keeps the face taken from the dock art.
    EXPECT_EQ(GetSemiboldCaptionFont().GetFaceName(), semibold.GetFaceName());  // cached
}
