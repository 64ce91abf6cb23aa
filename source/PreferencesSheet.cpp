/*
 * Builds and runs the six-page preferences dialog. The constructor has each Create...Page method
 * make one page, and every control is seeded from the option globals as they stand at that moment.
 * It then widens the dialog so the whole row of tabs fits, and sets the enabled state of the proxy
 * and cache controls. GetChoices reads the controls back into a PreferenceChoices. OK passes that
 * value to ApplyPreferenceChoices and keeps the reported language and theme changes in
 * m_languageChanged and m_themeChanged. The browse and set-default buttons change only the editor
 * field, so no global changes before OK.
 */
#include "PreferencesSheet.h"

#include "controls/DialogEnds.h"
#include "controls/InputWrappers.h"
#include "controls/MessageBox.h"
#include "controls/TabArt.h"
#include "generation/ExternalPrograms.h"
#include "generation/GenerationOptions.h"
#include "utilities/Dpi.h"
#include "utilities/Fonts.h"
#include "utilities/Globals.h"
#include "utilities/Languages.h"
#include "utilities/TextUtils.h"

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

// The constructor binds events to kIdProxy, kIdBrowse, kIdSetDefault and kIdCache. The other ids
// are only given to controls when they are made.
enum {
    kIdAutoUpdateApp = 1000,
    kIdAutoUpdateSets = 1001,
    kIdTrimweave = 1001,
    kIdShowInfo = 1002,
    kIdMasks = 1002,
    kIdProxy = 1004,
    kIdUser = 1007,
    kIdPassword = 1008,
    kIdTransparent = 1009,
    kIdColourPicker = 1010,
    kIdSeparator = 1011,
    kIdEditor = 1012,
    kIdBrowse = 1013,
    kIdLists = 1014,
    kIdSetDefault = 1015,
    kIdDuplicate = 1016,
    kIdCache = 1017,
    kIdCacheSlider = 1018,
    kIdDark = 1019,
    kIdLight = 1020,
    kIdSystem = 1021,
};

/// The bold page headings: a copy of the sheet's font, made once for the whole run.
const wxFont& HeadingFont(wxWindow* sheet) {
    // The copy is taken from whichever sheet asks first. Every later call returns that same font,
    // whatever font the later caller has.
    static wxFont font;
    if (!font.IsOk()) {
        font = sheet->GetFont();
        font.SetNumericWeight(700);
    }
    return font;
}

// Each dimension goes through ScaleByDpi on its own; for example, Dip(500, 260) gives the page
// minimum at the screen's scale.
wxSize Dip(int w, int h) { return wxSize(ScaleByDpi(w), ScaleByDpi(h)); }

/// A page: panel, outer sizer and the inner sizer the items go into.
wxBoxSizer* StartPage(wxWindow* book, wxPanel*& panel) {
    // Every page gets the same minimum of 500 by 260 scaled units on its outer sizer, and the
    // inner sizer stretches inside it with a scaled margin of 5. Callers add their items to the
    // returned inner sizer and get the panel back through the reference.
    panel = new wxPanel(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    outer->Add(inner, 1, wxEXPAND | wxALL, ScaleByDpi(5));
    outer->SetMinSize(Dip(500, 260));
    panel->SetSizer(outer);
    return inner;
}

wxStaticText* Heading(wxWindow* panel, wxWindow* sheet, const char* text, wxSize size) {
    // The text is translated here, so callers pass the untranslated wxTRANSLATE string. The label
    // gets the caller's fixed size and the heading font, and is returned through KeepWholeText.
    auto* label = new wxStaticText(panel, wxID_ANY, wxGetTranslation(text), wxDefaultPosition, size);
    label->SetFont(HeadingFont(sheet));
    return KeepWholeText(label);
}

/// The width paragraphs wrap at: the page's, less its margins.
int ParagraphWidth() { return ScaleByDpi(470); }

/// A paragraph: its text flows at word boundaries within the page (the line breaks of the text
/// itself were set for another font and would break lines in the middle of a sentence).
wxStaticText* Text(wxWindow* panel, const char* text) {
    // Translation has to come before the replace, because the catalogue is looked up with the text
    // exactly as written, line breaks included.
    wxString flowing = wxGetTranslation(text);
    flowing.Replace("\n", " ");
    auto* label = new wxStaticText(panel, wxID_ANY, flowing);
    label->Wrap(ParagraphWidth());
    return label;
}

/// A row with the one-blank indent label in front.
wxBoxSizer* IndentedRow(wxWindow* panel, int indentWidth) {
    // The blank label is indentWidth scaled units wide, with a scaled border of 10 on its left and
    // top. For example, IndentedRow(panel, 20) puts 10 + 20 scaled units in front of whatever the
    // caller adds next.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(panel, wxID_ANY, " ", wxDefaultPosition, Dip(indentWidth, 20)), 0, wxLEFT | wxTOP,
             ScaleByDpi(10));
    return row;
}

/// A list box inside a panel with a simple border.
wxListBox* BorderedList(wxWindow* parent, wxSizer* into, int sizerFlags, int border, wxSize size,
                        wxPanel** panelOut = nullptr) {
    // Every list made here carries the id kIdLists, so the id alone cannot tell the language list
    // from the editors list. The frame goes into the caller's sizer with proportion 0 and the
    // caller's flags and border. The border of 5 around the list inside the frame is not scaled.
    auto* frame = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxSIMPLE_BORDER);
    auto* list = new wxListBox(frame, kIdLists, wxDefaultPosition, size, 0, nullptr, wxLB_SINGLE | wxBORDER_NONE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(list, 1, wxEXPAND | wxALL, 5);
    frame->SetSizer(sizer);
    into->Add(frame, 0, sizerFlags, border);
    if (panelOut) *panelOut = frame;
    return list;
}

}  // namespace

// The format string is translated before use; for example, 250 gives "250 MB".
wxString CacheSizeText(int megabytes) { return wxString::Format(_("%d MB"), megabytes); }

PreferencesPropertySheet::PreferencesPropertySheet(wxWindow* parent) {
    // The extra style is cleared before Create, so it is in place when the window is made. Create
    // calls CreateBookCtrl below, which makes the AUI notebook.
    SetExtraStyle(0);
    Create(parent, wxID_ANY, _("Preferences"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
           "dialog");
    CreateButtons(wxOK | wxCANCEL);
    LabelStandardButtons(this);

    // The cast gives null when the book control is not a wxAuiNotebook. Then the custom tab art
    // and the tab-row widening below are skipped, but the colours still apply.
    auto* book = dynamic_cast<wxAuiNotebook*>(GetBookCtrl());
    if (book) book->SetArtProvider(new vmCustomTabArt);
    // The dark greys are chosen when the effective mode gInterfaceColorMode is 2, whatever
    // requested mode the theme buttons show.
    const bool dark = gInterfaceColorMode == 2;
    GetBookCtrl()->SetBackgroundColour(dark ? wxColour(30, 30, 30) : wxColour(250, 250, 250));
    SetBackgroundColour(dark ? wxColour(40, 40, 40) : wxColour(230, 230, 230));

    // Page i pairs with title i in the two arrays. Each title gets two trailing spaces, and only
    // the first page is selected when added.
    wxWindow* pages[] = {CreateGeneralPage(GetBookCtrl()),    CreateEditorsPage(GetBookCtrl()),
                         CreateOverlaysPage(GetBookCtrl()),   CreateAutoUpdatePage(GetBookCtrl()),
                         CreateInternetPage(GetBookCtrl()),   CreateCacheFilesPage(GetBookCtrl())};
    const char* titles[] = {wxTRANSLATE("General"),  wxTRANSLATE("Editors"),  wxTRANSLATE("Overlays"),
                            wxTRANSLATE("Auto-Update"), wxTRANSLATE("Internet"), wxTRANSLATE("Cache Files")};
    for (size_t i = 0; i < 6; ++i) GetBookCtrl()->AddPage(pages[i], wxGetTranslation(titles[i]) + "  ", i == 0);
    // The dialog is laid out before the measuring below, so book->GetSize() already holds the
    // laid-out width.
    LayoutDialog(wxBOTH);
    if (book) {
        // Every tab whole in one row, in every language: the sheet is at least as wide as the row
        // of tabs (whose last one overlaps the strip's end).
        wxClientDC dc(book);
        dc.SetFont(book->GetFont());
        // Each tab adds its extent, and the last adds the larger of its extent and its full width.
        // Example: five extents of 80 and a last tab 95 wide give 30 + 400 + 95 = 525 scaled
        // units. A book 500 wide leaves 25 missing, and the dialog grows by 25.
        int row = ScaleByDpi(30);
        for (size_t i = 0; i < book->GetPageCount(); ++i) {
            int extent = 0;
            const wxSize tab = book->GetArtProvider()->GetTabSize(dc, book, book->GetPageText(i), wxBitmapBundle(),
                                                                  true, wxAUI_BUTTON_STATE_HIDDEN, &extent);
            row += std::max(extent, i + 1 == book->GetPageCount() ? tab.x : 0);
        }
        const int missing = row - book->GetSize().x;
        if (missing > 0) {
            // The minimum width rises with the size, so the sheet cannot later be shrunk below the
            // width that keeps every tab whole; the minimum height is kept.
            SetMinSize(wxSize(GetSize().x + missing, GetMinSize().y));
            SetSize(GetSize().x + missing, GetSize().y);
            Layout();
        }
    }

    // Both methods read controls that the pages create, so they must run after the pages are
    // built. They set the starting state, and the checkbox handlers keep it up to date.
    UpdateProxyControls();
    UpdateCacheControls();

    // Only OK gets a handler here; nothing in this class copies the controls into the globals when
    // the sheet is cancelled.
    Bind(wxEVT_BUTTON, &PreferencesPropertySheet::OnOK, this, wxID_OK);
    Bind(wxEVT_CHECKBOX, &PreferencesPropertySheet::OnProxyCheck, this, kIdProxy);
    Bind(wxEVT_BUTTON, &PreferencesPropertySheet::OnBrowseEditor, this, kIdBrowse);
    Bind(wxEVT_BUTTON, &PreferencesPropertySheet::OnSetDefaultEditor, this, kIdSetDefault);
    Bind(wxEVT_CHECKBOX, &PreferencesPropertySheet::OnCacheCheck, this, kIdCache);
}

wxBookCtrlBase* PreferencesPropertySheet::CreateBookCtrl() {
    // Tabs go on top, and scroll buttons appear when the tabs do not fit the strip.
    return new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxAUI_NB_TOP | wxAUI_NB_SCROLL_BUTTONS);
}

wxWindow* PreferencesPropertySheet::CreateGeneralPage(wxWindow* book) {
    wxPanel* panel = nullptr;
    wxBoxSizer* inner = StartPage(book, panel);
    const int ten = ScaleByDpi(10);
    struct CheckDef {
        int id;
        const char* label;
        bool value;
    };
    // The check boxes come from this table, so m_optionChecks[0] to [3] follow its order and
    // GetChoices reads them back by those indices. Each value is read from its global when the
    // page is built.
    const CheckDef checks[] = {
        {kIdShowInfo, wxTRANSLATE("Show dialog after &generation of icon files"), gShowInfoEndOfGeneration},
        {kIdDuplicate, wxTRANSLATE("Ask to &duplicate original icon before edition"), gShowDialogEditOriginalIconCopy},
        {kIdTransparent, wxTRANSLATE("Create &transparent areas when colorizing icons"),
         gCreateTransparentAreasWhenColorizing},
        {kIdColourPicker, wxTRANSLATE("Use Velmora Color Picker Dialog"), gUseVelmoraColorPicker}};
    inner->AddSpacer(ScaleByDpi(10));
    for (int i = 0; i < 4; ++i) {
        if (i > 0) inner->AddSpacer(ScaleByDpi(5));
        m_optionChecks[i] = new wxCheckBox(panel, checks[i].id, wxGetTranslation(checks[i].label));
        m_optionChecks[i]->SetValue(checks[i].value);
        inner->Add(m_optionChecks[i], 0, wxLEFT | wxRIGHT, ten);
    }
    inner->AddSpacer(ScaleByDpi(5));
    inner->AddSpacer(ScaleByDpi(5));

    // Separator row; the example shows the separator stored when the page was built.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const wxString separatorLabel = _("Icon format separator character:");
    // The label is as wide as its measured translated text plus 10 scaled units, so a longer
    // translation widens the label rather than being cut.
    row->Add(new wxStaticText(panel, wxID_ANY, separatorLabel, wxDefaultPosition,
                              wxSize(GetTextWidth(separatorLabel, this, GetFont()) + ScaleByDpi(10), ScaleByDpi(20))),
             0, wxLEFT | wxTOP, ScaleByDpi(4));
    // The field starts with gIconFormatSeparatorChar, and GetChoices takes its whole text as
    // separatorChar.
    m_separatorField = new wxVmTextCtrl(panel, kIdSeparator, gIconFormatSeparatorChar, wxDefaultPosition, Dip(30, 22),
                                        wxTE_PROCESS_ENTER);
    row->Add(m_separatorField, 0, wxLEFT, ten);
    row->Add(ScaleByDpi(10), ScaleByDpi(10));
    row->Add(new wxStaticText(panel, wxID_ANY,
                              wxString::Format(_("(e.g: filename%s32x32px.png)"), gIconFormatSeparatorChar)),
             0, wxLEFT | wxTOP, ScaleByDpi(4));
    inner->Add(row, 0, wxLEFT | wxRIGHT, ScaleByDpi(5));

    // Language and theme.
    auto* both = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->AddSpacer(ScaleByDpi(10));
    auto* languageLabel = new wxStaticText(panel, wxID_ANY, _("Application Language") + ":", wxDefaultPosition,
                                           Dip(230, 16));
    languageLabel->SetFont(HeadingFont(this));
    KeepWholeText(languageLabel);
    left->Add(languageLabel, 0, wxLEFT | wxRIGHT, ten);
    left->AddSpacer(ScaleByDpi(5));
    m_languageList = BorderedList(panel, left, wxLEFT | wxRIGHT, ten, Dip(200, 80));
    left->AddSpacer(ScaleByDpi(5));
    std::vector<wxString> names;
    // The code treats names and m_languageCodes as parallel: row i shows names[i] and stands for
    // m_languageCodes[i]. GetChoices maps the selection back the same way.
    GetAvailableLanguages(names, m_languageCodes);
    for (const wxString& name : names) m_languageList->Append(name);
    // The first code equal to gApplicationLanguage is selected. With no match nothing is selected,
    // so GetChoices gives 0 and OK leaves the language alone.
    for (size_t i = 0; i < m_languageCodes.size(); ++i)
        if (m_languageCodes[i] == gApplicationLanguage) {
            m_languageList->SetSelection(int(i));
            break;
        }

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->AddSpacer(ScaleByDpi(10));
    auto* themeLabel = new wxStaticText(panel, wxID_ANY, _("Color Theme") + ":", wxDefaultPosition, Dip(150, 16));
    themeLabel->SetFont(HeadingFont(this));
    KeepWholeText(themeLabel);
    right->Add(themeLabel, 0, wxLEFT | wxRIGHT, ScaleByDpi(2));
    right->AddSpacer(ScaleByDpi(10));
    // Each button's index in m_themeButtons is its mode value. The loop below compares that index
    // with gInterfaceColorRequestedMode, and GetChoices turns the checked index back into
    // requestedTheme. wxRB_GROUP starts the group that the next two buttons join.
    m_themeButtons[0] = new wxRadioButton(panel, kIdSystem, _("Use System Setting"), wxDefaultPosition,
                                          wxDefaultSize, wxRB_GROUP);
    m_themeButtons[1] = new wxRadioButton(panel, kIdLight, _("Light Theme"));
    m_themeButtons[2] = new wxRadioButton(panel, kIdDark, _("Dark Theme"));
    for (int mode = 0; mode < 3; ++mode) {
        right->Add(m_themeButtons[mode], 0, wxALL, ScaleByDpi(2));
        if (gInterfaceColorRequestedMode == mode) m_themeButtons[mode]->SetValue(true);
    }
    both->Add(left, 0, wxLEFT | wxRIGHT, 0);
    both->Add(right, 0, wxLEFT | wxRIGHT, 0);
    inner->Add(both, 0, wxLEFT | wxRIGHT, 0);
    inner->AddSpacer(ScaleByDpi(10));
    return panel;
}

wxWindow* PreferencesPropertySheet::CreateEditorsPage(wxWindow* book) {
    wxPanel* panel = nullptr;
    wxBoxSizer* inner = StartPage(book, panel);
    const int five = ScaleByDpi(5);
    inner->AddSpacer(five);
    inner->Add(Heading(panel, this, wxTRANSLATE("Default Vector Editor"), Dip(310, 16)), 0, wxALL, five);
    inner->Add(Text(panel, wxTRANSLATE("Specify the SVG vector editor to be used with Quillora:")), 0,
               wxLEFT | wxRIGHT | wxBOTTOM, five);
    inner->AddSpacer(five);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The field starts with gVectorEditorPathnameNew; the browse and set-default buttons write
    // into it, and its text reaches the global only on OK.
    m_editorField = new wxVmTextCtrl(panel, kIdEditor, gVectorEditorPathnameNew, wxDefaultPosition, Dip(320, 22),
                                     wxTE_PROCESS_ENTER);
    row->Add(m_editorField, 0, wxLEFT | wxTOP, 1);
    row->Add(ScaleByDpi(10), 1);
    m_browseButton = KeepWholeText(
        new wxButton(panel, kIdBrowse, PadWithSpaces(_("Browse ..."), 3), wxDefaultPosition, Dip(70, 24)));
    row->Add(m_browseButton, 0, wxLEFT | wxTOP, 0);
    inner->Add(row, 0, wxLEFT | wxRIGHT, five);
    inner->AddSpacer(ScaleByDpi(10));
    inner->Add(Heading(panel, this, wxTRANSLATE("Found Editors"), Dip(310, 16)), 0, wxALL, five);
    inner->Add(Text(panel, wxTRANSLATE("Quillora found the following compatible SVG vector editors\ninstalled on your "
                                       "computer:")),
               0, wxLEFT | wxRIGHT | wxBOTTOM, five);
    inner->AddSpacer(five);
    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    // The rows follow the order of gEditorNames. OnSetDefaultEditor takes the same index into
    // gEditorPaths, so the two lists are used as parallel.
    m_editorsList = BorderedList(panel, listRow, wxLEFT | wxTOP, 1, Dip(290, 60));
    for (const wxString& name : gEditorNames) m_editorsList->Append(name);
    listRow->Add(ScaleByDpi(10), 1);
    m_setDefaultButton = KeepWholeText(new wxButton(panel, kIdSetDefault, PadWithSpaces(_("Set as Default"), 3),
                                                    wxDefaultPosition, Dip(100, 24)));
    listRow->Add(m_setDefaultButton, 0, wxLEFT | wxTOP, 0);
    inner->Add(listRow, 0, wxLEFT | wxRIGHT, five);
    inner->AddSpacer(ScaleByDpi(10));
    return panel;
}

wxWindow* PreferencesPropertySheet::CreateOverlaysPage(wxWindow* book) {
    wxPanel* panel = nullptr;
    wxBoxSizer* inner = StartPage(book, panel);
    const int five = ScaleByDpi(5);
    inner->AddSpacer(five);
    inner->Add(Text(panel, wxTRANSLATE("Some icon sets require applying a small empty space around the overlay\nto "
                                       "create a better visual rendering of the final icon.")),
               0, wxLEFT | wxRIGHT | wxBOTTOM, five);
    inner->Add(Text(panel, wxTRANSLATE("Select the method best suited to your needs (vector icons only):")), 0,
               wxLEFT | wxRIGHT | wxBOTTOM, five);
    inner->AddSpacer(ScaleByDpi(2));
    // wxRB_GROUP makes this button and m_masks one group. m_trimweave starts checked when
    // gApplyOverlaysWithoutMasks is true, m_masks otherwise, and GetChoices stores m_trimweave's
    // state as applyOverlaysWithoutMasks.
    m_trimweave = new wxRadioButton(panel, kIdTrimweave, _("Use Velmora Trimweave Clipping"), wxDefaultPosition,
                                    wxDefaultSize, wxRB_GROUP);
    m_trimweave->SetFont(HeadingFont(this));
    inner->Add(m_trimweave, 0, wxALL, five);
    inner->Add(Text(panel, wxTRANSLATE("The icon under the overlay is clipped using the Velmora Trimweave\ntool. "
                                       "Resulting icons have a better compatibility with GUIs,\nbut vector file sizes "
                                       "are more important.")),
               0, wxLEFT, ScaleByDpi(25));
    inner->AddSpacer(ScaleByDpi(7));
    m_masks = new wxRadioButton(panel, kIdMasks, _("Use Clipping Masks"));
    m_masks->SetFont(HeadingFont(this));
    inner->Add(m_masks, 0, wxALL, five);
    inner->Add(Text(panel, wxTRANSLATE("The icon under the overlay is not modified. A mask is applied to\nhide the "
                                       "appropriate portion of the icon. Resulting icon file sizes\nare smaller but "
                                       "some GUIs don't display them correctly.")),
               0, wxLEFT, ScaleByDpi(25));
    (gApplyOverlaysWithoutMasks ? m_trimweave : m_masks)->SetValue(true);
    return panel;
}

wxWindow* PreferencesPropertySheet::CreateAutoUpdatePage(wxWindow* book) {
    wxPanel* panel = nullptr;
    wxBoxSizer* inner = StartPage(book, panel);
    const int five = ScaleByDpi(5);
    inner->AddSpacer(five);
    inner->Add(Heading(panel, this, wxTRANSLATE("Quillora Application"), Dip(300, 16)), 0, wxALL, five);
    inner->Add(Text(panel, wxTRANSLATE("Select this option if you want Quillora to update automatically\nat startup if "
                                       "a new update is available (highly recommended).")),
               0, wxLEFT | wxRIGHT | wxBOTTOM, five);
    wxBoxSizer* row = IndentedRow(panel, 20);
    // Index 0 is the application update and index 1, made below, the icon sets; GetChoices reads
    // them by these indices.
    m_updateChecks[0] = new wxCheckBox(panel, kIdAutoUpdateApp, _("Automatically Update Quillora"));
    m_updateChecks[0]->SetValue(gUpdateAutoApplication);
    row->Add(m_updateChecks[0], 0, wxALL, five);
    inner->Add(row, 0, wxLEFT | wxRIGHT, five);
    inner->AddSpacer(ScaleByDpi(10));
    inner->Add(Heading(panel, this, wxTRANSLATE("Icon Sets"), Dip(300, 20)), 0, wxALL, five);
    inner->Add(Text(panel, wxTRANSLATE("Select this option if you want Icon Sets to automatically\ndownload or update at "
                                       "startup if available (highly recommended).")),
               0, wxLEFT | wxRIGHT | wxBOTTOM, five);
    row = IndentedRow(panel, 20);
    m_updateChecks[1] = new wxCheckBox(panel, kIdAutoUpdateSets, _("Automatically Download/Update Icon Sets"));
    m_updateChecks[1]->SetValue(gUpdateAutoStockIcons);
    row->Add(m_updateChecks[1], 0, wxALL, five);
    inner->Add(row, 0, wxLEFT | wxRIGHT, five);
    return panel;
}

wxWindow* PreferencesPropertySheet::CreateInternetPage(wxWindow* book) {
    wxPanel* panel = nullptr;
    wxBoxSizer* inner = StartPage(book, panel);
    const int five = ScaleByDpi(5);
    const wxString userText = _("Username:");
    const wxString passwordText = _("Password:");
    // Both labels get the wider of the two measured texts plus 10 scaled units, so the two fields
    // start at the same x. Example: widths 60 and 72 give 82 for both.
    const int labelWidth =
        std::max(GetTextWidth(userText, this, GetFont()), GetTextWidth(passwordText, this, GetFont())) +
        ScaleByDpi(10);
    inner->AddSpacer(five);
    inner->Add(Heading(panel, this, wxTRANSLATE("Proxy With Authentication"), Dip(300, 16)), 0, wxALL, five);
    inner->Add(Text(panel, wxTRANSLATE("If you connect to the Internet via a proxy server with authentication,\nspecify "
                                       "your username and password below.")),
               0, wxLEFT | wxRIGHT | wxBOTTOM, five);
    // The check's row is indented 5 and the username and password rows 20, so the labels and
    // fields sit further in than the check box.
    wxBoxSizer* row = IndentedRow(panel, 5);
    m_proxyCheck = new wxCheckBox(panel, kIdProxy, _("Use Proxy with Authentication"));
    m_proxyCheck->SetValue(gProxyWithAuthentication);
    row->Add(m_proxyCheck, 0, wxALL, five);
    inner->Add(row, 0, wxLEFT | wxRIGHT, five);

    row = IndentedRow(panel, 20);
    m_userLabel = new wxStaticText(panel, wxID_ANY, userText, wxDefaultPosition, wxSize(labelWidth, ScaleByDpi(20)));
    row->Add(m_userLabel, 0, wxLEFT | wxTOP, ScaleByDpi(4));
    m_userField = new wxVmTextCtrl(panel, kIdUser, gProxyAuthenticationUsername, wxDefaultPosition, Dip(130, 22),
                                   wxTE_PROCESS_ENTER);
    row->Add(m_userField, 0, wxLEFT, ScaleByDpi(7));
    inner->Add(row, 0, wxLEFT | wxRIGHT, five);

    row = IndentedRow(panel, 20);
    m_passwordLabel =
        new wxStaticText(panel, wxID_ANY, passwordText, wxDefaultPosition, wxSize(labelWidth, ScaleByDpi(20)));
    row->Add(m_passwordLabel, 0, wxLEFT | wxTOP, ScaleByDpi(4));
    // wxTE_PASSWORD hides the typed characters. The field starts with
    // gProxyAuthenticationPassword, and GetChoices reads it like any other text.
    m_passwordField = new wxVmTextCtrl(panel, kIdPassword, gProxyAuthenticationPassword, wxDefaultPosition,
                                       Dip(130, 22), wxTE_PASSWORD);
    row->Add(m_passwordField, 0, wxLEFT, ScaleByDpi(7));
    inner->Add(row, 0, wxLEFT | wxRIGHT, five);
    return panel;
}

wxWindow* PreferencesPropertySheet::CreateCacheFilesPage(wxWindow* book) {
    wxPanel* panel = nullptr;
    wxBoxSizer* inner = StartPage(book, panel);
    const int five = ScaleByDpi(5);
    inner->AddSpacer(five);
    inner->Add(Text(panel, wxTRANSLATE("Icon vector previews images you see in icon views are stored in a cache "
                                       "folder\nfor later quick viewing. This greatly improves speed when browsing "
                                       "icon\nsets and collection documents.")),
               0, wxLEFT | wxRIGHT | wxBOTTOM, five);
    inner->Add(Text(panel, wxTRANSLATE("You can disable this feature (not recommended) or specify the\ndisk space "
                                       "allocated to this cache folder:")),
               0, wxLEFT | wxRIGHT | wxBOTTOM, five);
    inner->AddSpacer(ScaleByDpi(10));
    m_cacheCheck = new wxCheckBox(panel, kIdCache, _("&Store vector icon thumbnails in cache for faster browsing"));
    m_cacheCheck->SetValue(gUseImageCache);
    inner->Add(m_cacheCheck, 0, wxLEFT | wxRIGHT, five);
    inner->AddSpacer(ScaleByDpi(15));
    // The slider between its two ends, and the size it stands at beside it.
    auto* sliderRow = new wxBoxSizer(wxHORIZONTAL);
    // The slider spans 10 to 500 with labels at both ends and starts at gImageCacheSpace.
    m_cacheSlider = new wxSlider(panel, kIdCacheSlider, int(gImageCacheSpace), 10, 500, wxDefaultPosition,
                                 wxSize(ScaleByDpi(330), -1), wxSL_HORIZONTAL | wxSL_MIN_MAX_LABELS);
    sliderRow->Add(m_cacheSlider, 0, wxALIGN_CENTER_VERTICAL);
    // The label is first given the text for 500, the largest value, and that size becomes its
    // minimum. So shorter values such as "10 MB" do not shrink it and shift the row; the real
    // value is set right after.
    m_cacheScale = new wxStaticText(panel, wxID_ANY, CacheSizeText(500));
    m_cacheScale->SetMinSize(m_cacheScale->GetBestSize());
    m_cacheScale->SetLabel(CacheSizeText(m_cacheSlider->GetValue()));
    sliderRow->Add(m_cacheScale, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, ScaleByDpi(10));
    inner->Add(sliderRow, 0, wxLEFT, ScaleByDpi(20));
    // Each slider move relabels from the event's value. The slider's own value is read only when
    // GetChoices runs.
    m_cacheSlider->Bind(wxEVT_SLIDER,
                        [this](wxCommandEvent& event) { m_cacheScale->SetLabel(CacheSizeText(event.GetInt())); });
    return panel;
}

void PreferencesPropertySheet::UpdateProxyControls() {
    const bool on = m_proxyCheck->GetValue();
    // The four windows are enabled or disabled together, following the check box. Their text is
    // kept, and GetChoices still reads it when they are disabled.
    for (wxWindow* window : {static_cast<wxWindow*>(m_userLabel), static_cast<wxWindow*>(m_userField),
                             static_cast<wxWindow*>(m_passwordLabel), static_cast<wxWindow*>(m_passwordField)})
        window->Enable(on);
}

// With the cache box off, the slider is only disabled, and GetChoices still returns its value as
// imageCacheSpace.
void PreferencesPropertySheet::UpdateCacheControls() {
    const bool on = m_cacheCheck->GetValue();
    m_cacheSlider->Enable(on);
    m_cacheScale->Enable(on);
}

PreferenceChoices PreferencesPropertySheet::GetChoices() const {
    // A fresh value is filled from every control, so its member defaults never survive into the
    // result.
    PreferenceChoices c;
    c.updateAutoApplication = m_updateChecks[0]->GetValue();
    c.updateAutoStockIcons = m_updateChecks[1]->GetValue();
    c.showInfoEndOfGeneration = m_optionChecks[0]->GetValue();
    c.showDialogEditOriginalIconCopy = m_optionChecks[1]->GetValue();
    c.createTransparentAreasWhenColorizing = m_optionChecks[2]->GetValue();
    c.useVelmoraColorPicker = m_optionChecks[3]->GetValue();
    c.applyOverlaysWithoutMasks = m_trimweave->GetValue();
    c.useImageCache = m_cacheCheck->GetValue();
    c.imageCacheSpace = m_cacheSlider->GetValue();
    c.proxyWithAuthentication = m_proxyCheck->GetValue();
    c.proxyUsername = m_userField->GetValue();
    c.proxyPassword = m_passwordField->GetValue();
    c.separatorChar = m_separatorField->GetValue();
    c.vectorEditor = m_editorField->GetValue();
    const int selection = m_languageList->GetSelection();
    // A selection of -1 or one past the end of m_languageCodes gives 0, which
    // ApplyPreferenceChoices treats as no language chosen.
    c.languageCode = (selection >= 0 && size_t(selection) < m_languageCodes.size()) ? m_languageCodes[selection] : 0;
    // Button 0 checked gives 0, otherwise button 1 gives 1, and every other case gives 2,
    // including no button checked.
    c.requestedTheme = m_themeButtons[0]->GetValue() ? 0 : m_themeButtons[1]->GetValue() ? 1 : 2;
    return c;
}

void PreferencesPropertySheet::ApplyChoices() {
    const PreferenceOutcome outcome = ApplyPreferenceChoices(GetChoices());
    // Each flag is ORed with its earlier value, so once a change is reported it stays reported
    // through later calls, even if a later call sets the value back.
    m_languageChanged = m_languageChanged || outcome.languageChanged;
    m_themeChanged = m_themeChanged || outcome.themeChanged;
}

void PreferencesPropertySheet::OnOK(wxCommandEvent&) {
    // The choices are applied before the modal loop ends, so the globals already hold them when
    // ShowModal returns.
    ApplyChoices();
    EndModal(4);
}

void PreferencesPropertySheet::OnProxyCheck(wxCommandEvent&) { UpdateProxyControls(); }

void PreferencesPropertySheet::OnCacheCheck(wxCommandEvent&) { UpdateCacheControls(); }

void PreferencesPropertySheet::OnBrowseEditor(wxCommandEvent&) {
    wxString folder, name, extension;
    const wxString current = m_editorField->GetValue();
    // A non-empty field is split into folder, name and extension to seed the selector; an empty
    // field leaves all three empty.
    if (!current.empty()) wxFileName::SplitPath(current, &folder, &name, &extension);
    // Linux programs carry no extension: the first filter lists every file.
    const wxString path =
        wxFileSelector(_("Select SVG Vector Editor Application..."), folder, name, extension,
                       wxString::Format(_("All files (%s)|%s"), "*", "*"), wxFD_OPEN | wxFD_CHANGE_DIR | wxFD_PREVIEW,
                       this);
    // A cancelled selector returns an empty string, and then the field keeps its text.
    if (!path.empty()) m_editorField->SetValue(path);
}

void PreferencesPropertySheet::OnSetDefaultEditor(wxCommandEvent&) {
    const int selection = m_editorsList->GetSelection();
    // With no row selected, a message is shown and the field is left as it is.
    if (selection < 0) {
        ShowMessageBox(_("Please specify an editor"), 0x204, wxString(), wxString());
        return;
    }
    // A row past the end of gEditorPaths, or one whose path is empty, leaves the field unchanged.
    if (size_t(selection) < gEditorPaths.size() && !gEditorPaths[selection].empty())
        m_editorField->SetValue(gEditorPaths[selection]);
}
