// The installer's controls on a virtual display: pictures replacing placeholders, page painting,
// the owner-drawn check box, links, the help dialog and printing the help.
#include "controls/CheckBox.h"
#include "controls/HelpDialog.h"
#include "controls/Hyperlink.h"
#include "controls/PagePainting.h"
#include "controls/Printing.h"
#include "controls/SvgPicture.h"
#include "controls/Texts.h"
#include "controls/Theme.h"
#include "controls/Fonts.h"
#include "core/InstallState.h"
#include "core/UiScale.h"
#include "core/WizardFlow.h"
#include "core/StringTable.h"

#include "Settle.h"
#include "TestSupport.h"
#include "WxPrinters.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/html/htmlpars.h>
#include <wx/html/htmlwin.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/generic/stattextg.h>  // after the native one, which it needs

#include <gtk/gtk.h>

#include <cstdlib>
#include <regex>

namespace {

using testsupport::HaveProgram;
using testsupport::RunResult;
using testsupport::TempDir;

/// A shown frame with a panel, destroyed at the end of the test; the scale and theme are put back.
class InstallerControls : public ::testing::Test {
protected:
    // Every test starts from the same state: fonts built, the scale at 96 and the light theme
    // (mode 1, as the theme test shows). The two display strings are loaded by their resource
    // numbers as they stand. Only then is the frame built and shown.
    void SetUp() override
    {
        CreateInstallFonts();
        SetInstallUiScale(96);
        gProductDisplayName = LoadResourceText(5006);
        gEditionLine = LoadResourceText(8004);
        SetThemeMode(1);
        frame = new wxFrame(nullptr, wxID_ANY, "controls", wxDefaultPosition, wxSize(500, 360));
        panel = new wxPanel(frame);
        frame->Show();
        // The frame is settled after Show so that it is on screen before a test paints into it,
        // reads it back from the screen or gives it the focus.
        Settle(50);
    }
    void TearDown() override
    {
        // wxWidgets deletes a top-level window only when the event loop next goes idle, so Settle
        // gives that deletion a chance to run. Scale and theme are reset because several tests
        // change them: 144, 96/192, and the dark mode 2.
        frame->Destroy();
        Settle(20);
        SetInstallUiScale(96);
        SetThemeMode(1);
    }

    // Both are owned by wxWidgets: the panel is a child of the frame and is destroyed with it, so
    // the test never deletes either pointer.
    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
};

// SetupTheme reads GTK_THEME and sets the mode and the global colours from it. The variable is set
// afresh for each case.
TEST_F(InstallerControls, ThemeFollowsTheDesktop)
{
    struct Case {
        const char* gtkTheme;
        int mode;
        wxColour background, text;
    };
    // The dark case runs first, so the check after the loop also runs after the light case has
    // been set up.
    const Case cases[] = {
        {"Adwaita:dark", 2, wxColour(44, 44, 44), wxColour(220, 220, 220)},
        {"Adwaita", 1, wxColour(245, 245, 245), wxColour(30, 30, 30)},
    };
    for (const Case& c : cases) {
        testsupport::ScopedEnv theme("GTK_THEME", c.gtkTheme);
        SetupTheme();
        // Each failure message names the GTK_THEME value, so it is clear which case failed.
        EXPECT_EQ(gThemeMode, c.mode) << c.gtkTheme;
        EXPECT_EQ(gBackgroundColour, c.background) << c.gtkTheme;
        EXPECT_EQ(gTextColour, c.text) << c.gtkTheme;
    }
    // The dark theme asks GTK for the dark variant of the stock widgets.
    gboolean preferDark = FALSE;
    // The property is read into a gboolean, and the nullptr ends the name/value list. Because the
    // light case ran last, the test expects the dark preference to stay set once the dark case
    // turned it on.
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &preferDark, nullptr);
    EXPECT_TRUE(preferDark);
    // The setting is turned off by hand so that later tests do not get dark stock widgets.
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", FALSE, nullptr);
}

// At 144 dpi the scale factor is 1.5. Each placeholder is a label whose text starts with IMAGE.
// The busy one carries two more fields, and its 4 matches the frame count checked below.
TEST_F(InstallerControls, PlaceholderBecomesPictureAtScale)
{
    SetInstallUiScale(144);
    new wxStaticText(panel, 2001, "IMAGE|ok|1", wxPoint(10, 20), wxSize(30, 30));
    new wxStaticText(panel, 2002, "IMAGE|nothing-here|1", wxPoint(60, 20), wxSize(30, 30));
    new wxStaticText(panel, 2003, "IMAGE|busy|1|4|40", wxPoint(120, 21), wxSize(30, 30));

    VmPicture* ok = VmPicture::ReplacePlaceholder(panel, 2001);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->HasPicture());
    EXPECT_EQ(ok->GetId(), 2001);
    EXPECT_EQ(ok->GetRect(), wxRect(10, 21, 72, 72)); // 48 × 1.5, top made odd
    EXPECT_EQ(panel->FindWindow(2001), ok);           // the label is gone
    EXPECT_EQ(dynamic_cast<wxStaticText*>(panel->FindWindow(2001)), nullptr);

    // A name with no picture still gets a window: HasPicture is false, the top moves from 20 to 21
    // as before, and the height reads 31.
    VmPicture* missing = VmPicture::ReplacePlaceholder(panel, 2002);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->HasPicture());
    EXPECT_EQ(missing->GetRect(), wxRect(60, 21, 30, 31)); // keeps the placeholder's size
    EXPECT_EQ(VmPicture::ReplacePlaceholder(panel, 9999), nullptr);

    VmPicture* busy = VmPicture::ReplacePlaceholder(panel, 2003);
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->FrameWidth(), 48); // 128 × 1.5 / 4
    EXPECT_EQ(busy->GetSize(), wxSize(48, 48));
    EXPECT_TRUE(busy->IsAnimated());
    EXPECT_FALSE(ok->IsAnimated());
    // The frame only advances once the picture has been painted, so the forced paint from Update
    // is what starts the animation.
    busy->AdvanceFrame(); // before the first paint nothing moves
    EXPECT_EQ(busy->CurrentFrame(), 0);
    busy->Update();
    // The frame at each tick of the animation's timer, taken just before the picture handles it: a
    // poll from the test could miss a frame on a loaded machine, which a tick never does.
    std::vector<int> seen;
    // Skip passes the event on, so the picture's own timer handling still runs after the frame is
    // recorded. Without it the animation would freeze and every entry would be the same frame.
    busy->Bind(wxEVT_TIMER, [&](wxTimerEvent& event) {
        seen.push_back(busy->CurrentFrame());
        event.Skip();
    });
    // The test waits at most 1500 ms for eight ticks. The stream operator prints how many ticks
    // arrived if the wait times out.
    ASSERT_TRUE(SettleUntil([&] { return seen.size() >= 8; }, 1500)) << seen.size() << " ticks";
    // Ticks before the first paint move nothing.
    while (seen.size() > 1 && seen[0] == 0 && seen[1] == 0)
        seen.erase(seen.begin());
    // At least five entries must remain, so at least four steps are checked. Each step must add
    // one modulo 4, for example 3 then 0.
    ASSERT_GE(seen.size(), 5u);
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], (seen[i - 1] + 1) % 4);
}

/// The colour at (x, y) of a bitmap.
wxColour PixelAt(const wxBitmap& bitmap, int x, int y)
{
    // The whole bitmap is converted on every call. That is cheap enough for the few points each
    // test reads.
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

wxBitmap PaintToBitmap(wxWindow* page)
{
    // The bitmap is filled with red before painting. Any pixel that PaintPageBackground leaves
    // untouched stays red and fails the comparisons with the background colour.
    wxBitmap bitmap(page->GetClientSize(), 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxRED_BRUSH);
    dc.Clear();
    PaintPageBackground(page, dc);
    // Selecting the null bitmap detaches the bitmap from the memory DC, so the returned bitmap
    // holds the finished drawing.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// The painter tells page kinds apart by the child line: a banner line gives a page with a band,
// and a vertical welcome line gives a page with an illustration and a logo. A page with neither is
// filled flat.
TEST_F(InstallerControls, PagePaintingInBothThemes)
{
    for (int mode : {1, 2}) {
        SetThemeMode(mode);
        auto* inner = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
        new wxStaticLine(inner, kBannerLineId, wxPoint(0, 60), wxSize(400, 2));
        auto* welcome = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
        new wxStaticLine(welcome, kWelcomeLineId, wxPoint(180, 0), wxSize(2, 300), wxLI_VERTICAL);
        auto* plain = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(200, 100));

        const ThemePalette& p = CurrentPalette();
        const wxBitmap banner = PaintToBitmap(inner);
        // The band reaches the bottom of the banner line: its top is 60 and its height 2, so the
        // band is 62 tall. The line itself is hidden because the band replaces it.
        EXPECT_EQ(BannerRect(inner), wxRect(0, 0, 400, 62));
        EXPECT_FALSE(inner->FindWindow(kBannerLineId)->IsShown());
        EXPECT_EQ(PixelAt(banner, 200, 55), ToColour(p.banner)) << mode;
        EXPECT_EQ(PixelAt(banner, 200, 61), gBackgroundColour) << mode; // one pixel above the line's bottom
        EXPECT_EQ(PixelAt(banner, 200, 250), gBackgroundColour) << mode;
        // The program icon at right − 60, top + 5: its middle is the icon's blue, not the band.
        EXPECT_NE(PixelAt(banner, 400 - 60 + 10, 5 + 10), ToColour(p.banner)) << mode;

        const wxBitmap page = PaintToBitmap(welcome);
        // This point is 40 pixels into the illustration, which is drawn from (8, 8).
        EXPECT_NE(PixelAt(page, 8 + 40, 8 + 40), gBackgroundColour) << mode;   // illustration
        EXPECT_NE(PixelAt(page, 20 + 8, 300 - 45 + 15), gBackgroundColour) << mode; // logo
        EXPECT_EQ(PixelAt(page, 300, 150), gBackgroundColour) << mode;

        const wxBitmap flat = PaintToBitmap(plain);
        for (const wxPoint& at : {wxPoint(0, 0), wxPoint(100, 50), wxPoint(199, 99)})
            EXPECT_EQ(PixelAt(flat, at.x, at.y), gBackgroundColour) << mode;
        // The panels are rebuilt for each mode, so nothing painted in one theme carries over into
        // the next.
        inner->Destroy();
        welcome->Destroy();
        plain->Destroy();
    }
}

TEST_F(InstallerControls, CheckBoxReplacesStockBoxAndToggles)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* stock = new wxCheckBox(panel, 1014, "Create a desktop shortcut");
    stock->SetValue(true);
    auto* right = new wxCheckBox(panel, 1015, "Start Quillora", wxDefaultPosition, wxDefaultSize,
                                 wxALIGN_RIGHT);
    right->Disable();
    sizer->Add(stock);
    sizer->Add(right);
    panel->SetSizer(sizer);

    // Attach swaps the stock check box with that id for a VmCheckBox. The new box keeps the id,
    // label, value, label side and enabled state. An id with no check box gives nullptr.
    VmCheckBox* box = VmCheckBox::Attach(1014, panel);
    VmCheckBox* boxRight = VmCheckBox::Attach(1015, panel);
    ASSERT_TRUE(box && boxRight);
    EXPECT_EQ(panel->FindWindow(1014), box);
    EXPECT_EQ(box->GetLabel(), "Create a desktop shortcut");
    EXPECT_TRUE(box->GetValue());
    EXPECT_EQ(box->State().Image(), 0);
    EXPECT_FALSE(box->LabelRight());
    EXPECT_TRUE(boxRight->LabelRight());
    EXPECT_EQ(boxRight->State().Image(), 5); // disabled, unchecked
    EXPECT_EQ(sizer->GetItem(box)->GetWindow(), box);
    // The image follows the enabled state as soon as Enable is called, without a paint in between.
    boxRight->Enable();
    EXPECT_EQ(boxRight->State().Image(), 1);
    EXPECT_EQ(VmCheckBox::Attach(4242, panel), nullptr);

    int events = 0;
    bool last = true;
    // Every event must come from the left box, id 1014. IsChecked carries the value after the
    // toggle.
    panel->Bind(wxEVT_CHECKBOX, [&](wxCommandEvent& e) {
        ++events;
        last = e.IsChecked();
        EXPECT_EQ(e.GetId(), 1014);
    });
    panel->Layout();
    Settle(30);
    // The synthetic events go straight to the box with client coordinates. The point (3, 3) lies
    // on the box and (500, 3) is well past its right edge.
    auto mouse = [&](wxEventType type, int x, int y) {
        wxMouseEvent e(type);
        e.SetPosition(wxPoint(x, y));
        e.SetEventObject(box);
        box->ProcessWindowEvent(e);
    };
    // Pressing changes the image, and moving out restores it. Releasing outside the box sends no
    // event, so only a press and release both inside the box toggle it, from checked to unchecked.
    mouse(wxEVT_LEFT_DOWN, 3, 3);
    EXPECT_EQ(box->State().Image(), 2);
    mouse(wxEVT_MOTION, 500, 3); // moved out
    EXPECT_EQ(box->State().Image(), 0);
    mouse(wxEVT_LEFT_UP, 500, 3); // released outside: nothing
    EXPECT_EQ(events, 0);
    mouse(wxEVT_LEFT_DOWN, 3, 3);
    mouse(wxEVT_LEFT_UP, 3, 3);
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(last);
    EXPECT_FALSE(box->GetValue());

    // Space pressed and released toggles the box back on, as a click would, and sends the second
    // event.
    wxKeyEvent down(wxEVT_KEY_DOWN), up(wxEVT_KEY_UP);
    down.m_keyCode = up.m_keyCode = WXK_SPACE;
    box->ProcessWindowEvent(down);
    box->ProcessWindowEvent(up);
    EXPECT_EQ(events, 2);
    EXPECT_TRUE(box->GetValue());

    // The best size must be at least the box's height and leave room for the label beyond the box
    // and a gap.
    const wxSize best = box->GetBestSize();
    EXPECT_GE(best.y, gCheckBoxSize);
    EXPECT_GT(best.x, gCheckBoxSize + 5);
}

/// What the screen shows of `window`'s client area.
wxImage ClientPixels(wxWindow* window)
{
    // The pixels are read from the root window at the client area's screen position. This gives
    // what the display actually shows, including anything that overlaps the window.
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    const wxSize size = window->GetClientSize();
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), origin.x, origin.y, size.x, size.y);
    if (!pixbuf)
        return wxImage();
    wxImage image(size.x, size.y);
    // Rows can be padded, so each row is found by the rowstride rather than width × channels. Only
    // the first three channels are copied, so any alpha is dropped.
    const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* data = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            const guchar* p = data + y * stride + x * channels;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    // The pixbuf is released once its pixels have been copied into the wxImage.
    g_object_unref(pixbuf);
    return image;
}

TEST_F(InstallerControls, CheckBoxFocusFrameGoesAroundTheLabel)
{
    // The dotted focus frame must go around the label, descenders included, not across it: every
    // pixel it adds lies outside the box around the label's text.
    const wxString face = gFontNormal.GetFaceName();
    for (const int dpi : {96, 192}) {
        SetInstallUiScale(dpi);
        // std::abs makes the pixel height positive whatever sign InstallFontHeight returns.
        gFontNormal = wxFont(wxFontInfo(wxSize(0, std::abs(InstallFontHeight(12)))).FaceName(face));
        auto* box = new VmCheckBox(panel, wxID_ANY, "Typography: gjpqy", wxPoint(10, 10));
        box->SetSize(box->GetBestSize());
        auto shot = [&] {
            box->Refresh();
            box->Update();
            Settle(50);
            return ClientPixels(box);
        };
        const wxImage plain = shot();
        // A busy display server may take a while to hand the focus over.
        for (int tries = 0; tries < 40 && !box->HasFocus(); ++tries) {
            frame->Raise();
            box->SetFocus();
            Settle(50);
        }
        ASSERT_TRUE(box->HasFocus()) << dpi;
        const wxImage focused = shot();
        ASSERT_TRUE(plain.IsOk() && focused.IsOk()) << dpi;
        auto colour = [](const wxImage& image, int x, int y) {
            return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
        };
        // The label's ink: every pixel off the background right of the box.
        wxRect ink;
        for (int y = 0; y < plain.GetHeight(); ++y)
            for (int x = gCheckBoxSize + 1; x < plain.GetWidth(); ++x)
                if (colour(plain, x, y) != gBackgroundColour)
                    ink = ink.IsEmpty() ? wxRect(x, y, 1, 1) : ink.Union(wxRect(x, y, 1, 1));
        ASSERT_FALSE(ink.IsEmpty()) << dpi;
        // Each pixel that changes between the two shots is taken to belong to the focus frame.
        // Every such pixel must lie outside the ink box.
        int framePixels = 0;
        for (int y = 0; y < plain.GetHeight(); ++y)
            for (int x = 0; x < plain.GetWidth(); ++x)
                if (colour(plain, x, y) != colour(focused, x, y)) {
                    ++framePixels;
                    EXPECT_FALSE(ink.Contains(x, y)) << dpi << ": the focus frame crosses the label at " << x << "," << y;
                }
        // If fewer pixels changed than the label is wide, no frame is counted as drawn.
        EXPECT_GT(framePixels, ink.width) << dpi << ": no focus frame drawn";
        box->Destroy();
    }
    // The loop replaced gFontNormal, so all fonts are rebuilt for the tests that follow.
    CreateInstallFonts();
}

TEST_F(InstallerControls, LabelBecomesLink)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(panel, 1018, "Command-line Help"));
    panel->SetSizer(sizer);
    int clicks = 0;
    // Only button events with id 1018 count as clicks.
    panel->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) { clicks += e.GetId() == 1018; });
    for (int mode : {1, 2}) {
        SetThemeMode(mode);
        clicks = 0;
        // MakeHyperlinkItem puts a link in place of the label with that id, keeping its text, with
        // an underline and the palette's link colour.
        wxWindow* link = MakeHyperlinkItem(panel, 1018);
        ASSERT_TRUE(link);
        EXPECT_TRUE(IsHyperlink(link));
        EXPECT_TRUE(dynamic_cast<wxGenericStaticText*>(link)); // gets mouse events on GTK
        EXPECT_EQ(panel->FindWindow(1018), link);
        EXPECT_EQ(link->GetLabel(), "Command-line Help");
        EXPECT_TRUE(link->GetFont().GetUnderlined());
        const ThemePalette& p = CurrentPalette();
        EXPECT_EQ(link->GetForegroundColour(), ToColour(p.link));
        // ApplyPageColours recolours the page's children, but the link must keep its own colour.
        ApplyPageColours(panel); // colouring the page afterwards keeps the link's colour
        EXPECT_EQ(link->GetForegroundColour(), ToColour(p.link));

        // The events use y = 2, inside the link. The x values 2000 and 5000 lie far outside it.
        auto mouse = [&](wxEventType type, int x) {
            wxMouseEvent e(type);
            e.SetPosition(wxPoint(x, 2));
            e.SetEventObject(link);
            link->ProcessWindowEvent(e);
        };
        mouse(wxEVT_ENTER_WINDOW, 2);
        EXPECT_EQ(link->GetForegroundColour(), ToColour(p.linkHover));
        mouse(wxEVT_LEAVE_WINDOW, 2000);
        EXPECT_EQ(link->GetForegroundColour(), ToColour(p.link));
        mouse(wxEVT_ENTER_WINDOW, 2);
        // While the button is held, the link shows its normal colour, not the hover colour. A
        // release inside counts one click, and a release away from it counts none.
        mouse(wxEVT_LEFT_DOWN, 2);
        EXPECT_EQ(link->GetForegroundColour(), ToColour(p.link));
        mouse(wxEVT_LEFT_UP, 2);
        EXPECT_EQ(clicks, 1);
        mouse(wxEVT_LEFT_UP, 5000); // released away from the link
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(MakeHyperlink(link), link); // a second call changes nothing
        link->Destroy();
        // The link was destroyed, so a fresh label with the same id is added for the next mode.
        sizer->Add(new wxStaticText(panel, 1018, "Command-line Help"));
    }
}

TEST_F(InstallerControls, HelpDialogShowsTheHelpInTheTheme)
{
    for (int mode : {1, 2}) {
        SetThemeMode(mode);
        CommandLineHelpDialog dialog(frame);
        EXPECT_EQ(dialog.GetTitle(), "Velmora Installation - Command-line Help");
        wxHtmlWindow* text = dialog.TextBox();
        ASSERT_TRUE(text && text->GetParser()->GetSource());
        const wxString source = *text->GetParser()->GetSource();
        EXPECT_NE(source.Find("-q"), wxNOT_FOUND);
        // The help text's HTML carries the page colour of the mode: #ffffff for mode 1 and #141414
        // for mode 2.
        EXPECT_NE(source.Find(mode == 1 ? "#ffffff" : "#141414"), wxNOT_FOUND);
        EXPECT_EQ(dialog.FindWindow(kHelpTitleId)->GetForegroundColour(), gTitleColour);
        EXPECT_EQ(dialog.GetBackgroundColour(), gBackgroundColour);
        // Close ends the dialog with 1.
        dialog.CallAfter([&dialog] {
            wxCommandEvent close(wxEVT_BUTTON, wxID_CANCEL);
            dialog.FindWindow(wxID_CANCEL)->ProcessWindowEvent(close);
        });
        EXPECT_EQ(dialog.ShowModal(), 1);
    }
}

TEST_F(InstallerControls, HelpDialogSpeaksTheInterfaceLanguage)
{
    // Each language number is paired with the heading, close-button label and a word of the help
    // text that it must show.
    const struct {
        int language;
        const char* heading;
        const char* close;
        const char* inText; // a word of that language's help text
    } cases[] = {
        {1, "Hilfe zur Befehlszeile", "Schließen", "Beispiele"},
        {4, "Aide de la ligne de commande", "Fermer", "Exemples"},
        {7, "Ajuda da linha de comando", "Fechar", "Exemplos"},
        {2, "Command-line Help", "Close", "Examples"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        SetInstallLanguage(c.language);
        CommandLineHelpDialog dialog(frame);
        EXPECT_EQ(dialog.FindWindow(kHelpTitleId)->GetLabel(), wxString::FromUTF8(c.heading));
        EXPECT_EQ(dialog.FindWindow(wxID_CANCEL)->GetLabel(), wxString::FromUTF8(c.close));
        const wxString source = *dialog.TextBox()->GetParser()->GetSource();
        EXPECT_NE(source.Find(wxString::FromUTF8(c.inText)), wxNOT_FOUND);
    }
    // Language 2, whose strings the other help test checks, is set again for the tests that
    // follow.
    SetInstallLanguage(2);
}

TEST_F(InstallerControls, HelpPrintsOnAsManyPagesAsItNeeds)
{
    // The test is skipped when either poppler tool is missing.
    QUILLORA_REQUIRE_PROGRAM("pdfinfo");
    QUILLORA_REQUIRE_PROGRAM("pdftotext");
    TempDir dir;
    const std::string help = TextResource("HELP");
    // The help, then the same rows many times over, so the text runs over several pages.
    std::string longHelp = help.substr(0, help.rfind("</body>"));
    for (int i = 0; i < 12; ++i)
        longHelp += help.substr(help.find("<table"), help.find("</table>") + 8 - help.find("<table"));
    longHelp += "</body></html>";

    struct Case {
        std::string html;
        bool several;
    };
    for (const Case& c : {Case{help, false}, Case{longHelp, true}}) {
        const std::string pdf = (dir / "help.pdf").string();
        // PrintHtmlToPdf returns the number of pages it printed, which must match the count
        // pdfinfo reports.
        const int pages = PrintHtmlToPdf(wxString::FromUTF8(c.html), pdf);
        ASSERT_GT(pages, 0);
        EXPECT_EQ(pages > 1, c.several) << pages;
        const RunResult info = testsupport::Run({"pdfinfo", pdf});
        ASSERT_EQ(info.status, 0) << info.output;
        std::smatch m;
        // The capture group takes the number after "Pages:" in pdfinfo's output.
        ASSERT_TRUE(std::regex_search(info.output, m, std::regex(R"(Pages:\s+(\d+))")));
        EXPECT_EQ(std::stoi(m[1]), pages);
        EXPECT_NE(info.output.find("(A4)"), std::string::npos) << info.output;
        const RunResult text = testsupport::Run({"pdftotext", pdf, "-"});
        EXPECT_NE(text.output.find("Quiet installation"), std::string::npos);
        // Each page starts where the previous one stopped: the last row's text is printed once
        // per copy of the table, none lost at a page break.
        size_t rows = 0;
        // Starting the next search one character past each match stops the same occurrence from
        // being counted twice. With 13 copies of the table, the phrase appears 13 times in the
        // long help and once in the short one.
        for (size_t at = 0; (at = text.output.find("double quotes", at)) != std::string::npos; ++at)
            ++rows;
        EXPECT_EQ(rows, c.several ? 13u : 1u);
    }
}

} // namespace
