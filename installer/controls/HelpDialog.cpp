/*
 * Builds the command-line help dialog: a title, a separator line, an HTML view of the help text
 * and Print and Close buttons, stacked in a vertical sizer. The words come from a per-language
 * table, and the help text from a language resource with English as the fallback. Painting draws
 * the page background and then a grey frame around the HTML view. ShowCommandLineHelp builds the
 * dialog on the stack and runs it modally.
 */
#include "controls/HelpDialog.h"

#include "controls/PagePainting.h"
#include "controls/Printing.h"
#include "controls/Texts.h"
#include "controls/Theme.h"
#include "controls/Fonts.h"
#include "controls/Scale.h"
#include "core/InstallState.h"
#include "core/Macros.h"

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/html/htmlwin.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace {

/// The dialog's own words in one interface language.
struct HelpWords {
    const char* windowTitle;
    const char* heading;
    const char* print;
    const char* close;
};

/// The words in gLanguageIndex's language (English for an unknown index).
const HelpWords& Words()
{
    // Rows follow gLanguageIndex 1 to 7, so the row is index - 1; the second row is English.
    static const HelpWords kWords[] = {
        {"Velmora Installation - Hilfe zur Befehlszeile", "Hilfe zur Befehlszeile", "&Drucken", "Schließen"},
        {"Velmora Installation - Command-line Help", "Command-line Help", "&Print", "Close"},
        {"Instalación de Velmora - Ayuda de la línea de comandos", "Ayuda de la línea de comandos", "&Imprimir",
         "Cerrar"},
        {"Installation de Velmora - Aide de la ligne de commande", "Aide de la ligne de commande", "&Imprimer",
         "Fermer"},
        {"Installazione di Velmora - Guida della riga di comando", "Guida della riga di comando", "&Stampa",
         "Chiudi"},
        {"Velmora-installatie - Hulp bij de opdrachtregel", "Hulp bij de opdrachtregel", "Af&drukken", "Sluiten"},
        {"Instalação da Velmora - Ajuda da linha de comando", "Ajuda da linha de comando", "&Imprimir", "Fechar"},
    };
    // Any index outside 1..7, such as 0 or 8, falls back to 2.
    const int index = gLanguageIndex >= 1 && gLanguageIndex <= 7 ? gLanguageIndex : 2;
    return kWords[index - 1];
}

} // namespace

CommandLineHelpDialog::CommandLineHelpDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(ExpandedText(Words().windowTitle)))
{
    // Falls back to the window's own font when the installer fonts have not been made.
    const wxFont normal = gFontNormal.IsOk() ? gFontNormal : GetFont();
    SetFont(normal);
    auto* title = new wxStaticText(this, kHelpTitleId, wxString::FromUTF8(Words().heading));
    if (gFontTitle.IsOk())
        title->SetFont(gFontTitle);
    auto* line = new wxStaticLine(this, wxID_ANY);
    m_text = new wxHtmlWindow(this, kHelpTextId, wxDefaultPosition,
                              wxSize(ScaleForDpi(600), ScaleForDpi(340)),
                              wxHW_SCROLLBAR_AUTO | wxBORDER_NONE);
    auto* print = new wxButton(this, kHelpPrintId, wxString::FromUTF8(Words().print));
    auto* close = new wxButton(this, wxID_CANCEL, wxString::FromUTF8(Words().close));
    close->SetDefault();

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // The stretch spacer pushes Print and Close to the right edge, 8 scaled pixels apart.
    buttons->AddStretchSpacer();
    buttons->Add(print, 0, wxRIGHT, ScaleForDpi(8));
    buttons->Add(close);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const int gap = ScaleForDpi(12);
    sizer->Add(title, 0, wxLEFT | wxRIGHT | wxTOP, gap);
    sizer->Add(line, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);
    sizer->Add(m_text, 1, wxEXPAND | wxALL, gap);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    // The dialog takes the size the sizer needs, with the HTML view's initial size of 600 × 340
    // scaled pixels.
    SetSizerAndFit(sizer);

    ApplyPageColours(this);
    // The help in the interface language, English where a language has none.
    if (!ShowTextResource(m_text, GetLanguageResourceName("HELP")))
        ShowTextResource(m_text, "HELP");
    // The paint style is needed for the buffered paint DC and keeps the background from being
    // erased before painting.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CommandLineHelpDialog::OnPaint, this);
    // Close, Enter and Escape end the dialog with 1; Print leaves it open.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(1); }, wxID_CANCEL);
    // The dialog passes the view itself, so printing uses the HTML source that was loaded into it.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PrintRichEdit(m_text); }, kHelpPrintId);
    // Makes Escape and the window's close button act as Close.
    SetEscapeId(wxID_CANCEL);
    CentreOnScreen();
}

void CommandLineHelpDialog::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    PaintPageBackground(this, dc);
    // The view has no border, so the frame is drawn one pixel outside its rectangle, over the
    // background that was just painted.
    wxRect frame = m_text->GetRect();
    frame.Inflate(1);
    dc.SetPen(wxPen(wxColour(128, 128, 128)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(frame);
}

int ShowCommandLineHelp(wxWindow* parent)
{
    CommandLineHelpDialog dialog(parent);
    return dialog.ShowModal();
}
