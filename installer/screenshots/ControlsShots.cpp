// Pictures of the installer's own controls: check boxes in every state, a link, SVG pictures, a
// painted inner page and welcome page, and the command-line help dialog.

#include "ControlsShots.h"

#include "controls/CheckBox.h"
#include "controls/Fonts.h"
#include "controls/HelpDialog.h"
#include "controls/Hyperlink.h"
#include "controls/PagePainting.h"
#include "controls/SvgPicture.h"
#include "controls/Theme.h"

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace {

/// The check box that holds the keyboard focus in the picture.
constexpr int kFocusedBox = 3101;

/// An inner page with its banner and the controls in every state.
wxFrame* ControlsFrame()
{
    // Only a caption and a close box are given and no resize border, so the frame cannot be
    // resized; its client size is set from the page's best size at the end.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Installer controls", wxDefaultPosition, wxDefaultSize,
                              wxCAPTION | wxCLOSE_BOX);
    auto* page = new wxPanel(frame);
    page->SetFont(gFontNormal);
    UsePagePainting(page);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The banner line sits 58 DIPs below the top of the page, and wxEXPAND stretches it across the
    // whole width; the title follows below it.
    auto* banner = new wxStaticLine(page, kBannerLineId, wxDefaultPosition, wxSize(560, 2));
    sizer->Add(banner, 0, wxEXPAND | wxTOP, page->FromDIP(58));
    auto* title = new wxStaticText(page, 1013, "Check boxes, link and pictures");
    title->SetFont(gFontTitle);
    sizer->Add(title, 0, wxALL, page->FromDIP(14));

    // One entry per stock check box: its label, whether it starts checked, whether it is enabled,
    // and whether the box sits right of its label through wxALIGN_RIGHT.
    struct Box {
        const char* label;
        bool checked, enabled, right;
    };
    const Box boxes[] = {
        {"Unchecked", false, true, false},
        {"Checked", true, true, false},
        {"Unchecked, disabled", false, false, false},
        {"Checked, disabled", true, false, false},
        {"Box at the right", true, true, true},
    };
    // Ids count up from 3000: the five stock boxes take 3000 to 3004, which leaves id at 3005
    // after the loop.
    int id = 3000;
    for (const Box& b : boxes) {
        auto* stock = new wxCheckBox(page, id, b.label, wxDefaultPosition, wxDefaultSize,
                                     b.right ? wxALIGN_RIGHT : 0);
        stock->SetValue(b.checked);
        stock->Enable(b.enabled);
        sizer->Add(stock, 0, wxLEFT | wxBOTTOM, page->FromDIP(14));
        // Each stock box is passed to VmCheckBox::Attach by its own id, together with the page,
        // right after it is added to the sizer.
        VmCheckBox::Attach(id++, page);
    }
    // A pressed box: the space key is held on it.
    auto* pressed = new VmCheckBox(page, 3100, "Pressed (space held)");
    // Only a key-down event is sent and no key-up follows, so the box stays held for the picture.
    wxKeyEvent space(wxEVT_KEY_DOWN);
    space.m_keyCode = WXK_SPACE;
    pressed->ProcessWindowEvent(space);
    sizer->Add(pressed, 0, wxLEFT | wxBOTTOM, page->FromDIP(14));
    // The keyboard focus, around a label with descenders.
    sizer->Add(new VmCheckBox(page, kFocusedBox, "Focused: typography, jumping query"), 0, wxLEFT | wxBOTTOM,
               page->FromDIP(14));

    sizer->Add(new wxStaticText(page, 1018, "Command-line Help"), 0, wxLEFT | wxBOTTOM, page->FromDIP(14));
    MakeHyperlinkItem(page, 1018);

    auto* pictures = new wxBoxSizer(wxHORIZONTAL);
    const char* const names[] = {"IMAGE|ok|1", "IMAGE|warn|1", "IMAGE|error|1", "IMAGE|busy|1|4|0|2"};
    for (const char* name : names) {
        // Each picture starts as a static text labelled with its name; ++id gives them 3006 to
        // 3009, so 3005 is never used.
        pictures->Add(new wxStaticText(page, ++id, name), 0, wxRIGHT, page->FromDIP(14));
    }
    sizer->Add(pictures, 0, wxLEFT | wxBOTTOM, page->FromDIP(14));
    page->SetSizer(sizer);
    // These are exactly the four picture ids: with id at 3009, p runs 3006, 3007, 3008 and 3009.
    // The loop runs after SetSizer, so the placeholders already sit in the page's sizer.
    for (int p = id - 3; p <= id; ++p)
        VmPicture::ReplacePlaceholder(page, p);
    ApplyPageColours(page);
    // The width gets 40 DIPs on top of the page's best width; the height is the best height
    // unchanged.
    frame->SetClientSize(page->GetBestSize().x + page->FromDIP(40), page->GetBestSize().y);
    return frame;
}

/// A welcome page: the illustration at the top left, the logo at the bottom left.
wxFrame* WelcomeFrame()
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Welcome page", wxDefaultPosition, wxDefaultSize,
                              wxCAPTION | wxCLOSE_BOX);
    auto* page = new wxPanel(frame);
    UsePagePainting(page);
    // The vertical line stands 190 DIPs from the left edge and is 330 DIPs tall, which is the full
    // client height set below.
    new wxStaticLine(page, kWelcomeLineId, wxPoint(page->FromDIP(190), 0), wxSize(2, page->FromDIP(330)),
                     wxLI_VERTICAL);
    // The title is placed at 210 DIPs, just right of the vertical line.
    auto* title = new wxStaticText(page, 1013, "Welcome", wxPoint(page->FromDIP(210), page->FromDIP(20)),
                                   page->FromDIP(wxSize(280, 40)));
    title->SetFont(gFontHeading);
    ApplyPageColours(page);
    frame->SetClientSize(page->FromDIP(wxSize(520, 330)));
    return frame;
}

} // namespace

// Builds, shows, saves and destroys each window in turn: the controls frame, the welcome frame,
// then the command-line help dialog.
void ShootInstallerControls(const std::function<void(wxWindow*, const char*)>& save)
{
    wxFrame* controls = ControlsFrame();
    controls->Show();
    // The frame is raised first so that it is the active window when the focus is set. If no
    // window with that id is found, the picture is taken without a focused box.
    if (wxWindow* focused = controls->FindWindow(kFocusedBox)) {
        controls->Raise();
        focused->SetFocus();
    }
    save(controls, "controls");
    controls->Destroy();

    wxFrame* welcome = WelcomeFrame();
    welcome->Show();
    save(welcome, "controls-welcome-painting");
    welcome->Destroy();

    // The dialog is shown with Show rather than ShowModal, so save is called directly and no
    // nested modal loop is needed.
    auto* help = new CommandLineHelpDialog(nullptr);
    help->Show();
    save(help, "112-command-line-help");
    help->Destroy();
}
