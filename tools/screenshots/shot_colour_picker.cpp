// The colour picker dialog with two rows of recent colours, and the colour pop-up menu of a
// colour button opened over its panel.
#include "Screenshots.h"

#include <gtk/gtk.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <memory>

#include "controls/ThemeColours.h"
#include "dialogs/ColourChoice.h"
#include "dialogs/ColourPickerDialog.h"
#include "library/ColourPalettes.h"
#include "utilities/Globals.h"

namespace {

void FillRecentColours() {
    gRecentColors.clear();
    for (int i = 0; i < 30; ++i) gRecentColors.push_back(wxColour((i * 53) % 256, (i * 97 + 40) % 256, (i * 31 + 120) % 256));
}

/// The palettes a user has after installing: the program's own palettes copied into a fresh
/// "Color Palettes" folder, as installing does, and loaded the way the program loads them.
void UseInstalledPalettes() {
    static wxString folder;
    if (folder.empty()) {
        folder = shots::RunFolder() + "/Color Palettes";
        if (wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) {
            wxArrayString palettes;
            wxDir::GetAllFiles(QUILLORA_PALETTES_DIR, &palettes, "*.vmpal", wxDIR_FILES);
            for (const wxString& palette : palettes)
                wxCopyFile(palette, folder + "/" + wxFileName(palette).GetFullName());
        }
    }
    gColorPalettesFolder = folder;
    gColorPalettesLoaded = false;
    LoadColorPalettes();
}

/// Opens the menu over the button without a nested loop, so the picture can be taken while it is
/// shown; it closes and goes with the panel.
class OpenColourMenu {
public:
    explicit OpenColourMenu(wxWindow* button) : m_menu(BuildColourMenu()) {
        m_menu->SetupBitmaps(button);  // what the toolkit's own pop-up does first
        gtk_menu_popup_at_widget(GTK_MENU(m_menu->m_menu), static_cast<GtkWidget*>(button->GetHandle()),
                                 GDK_GRAVITY_SOUTH_WEST, GDK_GRAVITY_NORTH_WEST, nullptr);
        // The first palette's sub-menu open, as when the pointer rests on it (when there is one).
        if (wxMenuItem* first = m_menu->FindItemByPosition(0); first && first->IsSubMenu())
            gtk_menu_shell_select_item(GTK_MENU_SHELL(m_menu->m_menu), first->GetMenuItem());
    }
    ~OpenColourMenu() { gtk_menu_popdown(GTK_MENU(m_menu->m_menu)); }

private:
    std::unique_ptr<wxMenu> m_menu;
};

}  // namespace

QUILLORA_SCREENSHOT(colour_picker, wxDefaultSize) {
    FillRecentColours();
    return new VmColorPickerDialog(host, wxColour(30, 144, 255), "Colorize Icons - Choose Color");
}

QUILLORA_SCREENSHOT_SETTLE(colour_choice_popup, wxSize(420, 320), 900) {
    UseInstalledPalettes();
    auto* panel = new wxPanel(host);
    panel->SetBackgroundColour(gColourFrame);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    vmColourChoiceButton* first = nullptr;
    const struct {
        const char* label;
        wxColour colour;
    } buttons[] = {{"Icon:", wxColour(60, 60, 60)}, {"Overlay:", wxColour(220, 40, 40)}};
    for (const auto& b : buttons) {
        auto* label = new wxStaticText(panel, wxID_ANY, b.label);
        label->SetForegroundColour(gColourText);
        row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 12);
        auto* button = new vmColourChoiceButton(panel, wxID_ANY, b.colour, ColourChoiceOptions(), wxDefaultPosition,
                                                wxSize(66, 26));
        row->Add(button, 0, wxLEFT, 6);
        if (!first) first = button;
    }
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(row, 0, wxTOP, 12);
    panel->SetSizer(outer);
    panel->CallAfter([panel, first] {
        auto menu = std::make_shared<OpenColourMenu>(first);
        panel->Bind(wxEVT_DESTROY, [menu](wxWindowDestroyEvent& e) mutable {
            menu.reset();
            e.Skip();
        });
    });
    return panel;
}
