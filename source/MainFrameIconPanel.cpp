// The icons pane of the main window: building the icon panel (icons view, web view for a family's
// introduction page, the bar with the display switches and the thumbnail size slider), the
// handlers of the switches and the slider, and loading the introduction page.
#include "MainFrame.h"

#include "Options.h"
#include "controls/ArtProvider.h"
#include "controls/CaptionFonts.h"
#include "controls/ThemeColours.h"
#include "controls/ThumbnailCtrl.h"
#include "controls/ToggleButton.h"
#include "library/BrowsingViews.h"
#include "library/GenerationPanel.h"
#include "library/GenerationPreview.h"
#include "library/IconPanel.h"
#include "library/IconSetTree.h"
#include "platform/SafeWebView.h"
#include "utilities/CommandIds.h"
#include "utilities/Dpi.h"
#include "utilities/Fonts.h"
#include "utilities/Globals.h"

#include <wx/fileconf.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/webview.h>

#include <algorithm>
#include <string>

namespace {

vmToggleButton* MakeSwitch(wxWindow* parent, int id, const wxString& label, bool* option) {
    const int width = GetTextWidth(label, parent, GetMediumCaptionFont()) + ScaleByDpi(42);
    auto* toggle = new vmToggleButton(parent, id, label, wxDefaultPosition, wxSize(width, ScaleByDpi(29)));
    toggle->SetBackgroundColour(gColourFrame);
    toggle->m_state = *option;
    toggle->m_option = option;
    return toggle;
}

/// A 1 x 1 spacer with a border: the gaps between the bar's items.
void AddGap(wxBoxSizer* sizer, int flags, int border) { sizer->Add(1, 1, 0, flags, ScaleByDpi(border)); }

/// Every cached item image of both browsing views dropped and repainted in the current look.
void RerenderBrowsingViews() {
    for (wxWindow* window : {gIconsView, gOverlaysView}) {
        if (auto* view = dynamic_cast<wxThumbnailCtrl*>(window)) {
            view->SetDark(gIconPanelDarkMode);
            view->ClearItemBitmaps();
            view->Refresh(true);
        }
    }
}

void WriteOption(const char* key) {
    if (gConfig) WriteOptionNow(*gConfig, key);
}

}  // namespace

wxPanel* MainFrame::BuildIconPanel() {
    const auto S = [](int value) { return ScaleByDpi(value); };
    auto* panel = new vmIconPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    gIconPanelSizer = new wxBoxSizer(wxVERTICAL);
    auto* area = new wxBoxSizer(wxHORIZONTAL);
    auto* bar = new wxBoxSizer(wxHORIZONTAL);

    auto* icons = new vmIconThumbnailCtrl(panel, cmd::kIconsView, wxDefaultPosition, wxDefaultSize,
                                          wxVSCROLL | wxHSCROLL | wxBORDER_NONE | 0x70);
    icons->SetMargin(S(25));
    icons->RecalculateItemSize();
    icons->SetDark(gIconPanelDarkMode);
    gIconsView = icons;
    area->Add(icons, 1, wxEXPAND);

    // The introduction page comes with the icon family's folder: it is shown with scripts off and
    // without access to other files, like the program's own pages. In the dark theme a family
    // without a page, and every page while it loads, shows the panel's colour, not the engine's white.
    gIconPanelWebView = platform::CreateSafeWebView(panel, wxString(), wxDefaultSize,
                                                    gInterfaceColorMode == 2 ? gColourFrame : wxNullColour,
                                                    wxBORDER_NONE);
    if (gIconPanelWebView) {
        gIconPanelWebView->Hide();
        area->Add(gIconPanelWebView, 1, wxEXPAND);
    }
    gIconPanelSizer->Add(area, 1, wxEXPAND);
    // Dark mode on a set without dark-mode colours says, on a line of its own below the icons, that
    // its icons stay as they are (shortened with an ellipsis in a narrow pane; the tip holds it all).
    gIconPanelDarkNote = new wxStaticText(panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                          wxST_ELLIPSIZE_END);
    gIconPanelDarkNote->SetForegroundColour(gInterfaceColorMode == 2 ? wxColour(150, 150, 150) : wxColour(110, 110, 110));
    gIconPanelDarkNote->SetMinSize(wxSize(S(60), -1));
    gIconPanelDarkNote->Hide();
    gIconPanelSizer->Add(gIconPanelDarkNote, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, S(10));
    gIconPanelSizer->Add(0, S(10));

    bar->AddStretchSpacer(1);
    gIconPanelBackgroundToggle = MakeSwitch(panel, cmd::kBackgroundSwitch, _("Background"), &gIconPanelBackground);
    bar->Add(gIconPanelBackgroundToggle, 0, wxTOP, S(3));
    AddGap(bar, wxALL, 5);
    gIconPanelFilledToggle = MakeSwitch(panel, cmd::kFilledSwitch, _("Filled"), &gIconPanelFilled);
    bar->Add(gIconPanelFilledToggle, 0, wxTOP, S(3));
    AddGap(bar, wxALL, 5);
    gIconPanelDarkToggle = MakeSwitch(panel, cmd::kDarkModeIconsSwitch, _("Dark Mode Icons"), &gIconPanelDarkMode);
    bar->Add(gIconPanelDarkToggle, 0, wxTOP, S(3));
    AddGap(bar, wxALL, 5);
    bar->Add(new wxStaticBitmap(panel, wxID_ANY, LoadSmallBitmapBundle("icon_size_small", true), wxDefaultPosition,
                                wxDefaultSize, 0, "staticBitmap"),
             0, wxTOP, S(10));
    gIconSizeSlider = new wxSlider(panel, cmd::kIconSizeSlider, std::clamp(gIconDisplaySize, 40, 256), 40, 256,
                                   wxDefaultPosition, wxSize(S(100), S(29)), wxSL_HORIZONTAL, wxDefaultValidator,
                                   "slider");
    ApplyThemeToSlider(gIconSizeSlider);
    bar->Add(gIconSizeSlider, 0, wxTOP, S(4));
    bar->Add(new wxStaticBitmap(panel, wxID_ANY, LoadSmallBitmapBundle("icon_size_large", true), wxDefaultPosition,
                                wxDefaultSize, 0, "staticBitmap"),
             0, wxTOP, S(5));
    AddGap(bar, wxLEFT | wxRIGHT, 10);
    AddGap(bar, wxLEFT | wxRIGHT, 4);
    gIconPanelSizer->Add(bar, 0, wxEXPAND);
    gIconPanelSizer->Add(0, S(8));
    panel->SetSizer(gIconPanelSizer);

    panel->SetViews(icons, gIconPanelWebView);
    panel->showOverlaysPane = [this](bool show) { ShowOverlaysPane(show); };
    panel->UpdateIconSetInfo();
    return panel;
}

void MainFrame::BindIconPanelCommands() {
    Bind(wxEVT_BUTTON, &MainFrame::OnIconDarkModeToggle, this, cmd::kDarkModeIconsSwitch);
    Bind(wxEVT_BUTTON, &MainFrame::OnIconFilledToggle, this, cmd::kFilledSwitch);
    Bind(wxEVT_BUTTON, &MainFrame::OnIconBackgroundToggle, this, cmd::kBackgroundSwitch);
    // Every one of the slider's scroll events.
    const auto slider = &MainFrame::OnIconSizeSlider;
    const int id = cmd::kIconSizeSlider;
    Bind(wxEVT_SCROLL_TOP, slider, this, id);
    Bind(wxEVT_SCROLL_BOTTOM, slider, this, id);
    Bind(wxEVT_SCROLL_LINEUP, slider, this, id);
    Bind(wxEVT_SCROLL_LINEDOWN, slider, this, id);
    Bind(wxEVT_SCROLL_PAGEUP, slider, this, id);
    Bind(wxEVT_SCROLL_PAGEDOWN, slider, this, id);
    Bind(wxEVT_SCROLL_THUMBTRACK, slider, this, id);
    Bind(wxEVT_SCROLL_THUMBRELEASE, slider, this, id);
    Bind(wxEVT_SCROLL_CHANGED, slider, this, id);
}

void MainFrame::RerenderViewsInDarkMode() {
    if (auto* panel = dynamic_cast<vmIconPanel*>(gIconPanel)) panel->UpdateIconSetInfo();
    RerenderBrowsingViews();
    if (auto* preview = dynamic_cast<vmGenerationReportCtrl*>(gGenerationPreview)) preview->Invalidate();
}

void MainFrame::OnIconDarkModeToggle(wxCommandEvent&) {
    WriteOption("Options/IconPanelDarkMode");
    RerenderViewsInDarkMode();
}

void MainFrame::OnIconFilledToggle(wxCommandEvent&) {
    WriteOption("Options/IconPanelFilled");
    // Filled variants are other files: the timer reloads the set at its next tick.
    m_refreshIcons = true;
}

void MainFrame::OnIconBackgroundToggle(wxCommandEvent&) {
    WriteOption("Options/IconPanelBackground");
    RerenderBrowsingViews();
    if (auto* preview = dynamic_cast<vmGenerationReportCtrl*>(gGenerationPreview)) {
        preview->Invalidate();
        if (auto* panel = dynamic_cast<vmGenerationPanel*>(gGenerationPanel)) {
            panel->UpdateControls();
            panel->UpdateColorizeControls();
        }
    }
}

void MainFrame::OnIconSizeSlider(wxScrollEvent& event) {
    gIconDisplaySize = std::clamp(event.GetPosition(), 40, 256);
    WriteOption("Options/IconDisplaySize");
    if (auto* icons = dynamic_cast<wxThumbnailCtrl*>(gIconsView))
        icons->SetThumbnailImageSize(wxSize(gIconDisplaySize, gIconDisplaySize));
    const int overlay = std::max(gIconDisplaySize / 2, 40);
    if (auto* overlays = dynamic_cast<wxThumbnailCtrl*>(gOverlaysView))
        overlays->SetThumbnailImageSize(wxSize(overlay, overlay));
}

void MainFrame::ShowIntroPage() {
    auto* panel = dynamic_cast<vmIconPanel*>(gIconPanel);
    if (!panel || !gIconPanelWebView) return;
    ShowOverlaysPane(false);
    panel->ShowIntroPage(GetSelectedTreeFolder());
}
