#pragma once
// The toolbar art of the main window: the toolkit's generic toolbar art with tool buttons drawn on
// rounded fills of the theme's highlight colour.

#include <wx/aui/framemanager.h>  // the button state bits
#include <wx/aui/auibar.h>
#include <wx/colour.h>

/// The fill of a tool in that state (wxAUI_BUTTON_STATE_* bits; sticky tools count as hovered):
/// gColourHighlight with a lightness change that darkens in the light theme and lightens in the
/// dark theme, the stronger the more the tool is engaged; an invalid colour for no fill (plain
/// and disabled tools).
wxColour ToolbarButtonFill(int state, bool sticky, bool darkTheme);
/// The label colour of a tool: the system's button text (grey text when disabled) in the light
/// theme, 240,240,240 (120,120,120 when disabled) in the dark theme.
wxColour ToolbarTextColour(bool disabled, bool darkTheme);
/// True while the bar is too narrow for at least one of its tools, the ones its overflow menu
/// lists; while every tool fits, the overflow arrow is neither drawn nor opens a menu.
bool ToolBarCutsOffTools(const wxAuiToolBar& bar);

/// The text of a tool's entry in the overflow menu: its tip, with a shortcut the tip names in
/// parentheses at its end ("Help (F1)", "Open Collection (Ctrl+O)") moved to the menu's shortcut
/// column ("Help\tF1"), so that an entry never shows its shortcut twice (GTK adds the stock
/// shortcut of stock commands such as Help by itself).
wxString OverflowMenuText(const wxString& tip);

class VelmoraToolBarArtProvider : public wxAuiGenericToolBarArt {
public:
    wxAuiToolBarArt* Clone() override;
    void DrawBackground(wxDC& dc, wxWindow* window, const wxRect& rect) override;
    /// Fills the rectangle with gColourBackground.
    void DrawPlainBackground(wxDC& dc, wxWindow* window, const wxRect& rect) override;
    void DrawButton(wxDC& dc, wxWindow* window, const wxAuiToolBarItem& item, const wxRect& rect) override;
    void DrawDropDownButton(wxDC& dc, wxWindow* window, const wxAuiToolBarItem& item, const wxRect& rect) override;
    /// The toolkit's arrow, but only while a tool is cut off (ToolBarCutsOffTools).
    void DrawOverflowButton(wxDC& dc, wxWindow* window, const wxRect& rect, int state) override;
    /// The toolkit's menu of the tools that do not fit, each entry as OverflowMenuText gives it.
    int ShowDropDown(wxWindow* window, const wxAuiToolBarItemArray& items) override;

private:
    /// Text height and label width when the toolbar shows text, else zero.
    void MeasureText(wxDC& dc, const wxAuiToolBarItem& item, int* textWidth, int* textHeight) const;
};
