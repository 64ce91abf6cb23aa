/*
 * Builds and runs the dialog shown after a successful interactive generation: a picture, a
 * heading, a message, an optional notes list, a do-not-show-again box and two buttons. Both button
 * handlers store the inverse of the check box into gShowInfoEndOfGeneration and end through Finish
 * with code 4. The folder opener is a replaceable static function, so what "Open Folder..." does
 * can be swapped. ShowEndOfGenerationDialog is the entry point and skips the dialog when it is
 * turned off or a command-line run is active.
 */
#include "dialogs/EndOfGenerationDialog.h"

#include "controls/DialogEnds.h"
#include "controls/Resources.h"
#include "controls/ThemeColours.h"
#include "generation/CommandLineRun.h"
#include "generation/GenerationOptions.h"
#include "platform/Process.h"
#include "utilities/Dpi.h"
#include "utilities/Fonts.h"
#include "utilities/Globals.h"
#include "utilities/TextUtils.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace {

/// Made once, from the first dialog's font.
wxFont gEndHeadingFont, gEndMessageFont;

}  // namespace

// Returns a reference to one function-local static, so an assignment through it changes what every
// later dialog calls. It starts as the platform's default-application opener.
std::function<void(const wxString&)>& vmInfoEndOfGenerationDialog::FolderOpener() {
    static std::function<void(const wxString&)> opener = [](const wxString& folder) {
        platform::OpenWithDefaultApplication(folder);
    };
    return opener;
}

vmInfoEndOfGenerationDialog::vmInfoEndOfGenerationDialog(wxWindow* parent, const std::vector<wxString>& notes)
    : wxDialog(parent, wxID_ANY, wxGetTranslation("Icon Creation Complete"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE) {
    // Each font is built once, from the first dialog's font. The message font is 12 px bold. The
    // heading font uses the interface face at 23 px with weight 300.
    if (!gEndMessageFont.IsOk()) {
        gEndMessageFont = GetFont();
        gEndMessageFont.SetPixelSize(wxSize(0, ScaleByDpi(12)));
        gEndMessageFont.SetWeight(wxFONTWEIGHT_BOLD);
    }
    if (!gEndHeadingFont.IsOk()) {
        gEndHeadingFont = GetFont();
        SetUiFontFace(gEndHeadingFont);
        gEndHeadingFont.SetPixelSize(wxSize(0, ScaleByDpi(23)));
        gEndHeadingFont.SetNumericWeight(300);
    }

    auto* picture = new wxStaticBitmap(this, wxID_ANY, LoadResourceBitmapBundle("button_ok", 72), wxDefaultPosition,
                                       wxSize(ScaleByDpi(72), ScaleByDpi(72)));
    auto* heading = new wxStaticText(this, wxID_ANY, wxGetTranslation("Icon Creation Complete"), wxDefaultPosition,
                                     wxSize(ScaleByDpi(350), ScaleByDpi(38)));
    heading->SetFont(gEndHeadingFont);
    KeepWholeText(heading);
    heading->SetForegroundColour(gColourAccent);
    auto* message =
        new wxStaticText(this, wxID_ANY, wxGetTranslation("Congratulations! Icon files were created successfully."));
    message->SetFont(gEndMessageFont);
    // The ids 1000, 1001 and 1002 are local to this dialog; 1001 is the one OnOpenFolder is bound
    // to.
    m_check = new wxCheckBox(this, 1000, wxGetTranslation("&Don't show this dialog again"));
    auto* open = new wxButton(this, 1001, PadWithSpaces(wxGetTranslation("&Open Folder..."), 3));
    auto* close = new wxButton(this, wxID_OK, PadWithSpaces(wxGetTranslation("Close"), 3));

    auto* pictureColumn = new wxBoxSizer(wxVERTICAL);
    pictureColumn->Add(picture, 0, wxLEFT | wxRIGHT | wxTOP, ScaleByDpi(20));
    auto* textColumn = new wxBoxSizer(wxVERTICAL);
    textColumn->SetMinSize(wxSize(ScaleByDpi(220), ScaleByDpi(180)));
    textColumn->Add(1, ScaleByDpi(15));
    textColumn->Add(heading, 0, wxLEFT | wxBOTTOM, ScaleByDpi(5));
    textColumn->Add(1, ScaleByDpi(4));
    textColumn->Add(message, 0, wxLEFT, ScaleByDpi(5));
    if (!notes.empty()) {
        // What the run left out is part of its result: the same notes the command line prints.
        wxString text = wxGetTranslation("Please note:");
        // At most kMaxNotesShown bullets are listed, and a "..." bullet is added only when more
        // exist. With 10 notes, 8 show and then "..."; with exactly 8, no ellipsis is added.
        for (size_t i = 0; i < notes.size() && i < kMaxNotesShown; ++i) text += L"\n\u2022 " + notes[i];
        if (notes.size() > kMaxNotesShown) text += L"\n\u2022 ...";
        auto* list = new wxStaticText(this, 1002, text);
        // The notes wrap at 460 scaled pixels. The column's minimum width of 220 is only a floor,
        // so long notes widen the column up to that limit.
        list->Wrap(ScaleByDpi(460));
        textColumn->Add(1, ScaleByDpi(12));
        textColumn->Add(list, 0, wxLEFT | wxRIGHT, ScaleByDpi(5));
    }
    textColumn->Add(1, ScaleByDpi(25));
    textColumn->Add(m_check, 0, wxALL, ScaleByDpi(5));
    textColumn->Add(1, ScaleByDpi(10));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // Fixed spacers push the buttons right and keep 20 scaled pixels between them.
    buttons->Add(ScaleByDpi(100), 1);
    buttons->Add(open, 0, wxALL, ScaleByDpi(5));
    buttons->Add(ScaleByDpi(20), 1);
    buttons->Add(close, 0, wxALL, ScaleByDpi(5));
    textColumn->Add(buttons, 0, wxEXPAND | wxALL, ScaleByDpi(10));
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(pictureColumn, 0, wxEXPAND | wxALL, 1);
    top->Add(textColumn, 0, wxEXPAND | wxALL, 1);
    SetSizer(top);
    // The sizer's minimum becomes the dialog's minimum before Fit sizes the dialog to it.
    top->SetSizeHints(this);
    Fit();

    // Escape resolves to wxID_OK, so it reaches OnClose like the Close button; the wxID_CANCEL
    // binding sends a cancel event to the same handler.
    SetEscapeId(wxID_OK);
    SetAffirmativeId(wxID_OK);
    close->SetFocus();
    // Close is both focused and the default button, so Enter closes without opening the folder.
    close->SetDefault();
    Bind(wxEVT_BUTTON, &vmInfoEndOfGenerationDialog::OnClose, this, wxID_OK);
    Bind(wxEVT_BUTTON, &vmInfoEndOfGenerationDialog::OnClose, this, wxID_CANCEL);
    Bind(wxEVT_BUTTON, &vmInfoEndOfGenerationDialog::OnOpenFolder, this, 1001);
}

void vmInfoEndOfGenerationDialog::OnClose(wxCommandEvent&) {
    // The box is stored inverted: a checked box means the dialog is not shown again.
    gShowInfoEndOfGeneration = !m_check->GetValue();
    Finish();
}

// Both buttons end with code 4, so the code alone does not tell a caller whether the folder was
// opened.
void vmInfoEndOfGenerationDialog::Finish() {
    if (IsModal())
        EndModal(4);
    else
        SetReturnCode(4);
}

void vmInfoEndOfGenerationDialog::OnOpenFolder(wxCommandEvent&) {
    // An empty opener, for example one cleared by a test, is skipped. The folder is opened before
    // the box is stored and the dialog ends.
    if (FolderOpener()) FolderOpener()(gExportFolder);
    gShowInfoEndOfGeneration = !m_check->GetValue();
    Finish();
}

void ShowEndOfGenerationDialog(wxWindow* parent, const std::vector<wxString>& notes) {
    // Returns at once when the user turned the dialog off or a command-line run is active.
    // Otherwise it shows the dialog modally, centred on the screen, with gMainWindow as the parent
    // when none is given.
    if (!gShowInfoEndOfGeneration || gCommandLineMode) return;
    vmInfoEndOfGenerationDialog dialog(parent ? parent : gMainWindow, notes);
    dialog.CentreOnScreen(wxBOTH);
    dialog.ShowModal();
}
