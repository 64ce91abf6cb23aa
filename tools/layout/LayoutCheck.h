#pragma once
// Finds cut text in a window that is up on the screen: each label, button, check box and radio
// button that shows text must have at least its best size and lie inside its parent (inside the
// width of a scrolled parent, which may scroll only downwards), and the top-level window, as the X
// server shows it with its window manager's frame, must fit the screen's work area. Used by the
// screenshot programs' --check-layout mode; header only, as the program and its installer share
// no code.

#include <gtk/gtk.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/hyperlink.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>

#include <string>
#include <vector>

namespace layoutcheck {

inline bool ShowsText(wxWindow* window) {
    return dynamic_cast<wxStaticText*>(window) || dynamic_cast<wxButton*>(window) ||
           dynamic_cast<wxCheckBox*>(window) || dynamic_cast<wxRadioButton*>(window) ||
           dynamic_cast<wxToggleButton*>(window) || dynamic_cast<wxHyperlinkCtrl*>(window);
}

inline std::string Describe(wxWindow* window) {
    wxString label = window->GetLabel();
    label.Replace("\n", "\\n");
    if (label.length() > 60) label = label.Left(57) + "...";
    return wxString(window->GetClassInfo()->GetClassName()).utf8_string() + " \"" + label.utf8_string() + "\"";
}

inline std::string SizeText(const wxSize& size) { return std::to_string(size.x) + "x" + std::to_string(size.y); }

inline void CheckChildren(wxWindow* parent, std::vector<std::string>& faults) {
    // A scrolled parent shows its content at its virtual height, but only at its visible width: a
    // control reaching past that width is cut by the edge or covered by the scroll bar.
    const bool scrolled = dynamic_cast<wxScrolledWindow*>(parent) != nullptr;
    const wxSize client = parent->GetClientSize();
    const int roomX = client.x;
    const int roomY = scrolled ? std::max(client.y, parent->GetVirtualSize().y) : client.y;
    for (wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown()) continue;
        if (ShowsText(child) && !child->GetLabel().empty()) {
            // A label made to end in "..." when short of room is not cut: it says so.
            const bool ellipsized = dynamic_cast<wxStaticText*>(child) && child->HasFlag(wxST_ELLIPSIZE_END |
                                                                                        wxST_ELLIPSIZE_MIDDLE |
                                                                                        wxST_ELLIPSIZE_START);
            // What the text itself needs: the toolkit's best size counts the minimum size the
            // program asked for too, and a control made wider than its text may give up some of
            // that width without cutting a letter.
            const wxSize fixed = child->GetMinSize();
            child->SetMinSize(wxDefaultSize);
            child->InvalidateBestSize();
            const wxSize best = child->GetBestSize();
            child->SetMinSize(fixed);
            child->InvalidateBestSize();
            const wxSize size = child->GetSize();
            // The height a text needs: all its lines, less half a line of the leading GTK puts
            // round a label; a button or check box shows its one line in less than its natural
            // height (its padding gives way), but not in less than the line itself.
            const bool label = dynamic_cast<wxStaticText*>(child) != nullptr;
            const int lines = label ? int(child->GetLabel().Freq('\n')) + 1 : 1;
            const int line = child->GetCharHeight();
            const int needY = label ? best.y - line / 2 : std::min(best.y, line);
            if (!ellipsized && (size.x < best.x || size.y < needY) && lines > 0)
                faults.push_back(Describe(child) + " is " + SizeText(size) + ", its text needs " + SizeText(best));
            const wxRect rect = child->GetRect();
            if (rect.x < 0 || rect.y < 0 || rect.GetRight() >= roomX || rect.GetBottom() >= roomY)
                faults.push_back(Describe(child) + " at " + std::to_string(rect.x) + "," + std::to_string(rect.y) +
                                 " size " + SizeText(rect.GetSize()) + " reaches outside its parent (" +
                                 SizeText(wxSize(roomX, roomY)) + ")");
        }
        CheckChildren(child, faults);
    }
}

/// The window's outer rectangle as the X server has it: with the frame and title bar a window
/// manager gives it, whatever size the toolkit believes the window has (a native dialog sizes
/// itself past what it was asked for). Empty when the window is not on the screen.
inline wxRect ScreenFrame(wxWindow* top) {
    GtkWidget* widget = static_cast<GtkWidget*>(top->GetHandle());
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!window) return wxRect();
    GdkRectangle frame{};
    gdk_window_get_frame_extents(window, &frame);
    return wxRect(frame.x, frame.y, frame.width, frame.height);
}

/// True once the shown window is on the screen at the size the toolkit gave it: the window
/// manager has framed and placed it, and the toolkit has taken the size it was given back. A check
/// or picture waits for this to hold twice in a row, as the window manager may resize a window
/// once more after mapping it.
inline bool WindowPlaced(wxWindow* top) {
    GtkWidget* widget = static_cast<GtkWidget*>(top->GetHandle());
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!window || !gdk_window_is_viewable(window)) return false;
    const wxSize client = top->GetClientSize();
    return gdk_window_get_width(window) >= client.x && gdk_window_get_height(window) >= client.y &&
           client.x > 1 && client.y > 1;
}

/// The faults of the shown window `top` (a frame or dialog), one line each; empty when whole.
/// `contentOnly`: `top` is a frame the picture tool put round one control of the program, at the
/// size of the picture; the user never sees that frame, so only what it holds is checked.
inline std::vector<std::string> FindCutText(wxWindow* top, bool contentOnly = false) {
    std::vector<std::string> faults;
    if (contentOnly) {
        CheckChildren(top, faults);
        return faults;
    }
    const int display = wxDisplay::GetFromWindow(top);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
    const wxRect frame = ScreenFrame(top);
    // A dialog that reaches the edge of the work area has been cut to it by the window manager, or
    // would run past it; a frame may fill the work area (the main window does on a small screen).
    const bool dialog = dynamic_cast<wxDialog*>(top) != nullptr;
    if (frame.IsEmpty())
        faults.push_back("the window is not on the screen");
    else if (dialog ? frame.width >= area.width || frame.height >= area.height
                    : frame.width > area.width || frame.height > area.height)
        faults.push_back("the window is " + SizeText(frame.GetSize()) + " with its frame and title bar, " +
                         (dialog ? "as large as or larger than" : "larger than") + " the screen's work area " +
                         SizeText(area.GetSize()));
    CheckChildren(top, faults);
    return faults;
}

}  // namespace layoutcheck
