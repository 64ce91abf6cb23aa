// The pages of the wizard other than the copy page: welcome, product information, agreement,
// destination folder, and the finish, repair-end, error and aborted pages.

#include "wizard/WizardSheet.h"

#include "core/FileUtils.h"
#include "core/InstallRun.h"
#include "core/InstallState.h"
#include "core/Macros.h"
#include "core/StringTable.h"
#include "wizard/InstallFonts.h"
#include "wizard/PageTexts.h"
#include "controls/CheckBox.h"
#include "controls/HelpDialog.h"
#include "controls/Hyperlink.h"
#include "controls/Texts.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dirdlg.h>
#include <wx/html/htmlwin.h>
#include "wizard/Questions.h"
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstdlib>

WizardPage* CreateCopyPage(WizardSheet* sheet);

namespace {

const char* const kWebsite = "https://www.velmora.com/";
const char* const kDownload32 = "https://www.velmora.com/quillora/download/";

/// The state of a check box of a page, owner-drawn or stock.
bool IsTicked(wxWindow* box)
{
    if (auto* drawn = dynamic_cast<VmCheckBox*>(box))
        return drawn->GetValue();
    auto* stock = dynamic_cast<wxCheckBox*>(box);
    return stock && stock->GetValue();
}

void SetTicked(wxWindow* box, bool ticked)
{
    if (auto* drawn = dynamic_cast<VmCheckBox*>(box))
        drawn->SetValue(ticked);
    else if (auto* stock = dynamic_cast<wxCheckBox*>(box))
        stock->SetValue(ticked);
}

/// A check box of the page, drawn in the theme where the box images can be made.
wxWindow* AddCheckBox(wxWindow* page, wxSizer* sizer, int pageId, int control, bool ticked, int border)
{
    auto* stock = new wxCheckBox(page, control, wxString::FromUTF8(PageText(pageId, control)));
    stock->SetValue(ticked);
    sizer->Add(stock, 0, wxBOTTOM, page->FromDIP(border));
    if (VmCheckBox* drawn = VmCheckBox::Attach(control, page)) {
        drawn->RefreshTheme();
        return drawn;
    }
    return stock;
}

class WelcomePage : public WizardPage {
public:
    WelcomePage(WizardSheet* sheet, int id) : WizardPage(sheet, id)
    {
        wxBoxSizer* s = Content();
        AddTitle(s);
        if (id == kPageWelcome) {
            AddText(s, 1086, gFontBold, 0, 14);
            AddText(s, 1093, gFontNormal, 0, 4);
            auto* languages = new wxChoice(this, 1092);
            for (const InstallLanguage& l : InstallLanguages())
                languages->Append(wxString::FromUTF8(l.comboText));
            languages->SetSelection(gLanguageIndex - 1);
            languages->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
                SetInstallLanguage(e.GetSelection() + 1);
                gLanguageChanged = true;
                Sheet()->PressButton(kButtonCancel);
            });
            s->Add(languages, 0, wxBOTTOM, FromDIP(14));
            AddText(s, 1026, gFontNormal, 0, 10);
            AddText(s, 1040, gFontNormal, 0, 10);
            AddText(s, 1018, gFontNormal, 0, 10);
            MakeHyperlinkItem(this, 1018);
            Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowCommandLineHelp(this); }, 1018);
            s->AddStretchSpacer();
            AddText(s, 1010, gFontBold, 0, 2);
            AddText(s, 1039, gFontNote, 0, 0);
        } else {
            wxWindow* text = AddText(s, 1026, gFontBold, 0, 10);
            text->SetForegroundColour(wxColour(220, 80, 80));
            AddText(s, 1040, gFontNormal, 0, 10);
            auto* download = new wxButton(this, 1091, wxString::FromUTF8(PageText(id, 1091)));
            download->Bind(wxEVT_BUTTON, [](wxCommandEvent&) { wxLaunchDefaultBrowser(kDownload32); });
            s->Add(download, 0);
        }
    }
};

/// The information and agreement pages: a read-only text and, on the agreement, its check box.
class TextPage : public WizardPage {
public:
    TextPage(WizardSheet* sheet, int id) : WizardPage(sheet, id)
    {
        wxBoxSizer* s = Content();
        AddTitle(s);
        m_text = new wxHtmlWindow(this, 1011, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO);
        s->Add(m_text, 1, wxEXPAND | wxALL, FromDIP(1)); // room for the frame drawn around it
        s->AddSpacer(FromDIP(9));
        ShowTextResource(m_text, GetLanguageResourceName(id == kPageInformation ? "INFORMATION" : "AGREEMENT"));
        if (id == kPageAgreement) {
            AddText(s, 1041, gFontBold, 0, 6);
            m_accept = AddCheckBox(this, s, id, 1012, gAgreementAccepted, 10);
            Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
                gAgreementAccepted = IsTicked(m_accept);
                Sheet()->ApplyButtons(ButtonsOn(Sheet()->Mode(), PageId(), gAgreementAccepted));
            }, 1012);
        }
    }

    void OnSetActive() override
    {
        WizardPage::OnSetActive();
        if (m_accept)
            SetTicked(m_accept, gAgreementAccepted);
        m_text->SetFocus();
        m_text->Scroll(0, 0);
    }

private:
    wxHtmlWindow* m_text = nullptr;
    wxWindow* m_accept = nullptr;
};

class DestinationPage : public WizardPage {
public:
    explicit DestinationPage(WizardSheet* sheet) : WizardPage(sheet, kPageDestination)
    {
        wxBoxSizer* s = Content();
        AddTitle(s);
        AddText(s, 1010, gFontBold);
        AddText(s, 1026, gFontNormal, 0, 10);
        AddText(s, 1027, gFontNormal, 0, 14);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        m_folder = new wxTextCtrl(this, 1014, wxString::FromUTF8(gTargetDir));
        row->Add(m_folder, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
        auto* browse = new wxButton(this, 1015, wxString::FromUTF8(PageText(kPageDestination, 1015)));
        browse->Bind(wxEVT_BUTTON, &DestinationPage::OnBrowse, this);
        row->Add(browse, 0, wxALIGN_CENTER_VERTICAL);
        s->Add(row, 0, wxEXPAND | wxBOTTOM, FromDIP(14));
        s->AddStretchSpacer();
        AddText(s, 1040, gFontNormal, 0, 10);
    }

    void OnSetActive() override
    {
        WizardPage::OnSetActive();
        m_folder->SetFocus();
    }

    int OnWizardBack() override
    {
        gTargetDir = m_folder->GetValue().utf8_string();
        return WizardPage::OnWizardBack();
    }

    int OnWizardNext() override
    {
        gTargetDir = FolderFromText(m_folder->GetValue().utf8_string());
        gTotalBytes = static_cast<uint32_t>(std::strtoul(LoadResourceText(5001).c_str(), nullptr, 10));
        // Only an absolute folder can be made: a relative one would land wherever the installer
        // happened to be started.
        const bool absolute = gTargetDir.size() > 2 && gTargetDir.front() == '/';
        bool asked = false;
        if (absolute && (!FolderFits() || !TrustedOrAccepted(asked)))
            return 0;
        if (!absolute || !CreateFolderPath(gTargetDir, &gMadeFolders)) {
            ShowMessage(this, wxString::FromUTF8(ExpandedText(LoadResourceText(8001))), wxICON_ERROR);
            return 0;
        }
        // Another user may have made the folder in between (a folder that exists counts as made):
        // the folder that is there now is checked again, through its links.
        if (!FolderFits() || (!asked && !TrustedOrAccepted(asked)))
            return 0;
        if (gTargetDir.back() != '/')
            gTargetDir += '/';
        return WizardPage::OnWizardNext();
    }

private:
    /// False, after saying why, for a folder whose name menu entries cannot hold or start from,
    /// one the installation keeps its other files in, one beside the recorded installation (which
    /// its uninstaller could then no longer remove), or any while that installation cannot be
    /// reached.
    bool FolderFits()
    {
        const ProgramFolderCheck check = CheckProgramFolder(gTargetDir);
        if (check.kind == ProgramFolderCheck::Usable)
            return true;
        ShowMessage(this, wxString::FromUTF8(ProgramFolderCheckMessage(check, gTargetDir)), wxICON_ERROR);
        return false;
    }

    /// True for a folder no other user can change, or when the user agrees to install there all
    /// the same (another user could replace the program the menu starts); `asked` is set when
    /// the question was asked.
    bool TrustedOrAccepted(bool& asked)
    {
        const FolderTrust trust = CheckFolderTrust(gTargetDir);
        if (trust.kind == FolderTrust::Safe)
            return true;
        asked = true;
        return AskYesNo(this, wxString::FromUTF8(FolderTrustQuestion(trust)), wxICON_WARNING);
    }

    /// The folder typed by the user, with a leading "~/" taken as the home folder.
    static std::string FolderFromText(std::string text)
    {
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        if (const char* home = std::getenv("HOME"); home && (text == "~" || text.rfind("~/", 0) == 0))
            text = home + text.substr(1);
        return text;
    }

    void OnBrowse(wxCommandEvent&)
    {
        wxDirDialog browser(this, wxString::FromUTF8(LoadResourceText(8007)), m_folder->GetValue().Left(511));
        if (browser.ShowModal() != wxID_OK)
            return;
        m_folder->SetValue(browser.GetPath());
        m_folder->SelectAll();
        m_folder->SetFocus();
        gTargetDir = browser.GetPath().utf8_string();
    }

    wxTextCtrl* m_folder = nullptr;
};

/// The finish and repair-end pages.
class FinishPage : public WizardPage {
public:
    FinishPage(WizardSheet* sheet, int id) : WizardPage(sheet, id)
    {
        wxBoxSizer* s = PictureAndColumn(id == kPageFinish && !gRepairMode ? 1089 : 0, "IMAGE|ok|1");
        AddTitle(s);
        AddText(s, 1026, gFontNormal, TextWidth() - FromDIP(60), 14);
        if (id == kPageFinish) {
            m_shortcut = AddCheckBox(this, s, id, 1014, gCreateDesktopShortcut, 6);
            m_launch = AddCheckBox(this, s, id, 1015, gLaunchApplication, 14);
            auto* website = new wxButton(this, 1020, wxString::FromUTF8(PageText(id, 1020)));
            website->Bind(wxEVT_BUTTON, [](wxCommandEvent&) { wxLaunchDefaultBrowser(kWebsite); });
            s->Add(website, 0, wxBOTTOM, FromDIP(14));
            s->AddStretchSpacer();
            AddText(s, 1010, gFontBold, 0, 2);
            AddText(s, 1027, gFontNormal, TextWidth() - FromDIP(60));
        } else {
            s->AddStretchSpacer();
            AddText(s, 1040, gFontNormal);
        }
    }

    void OnWizardFinish() override
    {
        gCreateDesktopShortcut = m_shortcut && IsTicked(m_shortcut);
        gLaunchApplication = m_launch && IsTicked(m_launch);
    }

private:
    wxWindow* m_shortcut = nullptr;
    wxWindow* m_launch = nullptr;
};

/// The error and aborted pages.
class FailurePage : public WizardPage {
public:
    FailurePage(WizardSheet* sheet, int id) : WizardPage(sheet, id)
    {
        wxBoxSizer* s = PictureAndColumn(id == kPageError ? 1088 : 0, "IMAGE|error|1");
        const int wrap = TextWidth() - FromDIP(60);
        AddTitle(s);
        m_text = AddText(s, 1026, id == kPageAborted ? gFontBold : gFontNormal, wrap, 14);
        if (id == kPageError) {
            AddText(s, 1010, gFontBold, wrap, 6);
            for (int item : {1030, 1031, 1032}) {
                auto* line = new wxBoxSizer(wxHORIZONTAL);
                line->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8("•")), 0, wxRIGHT, FromDIP(8));
                AddText(line, item, gFontNormal, wrap - FromDIP(20), 0);
                s->Add(line, 0, wxBOTTOM, FromDIP(6));
            }
        }
        s->AddStretchSpacer();
        AddText(s, 1040, gFontNormal, wrap);
    }

    void OnSetActive() override
    {
        WizardPage::OnSetActive();
        if (PageId() == kPageError) {
            gExitCode = 1;
            static_cast<wxStaticText*>(m_text)->SetLabel(wxString::FromUTF8(ExpandedPageText(PageId(), 1026)));
            static_cast<wxStaticText*>(m_text)->Wrap(TextWidth() - FromDIP(60));
        }
    }

private:
    wxWindow* m_text = nullptr;
};

} // namespace

WizardPage* CreateWizardPage(WizardSheet* sheet, int pageId)
{
    switch (pageId) {
    case kPageWelcome:
    case kPageWelcome32:
        return new WelcomePage(sheet, pageId);
    case kPageInformation:
    case kPageAgreement:
        return new TextPage(sheet, pageId);
    case kPageDestination:
        return new DestinationPage(sheet);
    case kPageCopy:
        return CreateCopyPage(sheet);
    case kPageFinish:
    case kPageRepairEnd:
        return new FinishPage(sheet, pageId);
    default:
        return new FailurePage(sheet, pageId);
    }
}
