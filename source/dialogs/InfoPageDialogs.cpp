/*
 * Builds the two page dialogs on one shared frame. BuildFrame lays out the picture, the accented
 * heading and an empty web row; the caller then makes the web view, and FinishFrame adds it with
 * the OK row, fits the dialog and narrows the view if the screen is too narrow. When
 * gInterfaceColorMode is 2, pages are read whole by ReadPage, recoloured by string replacement and
 * set as text with their folder as base URL. The what's-new page is always set as text, but
 * outside mode 2 the usage page loads straight from its URL.
 */
#include "InfoPageDialogs.h"

#include "DialogFonts.h"
#include "controls/DialogEnds.h"
#include "controls/Resources.h"
#include "controls/ThemeColours.h"
#include "platform/SafeWebView.h"
#include "utilities/Dpi.h"
#include "utilities/Globals.h"
#include "utilities/Languages.h"
#include "utilities/TextUtils.h"

#include <wx/button.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textfile.h>
#include <wx/webview.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

using Replacement = std::pair<const char*, const char*>;

// Each pair replaces every exact, case-sensitive occurrence in turn, so a later pair also sees the
// text earlier pairs wrote; an absent pattern changes nothing.
wxString ReplaceAll(wxString html, std::initializer_list<Replacement> table) {
    for (const auto& [from, to] : table) html.Replace(from, to, true);
    return html;
}

/// The whole file as text (byte-order mark, else UTF-8, else Windows-1252); false when it cannot
/// be read.
bool ReadPage(const wxString& path, wxString& text) {
    wxFile file;
    // A path that is missing or cannot be opened fails here before any read.
    if (!wxFileName::FileExists(path) || !file.Open(path)) return false;
    wxString content;
    // The text is assigned only after the whole read succeeds, so on any failure the caller's
    // string keeps what it held.
    if (!file.ReadAll(&content, wxConvAuto(wxFONTENCODING_CP1252))) return false;
    text = content;
    return true;
}

/// The dark pages' own background ("background: #222;"), shown while they load.
const wxColour kDarkPageBackground(0x22, 0x22, 0x22);

// Used as the base URL of SetPage, so the relative links and pictures of a page given as text
// resolve against its folder.
wxString FileUrl(const wxString& path) { return wxFileName::FileNameToURL(wxFileName(path)); }

/// What the two dialogs share: the picture, the heading, the web view row and the "OK" row.
struct FrameParts {
    wxBoxSizer* right = nullptr;
    wxBoxSizer* webRow = nullptr;
};

// headingFont is the caller's cached font: made on the first call only, then reused. The returned
// sizers are what FinishFrame needs, so the web view must be created between the two calls.
FrameParts BuildFrame(wxDialog* dialog, const char* picture, const char* heading, wxFont& headingFont) {
    if (!headingFont.IsOk()) headingFont = MakeDialogFont(dialog, true, 23, 300);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->AddSpacer(ScaleByDpi(10));
    const int pictureSize = ScaleByDpi(110);
    left->Add(new wxStaticBitmap(dialog, wxID_ANY, LoadResourceBitmapBundle(picture, 110), wxDefaultPosition,
                                 wxSize(pictureSize, pictureSize)),
              0, wxLEFT | wxRIGHT | wxTOP, ScaleByDpi(20));
    FrameParts parts;
    parts.right = new wxBoxSizer(wxVERTICAL);
    parts.right->SetMinSize(wxSize(ScaleByDpi(350), ScaleByDpi(200)));
    parts.right->AddSpacer(ScaleByDpi(15));
    auto* title = new wxStaticText(dialog, wxID_ANY, wxGetTranslation(heading), wxDefaultPosition,
                                   wxSize(ScaleByDpi(450), ScaleByDpi(35)));
    title->SetFont(headingFont);
    KeepWholeText(title);
    title->SetForegroundColour(gColourAccent);
    parts.right->Add(title, 0, wxLEFT | wxBOTTOM, ScaleByDpi(5));
    parts.right->AddSpacer(ScaleByDpi(4));
    parts.webRow = new wxBoxSizer(wxHORIZONTAL);
    parts.right->Add(parts.webRow, 0, wxEXPAND | wxLEFT | wxRIGHT, ScaleByDpi(5));
    row->Add(left, 0, wxEXPAND | wxALL, 1);
    row->Add(parts.right, 0, wxEXPAND | wxALL, 1);
    dialog->SetSizer(row);
    return parts;
}

void FinishFrame(wxDialog* dialog, FrameParts& parts, wxWebView* webView, wxSize webSize) {
    if (webView)
        parts.webRow->Add(webView, 0, wxRIGHT, ScaleByDpi(20));
    else
        parts.webRow->Add(webSize.x + ScaleByDpi(20), webSize.y);  // keeps the dialog's size without a view
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer(1);
    auto* ok = new wxButton(dialog, wxID_OK, PadWithSpaces(_("OK"), 3));
    buttons->Add(ok, 0, wxALL, ScaleByDpi(5));
    buttons->AddSpacer(ScaleByDpi(10));
    parts.right->Add(buttons, 0, wxEXPAND | wxALL, ScaleByDpi(10));
    ok->SetDefault();
    // SetSizeHints makes the fitted size the dialog's minimum; Fit then sizes the dialog to the
    // layout.
    dialog->GetSizer()->SetSizeHints(dialog);
    dialog->Fit();
    // On a narrow screen the page gives up width (it wraps and scrolls), so the dialog fits.
    const int over = dialog->GetSize().x - DialogWidthRoom(dialog);
    // Only a real view is narrowed: its minimum width drops by the overflow but never below half.
    // Example: 900 wide and 300 over gives 600; 600 over gives max(450, 300) = 450.
    if (webView && over > 0) {
        webView->SetMinSize(wxSize(std::max(webSize.x / 2, webSize.x - over), webSize.y));
        // Without this reset, the minimum from the first SetSizeHints would keep the dialog at its
        // full width.
        dialog->SetMinSize(wxDefaultSize);
        dialog->GetSizer()->SetSizeHints(dialog);
        dialog->Fit();
    }
    if (webView) webView->SetFocus();
}

}  // namespace

// Used when gInterfaceColorMode is 2. Each pattern must match the page's style sheet exactly,
// spacing and case included, or that rule keeps its light colour.
wxString DarkUsagePage(wxString html) {
    return ReplaceAll(std::move(html), {{"background: #fafafb;", "background: #222;"},
                                        {"color: #000;", "color: #F0F0F0;"},
                                        {"COLOR: #111;", "color: #f0f0f0;"},
                                        {"color: #4a9cf8;", "color: #7accff;"},
                                        {"COLOR: #000099;", "COLOR: #9999E9;"},
                                        {"color: #3e8fe9;", "color: #6ebfff;"},
                                        {"color: #3F79B3;", "color: #5F99D3;"}});
}

wxString DarkWhatsNewPage(wxString html) {
    return ReplaceAll(std::move(html), {{"background: #fafafb;", "background: #222;"},
                                        {"color: #444;", "color: #E0E0E0;"},
                                        {"color: #3F79B3;", "color: #5F99D3;"}});
}

// The whole page is recoloured first, and only then is the section chosen.
wxString PrepareWhatsNewPage(const wxString& html, bool dark, const wxString& section) {
    return FilterHtmlSections(dark ? DarkWhatsNewPage(html) : html, section);
}

vmCmdLineUsageDialog::vmCmdLineUsageDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Velmora Quillora - Command Line Usage"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE) {
    // One heading font serves every usage dialog and is made the first time one is built.
    static wxFont headingFont;
    FrameParts parts = BuildFrame(this, "button_question", wxTRANSLATE("Command Line Usage"), headingFont);
    const wxSize webSize(ScaleByDpi(900), ScaleByDpi(400));
    const wxString path = gProgramFolder + "usage.html";
    // Outside mode 2 the view loads the file itself by URL; in mode 2 the page must be read,
    // recoloured and set as text.
    if (gInterfaceColorMode != 2) {
        m_webView = platform::CreateSafeWebView(this, FileUrl(path), webSize);
    } else {
        wxString text;
        // An unreadable page leaves an empty view on the dark background.
        if (!ReadPage(path, text)) {
            m_webView = platform::CreateSafeWebView(this, wxString(), webSize, kDarkPageBackground);
        } else {
            m_webView = platform::CreateSafeWebView(this, wxString(), webSize, kDarkPageBackground);
            // The program folder is the base URL, so the page's relative references still resolve.
            if (m_webView) m_webView->SetPage(DarkUsagePage(text), FileUrl(gProgramFolder));
        }
    }
    FinishFrame(this, parts, m_webView, webSize);
    // With only an OK button, Escape also ends this dialog with wxID_OK.
    SetEscapeId(wxID_OK);
    SetAffirmativeId(wxID_OK);
}

vmWhatsNewDialog::vmWhatsNewDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Velmora Quillora - What's New?"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE) {
    static wxFont headingFont;
    FrameParts parts = BuildFrame(this, "button_info", wxTRANSLATE("What's New in Quillora"), headingFont);
    const wxSize webSize(ScaleByDpi(700), ScaleByDpi(500));
    // The page is always set as text here, even outside mode 2, because only its language section
    // is shown.
    m_webView = platform::CreateSafeWebView(this, wxString(), webSize,
                                            gInterfaceColorMode == 2 ? kDarkPageBackground : wxNullColour);
    wxString text;
    // On a read failure m_shownText stays empty and the view shows nothing.
    if (ReadPage(gUserDataFolder + "whatsnew.html", text)) {
        m_shownText = PrepareWhatsNewPage(text, gInterfaceColorMode == 2, InterfaceLanguageSection());
        if (m_webView) m_webView->SetPage(m_shownText, FileUrl(gUserDataFolder));
    }
    FinishFrame(this, parts, m_webView, webSize);
    SetEscapeId(wxID_CANCEL);
    SetAffirmativeId(wxID_OK);
    // Escape closes the dialog wherever the keyboard is, the page included once it was clicked:
    // the dialog has no Cancel button for the toolkit to press instead.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // Other keys, and Escape with a modifier, go on to their usual handling.
        if (event.GetKeyCode() != WXK_ESCAPE || event.HasAnyModifiers()) {
            event.Skip();
            return;
        }
        // Modal use returns wxID_CANCEL; a modeless dialog is closed instead.
        if (IsModal())
            EndModal(wxID_CANCEL);
        else
            Close();
    });
}
