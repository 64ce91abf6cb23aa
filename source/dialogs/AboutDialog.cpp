/*
 * Builds the about box: a picture column on the left, and on the right the name, version, rights
 * notice, links, notice text and OK button, fitted by sizers. ProgramVersionText formats the
 * version constants. Link clicks are handled on the dialog and go through OpenWebPage, so the
 * hyperlink control does not open them itself.
 */
#include "AboutDialog.h"

#include "DialogFonts.h"
#include "controls/Resources.h"
#include "controls/ThemeColours.h"
#include "controls/WebPage.h"
#include "utilities/Dpi.h"
#include "utilities/Globals.h"

#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/hyperlink.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace {
constexpr int kVersionMajor = 2;
constexpr int kVersionMinor = 10;
}  // namespace

// The minor part is padded to two digits: 2 and 10 give "2.10", and a minor of 5 would give
// "2.05".
wxString ProgramVersionText() { return wxString::Format("%d.%02d", kVersionMajor, kVersionMinor); }

vmAboutDialog::vmAboutDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("About Velmora Quillora"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE) {
    // These statics are filled by the first dialog built and reused by every later one for the
    // rest of the run.
    static wxFont titleFont;
    static wxFont versionFont;
    static wxFont noticeFont;
    if (!titleFont.IsOk()) {
        titleFont = MakeDialogFont(this, true, 32, 300);
        versionFont = MakeDialogFont(this, false, 12, 700);
        noticeFont = MakeDialogFont(this, false, 10, 0);
    }

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    const int pictureSize = ScaleByDpi(128);
    left->Add(new wxStaticBitmap(this, wxID_ANY, LoadResourceBitmapBundle("application", 128), wxDefaultPosition,
                                 wxSize(pictureSize, pictureSize)),
              0, wxLEFT | wxRIGHT | wxTOP, ScaleByDpi(20));

    auto* right = new wxBoxSizer(wxVERTICAL);
    // The minimum keeps the right column at least 350 by 200 scaled pixels however short its texts
    // are.
    right->SetMinSize(wxSize(ScaleByDpi(350), ScaleByDpi(200)));
    right->AddSpacer(ScaleByDpi(8));
    auto* name = new wxStaticText(this, wxID_ANY, "Velmora Quillora", wxDefaultPosition,
                                  wxSize(ScaleByDpi(350), ScaleByDpi(40)));
    name->SetFont(titleFont);
    name->SetForegroundColour(gColourAccent);
    right->Add(name, 0, wxLEFT | wxBOTTOM, ScaleByDpi(5));

    // The rows the layout leaves open: version, rights notice, the maker's link, the notices and
    // the licence link.
    auto* version = new wxStaticText(this, wxID_ANY, wxString::Format(_("Version %s"), ProgramVersionText()));
    version->SetFont(versionFont);
    right->Add(version, 0, wxLEFT, ScaleByDpi(5));
    right->AddSpacer(ScaleByDpi(3));
    // The year comes from the clock when the dialog is built.
    right->Add(new wxStaticText(this, wxID_ANY,
                                wxString::Format(_("Copyright (c) %d Velmora. All rights reserved."),
                                                 wxDateTime::Now().GetYear())),
               0, wxLEFT, ScaleByDpi(5));
    right->AddSpacer(ScaleByDpi(3));
    auto* site = new wxHyperlinkCtrl(this, wxID_ANY, kMakerSiteHost, kMakerSiteUrl);
    right->Add(site, 0, wxLEFT, ScaleByDpi(5));
    right->AddSpacer(ScaleByDpi(36));
    auto* notice = new wxStaticText(
        this, wxID_ANY,
        _("This program is protected by copyright law and international treaties.\nUnauthorized reproduction or "
          "distribution of this program, or any portion\nof it, may result in severe civil and criminal "
          "penalties."));
    notice->SetFont(noticeFont);
    right->Add(notice, 0, wxLEFT | wxRIGHT, ScaleByDpi(5));
    right->AddSpacer(ScaleByDpi(6));
    auto* licence = new wxHyperlinkCtrl(this, wxID_ANY, _("License Agreement"), kLicenceUrl);
    right->Add(licence, 0, wxLEFT, ScaleByDpi(5));
    auto* ok = new wxButton(this, wxID_OK, _("OK"));
    right->Add(ok, 0, wxALIGN_RIGHT | wxALL, 15);

    // In mode 2 both links get fixed blue normal and hover colours instead of the control's
    // defaults.
    if (gInterfaceColorMode == 2)
        for (wxHyperlinkCtrl* link : {site, licence}) {
            link->SetNormalColour(wxColour(75, 127, 219));
            link->SetHoverColour(wxColour(84, 147, 239));
        }

    row->Add(left, 0, wxEXPAND | wxALL, 1);
    row->Add(right, 0, wxEXPAND | wxALL, 1);
    SetSizerAndFit(row);
    // Escape closes the dialog as OK, its only button.
    SetEscapeId(wxID_OK);
    ok->SetFocus();
    // Both links open their page through the program's opener, which tells when no browser starts.
    Bind(wxEVT_HYPERLINK, [this](wxHyperlinkEvent& event) { OpenWebPage(event.GetURL(), this); });
}
