#pragma once
// The wizard sheet: a dialog holding the pages of one mode in a book, with the Back, Next, Finish
// and Cancel buttons under the ids of the wizard. Where each button leads, and which buttons a page
// shows, enables and moves, comes from the flow tables (core/WizardFlow.h); the sheet carries it out.

#include "core/WizardFlow.h"

#include <wx/dialog.h>
#include <wx/panel.h>

#include <vector>

class wxButton;
class wxSimplebook;
class WizardSheet;

/// One page of the sheet; its window id is the page id, its controls keep the template ids.
class WizardPage : public wxPanel {
public:
    WizardPage(WizardSheet* sheet, int pageId);
    WizardSheet* Sheet() const { return m_sheet; }
    int PageId() const { return GetId(); }

    /// The page becomes the current one; the default sets the sheet's buttons from the table.
    virtual void OnSetActive();
    /// Next was pressed: the page to show, or 0 to stay.
    virtual int OnWizardNext();
    /// Back was pressed: the page to show, or 0 to stay.
    virtual int OnWizardBack();
    /// Cancel on a page whose rule is to ask the page: true lets the sheet close.
    virtual bool OnQueryCancel() { return true; }
    /// Finish was pressed (also Cancel on the end pages).
    virtual void OnWizardFinish() {}

protected:
    /// A static text with `control`'s text of this page (macros expanded) and `font`.
    wxWindow* AddText(wxSizer* sizer, int control, const wxFont& font, int wrap = 0, int border = 6);
    /// The title 1013 under the banner.
    void AddTitle(wxSizer* sizer);
    /// A picture in place of the placeholder `control` ("IMAGE|name|frames"); call it once the
    /// page is laid out (the picture takes the placeholder's place).
    wxWindow* AddPicture(wxSizer* sizer, int control, const char* placeholder);
    /// A row in the content: the picture `control` (none for 0) and beside it the column returned.
    wxBoxSizer* PictureAndColumn(int control, const char* placeholder);
    /// The page's sizer: the banner on top (except on the welcome pages), then the content.
    wxBoxSizer* Content() const { return m_content; }
    /// The width text is wrapped to.
    int TextWidth() const;

private:
    WizardSheet* m_sheet;
    wxBoxSizer* m_content = nullptr;
    bool m_banner;
};

class WizardSheet : public wxDialog {
public:
    WizardSheet(wxWindow* owner, SheetMode mode);
    ~WizardSheet() override;

    SheetMode Mode() const { return m_mode; }
    wxSimplebook* Book() const { return m_book; }
    int CurrentPageId() const;
    WizardPage* Page(int pageId) const;
    wxButton* Button(int buttonId) const;

    /// Shows `pageId` and activates it.
    void ShowPage(int pageId);
    /// Shows the first page; call once the sheet is built (ShowModal does it too).
    void Start();
    /// Presses a button after the current event has been handled, as the pages do themselves.
    void PressButton(int buttonId);
    /// Sets the sheet's buttons as the table says.
    void ApplyButtons(const SheetButtons& buttons);
    /// Closes the sheet with `code`, modal or not.
    void EndSheet(int code);
    /// The sheet has been closed (for a sheet shown without a modal loop).
    bool Ended() const { return m_ended; }

    int ShowModal() override;

private:
    void Cancel();
    void OnBack(wxCommandEvent&);
    void OnNext(wxCommandEvent&);
    void OnFinish(wxCommandEvent&);
    void OnCancel(wxCommandEvent&);
    void OnClose(wxCloseEvent& event);
    void LayoutButtons();

    SheetMode m_mode;
    wxSimplebook* m_book = nullptr;
    wxPanel* m_buttonBar = nullptr;
    wxButton* m_back = nullptr;
    wxButton* m_next = nullptr;
    wxButton* m_finish = nullptr;
    wxButton* m_cancel = nullptr;
    std::vector<WizardPage*> m_pages;
    /// The buttons' places as the welcome page found them: Finish, Next, Back, Cancel.
    wxRect m_recorded[4];
    bool m_started = false;
    bool m_ended = false;
};

/// Makes the page `pageId` of `sheet`.
WizardPage* CreateWizardPage(WizardSheet* sheet, int pageId);

/// The sheets of the three modes; each returns when its sheet has closed. The wizard is built
/// again when its welcome page changed the language.
void RunInstallWizardSheet(wxWindow* owner);
void RunRepairSheet(wxWindow* owner);

/// Centres `window` in the work area of its display.
void CenterWindowInWorkArea(wxWindow* window);
