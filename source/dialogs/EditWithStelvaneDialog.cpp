/*
 * Builds a fixed recommendation dialog. A scaled picture sits on the left. On the right is a
 * column of texts built from a table of gaps, a heading, feature titles and body paragraphs,
 * ending in a download button and a close button. The two fonts are function-local statics made on
 * the first construction, so later dialogs reuse them. The download button ends a modal run with
 * kEditWithDownloadCode or hides a modeless dialog. Close, Escape and the affirmative action all
 * resolve to wxID_OK.
 */
#include "EditWithStelvaneDialog.h"

#include "controls/DialogEnds.h"
#include "DialogFonts.h"
#include "controls/Resources.h"
#include "controls/ThemeColours.h"
#include "utilities/Dpi.h"
#include "utilities/TextUtils.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

vmEditWithStelvaneDialog::vmEditWithStelvaneDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Edit With Velmora Stelvane"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE) {
    // The IsOk check on headingFont alone gates both fonts, so featureFont is only ever set in the
    // same branch.
    static wxFont headingFont;
    static wxFont featureFont;
    if (!headingFont.IsOk()) {
        // Heading: interface face, 25 px, weight 300. Feature titles: the window's face, 14 px,
        // weight 700.
        headingFont = MakeDialogFont(this, true, 25, 300);
        featureFont = MakeDialogFont(this, false, 14, 700);
    }

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const wxSize pictureSize(ScaleByDpi(300), ScaleByDpi(360));
    // When the resource fails to load, the image is not OK and no rescale happens. An empty bitmap
    // of the same fixed size then keeps the column's layout unchanged.
    wxImage picture = LoadResourceBitmap("ad_stelvane").ConvertToImage();
    if (picture.IsOk()) picture.Rescale(pictureSize.x, pictureSize.y, wxIMAGE_QUALITY_BICUBIC);
    row->Add(new wxStaticBitmap(this, wxID_ANY, picture.IsOk() ? wxBitmap(picture) : wxBitmap(), wxDefaultPosition,
                                pictureSize),
             0, wxEXPAND, 0);

    auto* right = new wxBoxSizer(wxVERTICAL);
    const int width = ScaleByDpi(410);
    right->SetMinSize(wxSize(width, ScaleByDpi(200)));
    // Each table row is either a spacer, whose size is its height in unscaled pixels, or a text in
    // one of three styles, whose size is its text box's unscaled height.
    enum Kind { Gap, Heading, Feature, Body };
    struct Item {
        Kind kind;
        int size;  // gap or text height
        const char* text;
    };
    // wxTRANSLATE only marks these strings for extraction; each is translated when its static text
    // is made in the loop below.
    const Item items[] = {
        {Gap, 5, nullptr},
        {Heading, 40, wxTRANSLATE("Edit with Velmora Stelvane")},
        {Gap, 3, nullptr},
        {Feature, 20, wxTRANSLATE("Optimized for Performance and Productivity")},
        {Gap, 2, nullptr},
        {Body, 40, wxTRANSLATE("Skip the bloated design tools. Fast and lightweight, Stelvane launches instantly and "
                               "keeps you in the flow.")},
        {Gap, 5, nullptr},
        {Feature, 20, wxTRANSLATE("Designed for Developers")},
        {Gap, 2, nullptr},
        {Body, 40, wxTRANSLATE("Made by coders for coders. Stelvane focuses on fast SVG icon editing with live code "
                               "export.")},
        {Gap, 5, nullptr},
        {Feature, 20, wxTRANSLATE("Exclusive Tools for Icon Creation")},
        {Gap, 2, nullptr},
        {Body, 50, wxTRANSLATE("Use smart features made just for icons: badge overlays, cutouts, shadows, and one-click "
                               "UI state variants.")},
        {Gap, 5, nullptr},
        {Body, 40, wxTRANSLATE("We recommend giving it a try by downloading and installing the free 30-day trial "
                               "available on our website.")},
        {Gap, 16, nullptr},
    };
    for (const Item& item : items) {
        if (item.kind == Gap) {
            right->AddSpacer(ScaleByDpi(item.size));
            continue;
        }
        // Every text box is the column's width and the item's scaled height, and is wrapped to
        // that width so a longer translation breaks into lines.
        auto* text = new wxStaticText(this, wxID_ANY, wxGetTranslation(item.text), wxDefaultPosition,
                                      wxSize(width, ScaleByDpi(item.size)));
        text->Wrap(width);
        // Headings take the accent colour and a bottom gap, feature titles sit flush above their
        // body text, and body text gets a margin on both sides.
        if (item.kind == Heading) {
            text->SetFont(headingFont);
            text->SetForegroundColour(gColourAccent);
            right->Add(text, 0, wxLEFT | wxBOTTOM, ScaleByDpi(5));
        } else if (item.kind == Feature) {
            text->SetFont(featureFont);
            right->Add(text, 0, wxLEFT, ScaleByDpi(5));
        } else {
            right->Add(text, 0, wxLEFT | wxRIGHT, ScaleByDpi(5));
        }
        KeepWholeText(text);  // every line, in the item's font and the language's length
    }
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // The button's id is the dialog's end code, which the handler bound below filters on.
    auto* download = new wxButton(this, kEditWithDownloadCode, PadWithSpaces(_("Download Velmora Stelvane..."), 3));
    buttons->Add(download, 0, wxLEFT, 95);
    buttons->Add(new wxButton(this, wxID_OK, PadWithSpaces(_("Close"), 3)), 0, wxLEFT, 20);
    right->Add(buttons);

    row->Add(right, 0, wxEXPAND | wxLEFT | wxRIGHT, ScaleByDpi(25));
    SetSizerAndFit(row);
    // Escape and the affirmative action both resolve to the Close button's id, so closing by
    // either ends with wxID_OK.
    SetEscapeId(wxID_OK);
    SetAffirmativeId(wxID_OK);
    download->SetFocus();
    // In a modal run the caller receives kEditWithDownloadCode. A modeless dialog only hides, with
    // no return code set.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (IsModal())
            EndModal(kEditWithDownloadCode);
        else
            Hide();
    }, kEditWithDownloadCode);
}
