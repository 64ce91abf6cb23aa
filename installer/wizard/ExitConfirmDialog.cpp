#include "wizard/ExitConfirmDialog.h"

#include "core/WizardFlow.h"
#include "wizard/InstallFonts.h"
#include "wizard/PageTexts.h"
#include "controls/PagePainting.h"
#include "controls/SvgPicture.h"
#include "controls/Theme.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

/// The template, in pixels at 96 pixels per inch: the client size and every child's edges.
constexpr int kWidth = 400, kHeight = 190;
struct Child {
    int id;
    EdgeRect rect;
    bool button;
};
constexpr Child kChildren[] = {
    {1087, {12, 12, 44, 44}, false},  {1001, {56, 12, 388, 52}, false}, {1002, {56, 58, 388, 80}, false},
    {1003, {56, 86, 388, 126}, false}, {1, {196, 146, 286, 170}, true},  {2, {296, 146, 386, 170}, true},
};

} // namespace

ExitConfirmDialog::ExitConfirmDialog(wxWindow* parent)
    : wxDialog(parent, kDialogExitConfirm, wxString::FromUTF8(PageText(kDialogExitConfirm, 0)))
{
    SetFont(gFontNormal);
    // The template grows by 12 %; the buttons move down a little more.
    SetClientSize(FromDIP(wxSize(GrowExitDialogLength(kWidth), GrowExitDialogLength(kHeight))));
    for (const Child& child : kChildren) {
        const EdgeRect g = GrowExitDialogChild(child.rect, child.button);
        const wxRect rect(FromDIP(wxPoint(g.left, g.top)), FromDIP(wxSize(g.right - g.left, g.bottom - g.top)));
        if (child.id == 1087) {
            new wxStaticText(this, child.id, "IMAGE|warn|1", rect.GetPosition(), rect.GetSize());
            VmPicture::ReplacePlaceholder(this, child.id);
        } else if (child.button) {
            auto* button = new wxButton(this, child.id, wxString::FromUTF8(PageText(kDialogExitConfirm, child.id)),
                                        rect.GetPosition(), rect.GetSize());
            button->SetFont(gFontNormal);
            Bind(wxEVT_BUTTON, [this, id = child.id](wxCommandEvent&) { EndModal(id == 1 ? 0 : 1); }, child.id);
            if (child.id == 1)
                button->SetDefault();
        } else {
            // The paragraph keeps the size it is given here: left to size itself, the label would
            // take its unwrapped width again when its font or colours change later.
            auto* text = new wxStaticText(this, child.id,
                                          wxString::FromUTF8(ExpandedPageText(kDialogExitConfirm, child.id)),
                                          rect.GetPosition(), rect.GetSize(), wxST_NO_AUTORESIZE);
            text->SetFont(gFontNormal);
            text->Wrap(rect.width);
        }
    }
    FitParagraphsToText();
    FitButtonsToLabels();
    SetEscapeId(2);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndModal(1); });
    UsePagePainting(this);
    ApplyPageColours(this);
    CentreOnParent();
}

void ExitConfirmDialog::FitParagraphsToText()
{
    // Each paragraph, wrapped to the template's width, gets the height of all its lines; a longer
    // one pushes the paragraphs below it, the buttons and the dialog's bottom edge down.
    wxClientDC dc(this);
    dc.SetFont(gFontNormal);
    const int gap = FromDIP(6);
    int bottom = 0;
    int pushed = 0;
    for (const Child& child : kChildren) {
        wxWindow* window = FindWindow(child.id);
        if (!window || child.button || child.id == 1087)
            continue;
        wxRect rect = window->GetRect();
        const int templateBottom = rect.GetBottom() + 1;
        const int needed = dc.GetMultiLineTextExtent(window->GetLabel()).y + FromDIP(2);
        rect.y = std::max(rect.y, bottom + gap);
        rect.height = std::max(rect.height, needed);
        window->SetSize(rect);
        bottom = rect.GetBottom() + 1;
        pushed = std::max(pushed, bottom - templateBottom);
    }
    if (pushed <= 0)
        return;
    for (const Child& child : kChildren)
        if (wxWindow* button = child.button ? FindWindow(child.id) : nullptr)
            button->Move(button->GetPosition() + wxPoint(0, pushed));
    SetClientSize(GetClientSize() + wxSize(0, pushed));
}

void ExitConfirmDialog::FitButtonsToLabels()
{
    // Longer labels of other languages widen their button leftwards from the right edge, keeping
    // the template's gap between the two buttons.
    auto* resume = FindWindow(1);
    auto* exit = FindWindow(2);
    if (!resume || !exit)
        return;
    const int padding = FromDIP(16);
    const int gap = exit->GetRect().GetLeft() - resume->GetRect().GetRight() - 1;
    int right = exit->GetRect().GetRight() + 1;
    for (wxWindow* button : {exit, resume}) {
        wxRect r = button->GetRect();
        r.width = std::max(r.width, button->GetBestSize().x + padding);
        r.x = right - r.width;
        button->SetSize(r);
        right = r.x - gap;
    }
}

bool ConfirmExit(wxWindow* owner)
{
    ExitConfirmDialog dialog(owner);
    return dialog.ShowModal() == 1;
}
