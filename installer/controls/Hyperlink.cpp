/*
 * Turns a label into a link by tagging it with a marker object, underlining its font, giving it a
 * hand cursor and the theme's link colours, and binding mouse handlers. The marker lets
 * IsHyperlink recognise a label that was already converted. A release inside the label sends a
 * wxEVT_BUTTON through the label's own event processing.
 */
#include "controls/Hyperlink.h"

#include "controls/Theme.h"

#include <wx/stattext.h>
#include <wx/generic/stattextg.h>
#include <wx/sizer.h>

namespace {

/// Marks a label as a link, so a second call leaves it alone.
class HyperlinkMark : public wxClientData {};

// The palette is read on each call, so a theme change shows at the next hover.
void SetLinkColour(wxWindow* label, bool hover)
{
    const ThemePalette& p = CurrentPalette();
    label->SetForegroundColour(ToColour(hover ? p.linkHover : p.link));
    label->Refresh();
}

/// A generic label in place of the native `label`.
wxWindow* ReplaceNativeLabel(wxStaticText* label)
{
    auto* link = new wxGenericStaticText(label->GetParent(), label->GetId(), label->GetLabel(),
                                         label->GetPosition(), wxDefaultSize,
                                         label->GetWindowStyle() & wxALIGN_MASK);
    link->SetFont(label->GetFont());
    link->SetBackgroundColour(label->GetBackgroundColour());
    if (wxSizer* sizer = label->GetContainingSizer())
        sizer->Replace(label, link);
    // The tab order and sizer slot are taken over while the native label still exists, and only
    // then is it destroyed.
    link->MoveAfterInTabOrder(label);
    label->Destroy();
    return link;
}

} // namespace

wxWindow* MakeHyperlink(wxWindow* label)
{
    if (!label)
        return nullptr;
    if (IsHyperlink(label))
        return label;
    if (auto* native = dynamic_cast<wxStaticText*>(label))
        label = ReplaceNativeLabel(native);
    // The window owns and deletes the marker.
    label->SetClientObject(new HyperlinkMark);
    wxFont font = label->GetFont();
    font.SetUnderlined(true);
    label->SetFont(font);
    label->SetCursor(wxCursor(wxCURSOR_HAND));
    SetLinkColour(label, false);
    label->InvalidateBestSize();
    label->Bind(wxEVT_ENTER_WINDOW, [label](wxMouseEvent& e) {
        SetLinkColour(label, true);
        // Skip lets the default mouse handling go on after the colour change.
        e.Skip();
    });
    label->Bind(wxEVT_LEAVE_WINDOW, [label](wxMouseEvent& e) {
        SetLinkColour(label, false);
        e.Skip();
    });
    label->Bind(wxEVT_LEFT_DOWN, [label](wxMouseEvent& e) {
        SetLinkColour(label, false);
        e.Skip();
    });
    label->Bind(wxEVT_LEFT_UP, [label](wxMouseEvent& e) {
        e.Skip();
        // A release after the pointer was dragged off the label sends no click.
        if (!wxRect(label->GetClientSize()).Contains(e.GetPosition()))
            return;
        wxCommandEvent click(wxEVT_BUTTON, label->GetId());
        click.SetEventObject(label);
        label->ProcessWindowEvent(click);
    });
    return label;
}

wxWindow* MakeHyperlinkItem(wxWindow* dialog, int controlId)
{
    wxWindow* label = dialog ? dialog->FindWindow(controlId) : nullptr;
    // FindWindow also matches the dialog's own id, so a dialog with that id is not treated as a
    // label.
    return label && label != dialog ? MakeHyperlink(label) : nullptr;
}

bool IsHyperlink(const wxWindow* window)
{
    return window && dynamic_cast<HyperlinkMark*>(window->GetClientObject()) != nullptr;
}
