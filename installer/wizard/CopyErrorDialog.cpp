/*
 * Builds the copy-error dialog: an error picture beside five texts taken from the page texts of
 * kDialogCopyError, with four buttons below. Each button ends the modal loop with its own id, so
 * ShowModal returns 4, 2, 5 or 6. Escape and closing the window both return 2.
 */
#include "wizard/CopyErrorDialog.h"

#include "wizard/InstallFonts.h"
#include "wizard/PageTexts.h"
#include "controls/SvgPicture.h"
#include "controls/Theme.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CopyErrorDialog::CopyErrorDialog(wxWindow* parent)
    : wxDialog(parent, kDialogCopyError, wxString::FromUTF8(PageText(kDialogCopyError, 0)))
{
    SetFont(gFontNormal);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, 1088, "IMAGE|error|1"), 0, wxALL, FromDIP(12));
    auto* texts = new wxBoxSizer(wxVERTICAL);
    for (int id : {1002, 1003, 1004, 1008, 1007}) {
        auto* text = new wxStaticText(this, id, wxString::FromUTF8(ExpandedPageText(kDialogCopyError, id)));
        // Texts 1003 and 1008 are bold; text 1008 also gets 14 DIPs of space below it instead of
        // 6.
        text->SetFont(id == 1003 || id == 1008 ? gFontBold : gFontNormal);
        text->Wrap(FromDIP(420));
        texts->Add(text, 0, wxBOTTOM, FromDIP(id == 1008 ? 14 : 6));
    }
    row->Add(texts, 1, wxTOP | wxRIGHT, FromDIP(12));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    for (int id : {4, 2, 5, 6}) {
        auto* button = new wxButton(this, id, wxString::FromUTF8(PageText(kDialogCopyError, id)));
        buttons->Add(button, 0, wxLEFT, FromDIP(8));
        Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) { EndModal(id); }, id);
        // Button 4 is the default, so Enter chooses it.
        if (id == 4)
            button->SetDefault();
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 1, wxEXPAND);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, FromDIP(12));
    SetEscapeId(2);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndModal(2); });
    // The picture placeholder is replaced before SetSizerAndFit measures the layout.
    VmPicture::ReplacePlaceholder(this, 1088);
    SetSizerAndFit(sizer);
    // Painted with the plain background: its folder label 1008 is no banner line.
    ApplyPageColours(this);
    CentreOnParent();
}
