/*
 * Draws the main window's tools on rounded fills tinted from the highlight colour, with image and
 * label placed by the text orientation. It shows the overflow arrow only while a tool is cut off.
 * DrawButton and DrawDropDownButton share MeasureText, PlaceContent, ToolbarButtonFill and
 * ToolbarTextColour, and treat gInterfaceColorMode 2 as the dark theme. The overflow menu is built
 * by the generic art from a copy of the items whose short help OverflowMenuText has rewritten.
 */
#include "controls/ToolbarArt.h"

#include "controls/ThemeColours.h"
#include "utilities/Globals.h"

#include <wx/dc.h>
#include <wx/settings.h>

namespace {

/// Positions of a tool's image and label within the button part (`width` wide from rect.x):
/// text below the image (the default), text right of it, else both at the origin.
void PlaceContent(int orientation, const wxRect& rect, int width, wxSize bitmap, int textWidth, int textHeight,
                  int gap, wxPoint* image, wxPoint* text) {
    *image = *text = wxPoint(0, 0);
    // With text below, the image is centred across the button part and vertically in the space
    // above the text, and the text sits one pixel off the bottom. Example: rect 0,0 60x40, image
    // 16x16, text 30x12 gives the image at 22,6 and the text at 16,27.
    if (orientation == wxAUI_TBTOOL_TEXT_BOTTOM) {
        *image = wxPoint(rect.x + width / 2 - bitmap.x / 2, rect.y + (rect.height - textHeight) / 2 - bitmap.y / 2);
        *text = wxPoint(rect.x + width / 2 - textWidth / 2 + 1, rect.y + rect.height - textHeight - 1);
    } else if (orientation == wxAUI_TBTOOL_TEXT_RIGHT) {
        *image = wxPoint(rect.x + gap, rect.y + rect.height / 2 - bitmap.y / 2);
        *text = wxPoint(image->x + gap + bitmap.x, rect.y + rect.height / 2 - textHeight / 2);
    }
}

}  // namespace

wxColour ToolbarButtonFill(int state, bool sticky, bool darkTheme) {
    // The disabled bit wins over every other bit, so a disabled checked tool gets no fill.
    if (state & wxAUI_BUTTON_STATE_DISABLED) return wxColour();
    const bool checked = state & wxAUI_BUTTON_STATE_CHECKED;
    int lightness;  // light theme; the dark theme mirrors it around 100
    // Pressed is darkest, then hovered or sticky, then checked alone; being checked lowers the
    // first two by 10. In the dark theme 200 minus the value mirrors it, so a pressed checked tool
    // gets 140 instead of 60.
    if (state & wxAUI_BUTTON_STATE_PRESSED)
        lightness = checked ? 60 : 70;
    else if ((state & wxAUI_BUTTON_STATE_HOVER) || sticky)
        lightness = checked ? 70 : 80;
    else if (checked)
        lightness = 80;
    else
        return wxColour();
    if (darkTheme) lightness = 200 - lightness;
    return gColourHighlight.ChangeLightness(lightness);
}

wxColour ToolbarTextColour(bool disabled, bool darkTheme) {
    if (darkTheme) return disabled ? wxColour(120, 120, 120) : wxColour(240, 240, 240);
    return wxSystemSettings::GetColour(disabled ? wxSYS_COLOUR_GRAYTEXT : wxSYS_COLOUR_BTNTEXT);
}

bool ToolBarCutsOffTools(const wxAuiToolBar& bar) {
    for (int i = 0; i < int(bar.GetToolCount()); ++i) {
        const wxAuiToolBarItem* item = bar.FindToolByIndex(i);
        // Only tools of kind wxITEM_NORMAL count; a tool of any other kind that does not fit never
        // makes this true.
        if (item && item->GetKind() == wxITEM_NORMAL && !bar.GetToolFitsByIndex(i)) return true;
    }
    return false;
}

wxString OverflowMenuText(const wxString& tip) {
    if (!tip.EndsWith(")")) return tip;
    const size_t open = tip.rfind(" (");
    if (open == wxString::npos) return tip;
    // The shortcut is the text between the last " (" and the final ")". For "Help (F1)", open is 4
    // and the result is "F1".
    const wxString shortcut = tip.substr(open + 2, tip.length() - open - 3);
    // A key name: a function key, or keys joined by "+" (Ctrl+O, Alt+Enter, Strg+O).
    bool functionKey = shortcut.length() >= 2 && shortcut.length() <= 3 && shortcut[0] == 'F';
    for (size_t i = 1; functionKey && i < shortcut.length(); ++i) functionKey = wxIsdigit(shortcut[i]);
    // A joined key needs a "+" after its first character, must not end in "+" and must have no
    // space, so an ordinary remark in parentheses stays in the tip.
    const bool joined = shortcut.Find('+') > 0 && !shortcut.EndsWith("+") && shortcut.Find(' ') == wxNOT_FOUND;
    if (!functionKey && !joined) return tip;
    // The tab puts the shortcut in the menu's accelerator column.
    return tip.substr(0, open) + "\t" + shortcut;
}

wxAuiToolBarArt* VelmoraToolBarArtProvider::Clone() {
    return new VelmoraToolBarArtProvider(*this);
}

void VelmoraToolBarArtProvider::DrawBackground(wxDC& dc, wxWindow* window, const wxRect& rect) {
    wxAuiGenericToolBarArt::DrawBackground(dc, window, rect);
}

void VelmoraToolBarArtProvider::DrawPlainBackground(wxDC& dc, wxWindow*, const wxRect& rect) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(gColourBackground));
    dc.DrawRectangle(rect);
}

void VelmoraToolBarArtProvider::MeasureText(wxDC& dc, const wxAuiToolBarItem& item, int* textWidth,
                                            int* textHeight) const {
    *textWidth = *textHeight = 0;
    if (!(m_flags & wxAUI_TB_TEXT)) return;
    dc.SetFont(m_font);
    int unused = 0;
    // The height comes from a fixed sample with tall and descending letters, so every label gets
    // the same height whatever its own letters are.
    dc.GetTextExtent("ABCDHgj", &unused, textHeight);
    dc.GetTextExtent(item.GetLabel(), textWidth, &unused);
}

void VelmoraToolBarArtProvider::DrawButton(wxDC& dc, wxWindow* window, const wxAuiToolBarItem& item,
                                           const wxRect& rect) {
    int tw = 0, th = 0;
    MeasureText(dc, item, &tw, &th);
    const wxBitmap bitmap = item.GetCurrentBitmapFor(window);
    const wxSize bs = bitmap.IsOk() ? bitmap.GetLogicalSize() : wxSize(0, 0);

    wxPoint image, text;
    // A plain button uses its full rect width as the button part. FromDIP(3) is the gap used only
    // when the text is on the right.
    PlaceContent(m_textOrientation, rect, rect.width, bs, tw, th, window->FromDIP(3), &image, &text);

    const bool dark = gInterfaceColorMode == 2;
    const int state = item.GetState();
    const wxColour fill = ToolbarButtonFill(state, item.IsSticky(), dark);
    if (fill.IsOk()) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(fill));
        dc.DrawRoundedRectangle(rect, 3);
    }
    if (bitmap.IsOk()) dc.DrawBitmap(bitmap, image, true);

    dc.SetTextForeground(ToolbarTextColour(state & wxAUI_BUTTON_STATE_DISABLED, dark));
    if ((m_flags & wxAUI_TB_TEXT) && !item.GetLabel().empty()) dc.DrawText(item.GetLabel(), text);
}

void VelmoraToolBarArtProvider::DrawDropDownButton(wxDC& dc, wxWindow* window, const wxAuiToolBarItem& item,
                                                   const wxRect& rect) {
    const int d = window->FromDIP(m_dropdownSize);
    // The drop-down part starts d - 1 pixels before the right edge and is d + 1 wide. For example,
    // width 50 and d 10 put it at offset 41, while content is placed within the first 39 pixels.
    const wxRect dropDown(rect.x + rect.width - d + 1, rect.y, d + 1, rect.height);

    const bool disabled = item.GetState() & wxAUI_BUTTON_STATE_DISABLED;
    const wxBitmapBundle& arrowBundle = disabled ? m_disabledButtonDropDownBmp : m_buttonDropDownBmp;
    const wxBitmap arrow = arrowBundle.GetBitmapFor(window);
    const wxSize as = arrowBundle.GetPreferredLogicalSizeFor(window);
    const wxPoint arrowAt(dropDown.x + (d + 1) / 2 - as.x / 2, rect.y + rect.height / 2 - as.y / 2);

    int tw = 0, th = 0;
    MeasureText(dc, item, &tw, &th);
    const wxBitmap bitmap = item.GetCurrentBitmapFor(window);
    const wxSize bs = bitmap.IsOk() ? bitmap.GetLogicalSize() : wxSize(0, 0);
    wxPoint image, text;
    PlaceContent(m_textOrientation, rect, rect.width - d - 1, bs, tw, th, window->FromDIP(3), &image, &text);

    const bool dark = gInterfaceColorMode == 2;
    const wxColour fill = ToolbarButtonFill(item.GetState(), item.IsSticky(), dark);
    if (fill.IsOk()) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(fill));
        dc.DrawRoundedRectangle(rect, 3);
        // Both the whole rect and the drop-down part get the same fill, drawn over each other.
        dc.DrawRoundedRectangle(dropDown, 3);
    }
    if (!bitmap.IsOk()) return;
    dc.DrawBitmap(bitmap, image, true);
    if (arrow.IsOk()) dc.DrawBitmap(arrow, arrowAt, true);
    dc.SetTextForeground(ToolbarTextColour(disabled, dark));
    if ((m_flags & wxAUI_TB_TEXT) && !item.GetLabel().empty()) dc.DrawText(item.GetLabel(), text);
}

void VelmoraToolBarArtProvider::DrawOverflowButton(wxDC& dc, wxWindow* window, const wxRect& rect, int state) {
    const auto* bar = dynamic_cast<wxAuiToolBar*>(window);
    // A window that is not a wxAuiToolBar falls through to the generic arrow.
    if (bar && !ToolBarCutsOffTools(*bar)) return;
    wxAuiGenericToolBarArt::DrawOverflowButton(dc, window, rect, state);
}

int VelmoraToolBarArtProvider::ShowDropDown(wxWindow* window, const wxAuiToolBarItemArray& items) {
    // Only a copy is rewritten, so the tools on the bar keep their own tips.
    wxAuiToolBarItemArray entries = items;
    for (size_t i = 0; i < entries.GetCount(); ++i) {
        wxAuiToolBarItem& entry = entries.Item(i);
        const wxString tip = entry.GetShortHelp().empty() ? entry.GetLabel() : entry.GetShortHelp();
        entry.SetShortHelp(OverflowMenuText(tip));
    }
    return wxAuiGenericToolBarArt::ShowDropDown(window, entries);
}
