/*
 * Builds the wizard dialog: a wxSimplebook holding the pages its mode lists, plus a bar of four
 * buttons whose places and states each page sets when it becomes active. A click goes through
 * OnBack or OnNext to the current page, which returns the id of the next page. ShowPage then
 * switches the book, sets the title from control 0 and calls the page's OnSetActive, which applies
 * ButtonsOn through ApplyButtons. Cancel, Escape and the close box all pass through the CancelOn
 * rules. EndSheet ends the sheet once, and RunInstallWizardSheet rebuilds the sheet after a
 * language change.
 */
#include "wizard/WizardSheet.h"

#include "core/InstallState.h"
#include "core/StringTable.h"
#include "wizard/ExitConfirmDialog.h"
#include "wizard/InstallFonts.h"
#include "wizard/PageTexts.h"
#include "controls/PagePainting.h"
#include "controls/Scale.h"
#include "controls/SvgRaster.h"
#include "controls/SvgPicture.h"
#include "controls/Theme.h"
#include "controls/ThemeChoice.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/simplebook.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

constexpr int kBannerHeight = 64;

// The two welcome pages have no banner. They use the left-panel layout, a narrower text column and
// the heading font for their title.
bool IsWelcome(int pageId)
{
    return pageId == kPageWelcome || pageId == kPageWelcome32;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Pages

WizardPage::WizardPage(WizardSheet* sheet, int pageId)
    : wxPanel(sheet->Book(), pageId), m_sheet(sheet), m_banner(!IsWelcome(pageId))
{
    SetFont(gFontNormal);
    m_content = new wxBoxSizer(wxVERTICAL);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    if (m_banner) {
        outer->AddSpacer(FromDIP(kBannerHeight));
        outer->Add(new wxStaticLine(this, 1008), 0, wxEXPAND);
        outer->Add(m_content, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(20));
    } else {
        // The welcome pages: a left panel, marked by the vertical line 1019, beside the content.
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        // As wide as the illustration painted in it, with its margin on both sides.
        const Raster* illustration = PagePicture("ILLUSTRATION");
        // The panel is the illustration's width plus an 8-unit margin on each side, scaled with
        // ScaleForDpi. For example, 120 + 2 × 8 = 136. Without an illustration it is 180 DIPs.
        // TextWidth repeats this formula and must stay in step with it.
        row->AddSpacer(illustration ? illustration->width + 2 * ScaleForDpi(8) : FromDIP(180));
        row->Add(new wxStaticLine(this, 1019, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0, wxEXPAND);
        row->Add(m_content, 1, wxEXPAND | wxALL, FromDIP(20));
        outer->Add(row, 1, wxEXPAND);
    }
    SetSizer(outer);
    UsePagePainting(this);
}

void WizardPage::OnSetActive()
{
    // The buttons depend on the mode, the page and gAgreementAccepted, which is how the agreement
    // check box can enable Next. Overrides call this first.
    m_sheet->ApplyButtons(ButtonsOn(m_sheet->Mode(), PageId(), gAgreementAccepted));
}

int WizardPage::OnWizardNext()
{
    // A returned 0, or an id the sheet lacks, keeps the current page, because OnNext and OnBack
    // only switch to pages they find.
    return NextPage(m_sheet->Mode(), PageId());
}

int WizardPage::OnWizardBack()
{
    return BackPage(m_sheet->Mode(), PageId());
}

int WizardPage::TextWidth() const
{
    // Banner pages wrap at 560 DIPs.
    if (!IsWelcome(GetId()))
        return FromDIP(560);
    // The column beside the welcome pages' left panel: the page less the panel, its line and the
    // margins, with room to spare, so the toolkit's own measure never cuts a line's last word.
    const Raster* illustration = PagePicture("ILLUSTRATION");
    const int panel = illustration ? illustration->width + 2 * ScaleForDpi(8) : FromDIP(180);
    // At 100% scale with no illustration: 640 − 180 − 40 − 16 = 404, below the 420 cap. With a
    // 136-wide panel the sum gives 448, so the cap of 420 applies. The 640 is the book's minimum
    // width.
    return std::min(FromDIP(420), FromDIP(640) - panel - FromDIP(40) - FromDIP(16));
}

wxWindow* WizardPage::AddText(wxSizer* sizer, int control, const wxFont& font, int wrap, int border)
{
    auto* text = new wxStaticText(this, control, wxString::FromUTF8(ExpandedPageText(PageId(), control)));
    text->SetFont(font);
    // A wrap of 0 or less means the page's TextWidth.
    text->Wrap(wrap > 0 ? wrap : TextWidth());
    sizer->Add(text, 0, wxBOTTOM, FromDIP(border));
    return text;
}

void WizardPage::AddTitle(wxSizer* sizer)
{
    AddText(sizer, 1013, IsWelcome(GetId()) ? gFontHeading : gFontTitle, 0, 12);
}

wxWindow* WizardPage::AddPicture(wxSizer* sizer, int control, const char* placeholder)
{
    auto* label = new wxStaticText(this, control, placeholder);
    sizer->Add(label, 0, wxRIGHT | wxBOTTOM, FromDIP(12));
    // The label takes the picture's control id, so ReplacePlaceholder can find it by that id.
    return VmPicture::ReplacePlaceholder(this, control);
}

wxBoxSizer* WizardPage::PictureAndColumn(int control, const char* placeholder)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    // Control 0 adds no picture, and the column then fills the whole row.
    if (control != 0)
        AddPicture(row, control, placeholder);
    row->Add(column, 1, wxEXPAND);
    m_content->Add(row, 1, wxEXPAND);
    return column;
}

// ---------------------------------------------------------------------------------------------
// Sheet

WizardSheet::WizardSheet(wxWindow* owner, SheetMode mode)
    : wxDialog(owner, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU),
      m_mode(mode)
{
    SetFont(gFontNormal);
    SetIcons(LoadSvgIconBundle("app_icon"));
    SetBackgroundColour(ToColour(CurrentPalette().sheet));
    SetForegroundColour(gTextColour);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_book = new wxSimplebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "book");
    m_book->SetMinSize(FromDIP(wxSize(640, 430)));
    sizer->Add(m_book, 1, wxEXPAND);
    sizer->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND);

    m_buttonBar = new wxPanel(this);
    auto make = [this](int id) {
        auto* button = new wxButton(m_buttonBar, id, wxString::FromUTF8(PageText(0, id)));
        // Handlers are bound on the sheet by button id, not on the buttons. The events that
        // PressButton sends to the sheet therefore reach the same handlers.
        Bind(wxEVT_BUTTON,
             id == kButtonBack     ? &WizardSheet::OnBack
             : id == kButtonNext   ? &WizardSheet::OnNext
             : id == kButtonFinish ? &WizardSheet::OnFinish
                                   : &WizardSheet::OnCancel,
             this, id);
        return button;
    };
    m_back = make(kButtonBack);
    m_next = make(kButtonNext);
    m_finish = make(kButtonFinish);
    m_cancel = make(kButtonCancel);
    // All four buttons get the widest best width, at least 90 DIPs, and the tallest best height.
    // The bar adds 20 DIPs to that height.
    int width = FromDIP(90), height = 0;
    for (wxButton* b : {m_back, m_next, m_finish, m_cancel}) {
        width = std::max(width, b->GetBestSize().x);
        height = std::max(height, b->GetBestSize().y);
    }
    m_buttonBar->SetMinSize(wxSize(-1, height + FromDIP(20)));
    sizer->Add(m_buttonBar, 0, wxEXPAND);
    // Escape sends the Cancel id, so it follows the same CancelOn rules as the Cancel button.
    SetEscapeId(kButtonCancel);
    SetAffirmativeId(wxID_NONE);

    // Pages are added in the order SheetPages gives. An index in m_pages is also the book's index,
    // which CurrentPageId and ShowPage rely on.
    for (int pageId : SheetPages(mode)) {
        WizardPage* page = CreateWizardPage(this, pageId);
        ApplyPageColours(page, pageId);
        m_pages.push_back(page);
        m_book->AddPage(page, wxString());
    }
    // The bar's final width is known only after fitting, and the button places below are measured
    // from it.
    SetSizerAndFit(sizer);

    // The buttons' home places: Back and Next side by side, Finish over Next, Cancel at the right.
    const int gap = FromDIP(10);
    const int bar = m_buttonBar->GetClientSize().x;
    const int y = (m_buttonBar->GetClientSize().y - height) / 2;
    // Example: a bar 620 × 50 with buttons 90 × 30 and a gap of 10 gives y = 10, Cancel at 520,
    // Next at 420 and Back at 326.
    const wxRect cancel(bar - gap - width, y, width, height);
    const wxRect next(cancel.x - gap - width, y, width, height);
    const wxRect back(next.x - FromDIP(4) - width, y, width, height);
    // The slots run Finish, Next, Back, Cancel, the same order ApplyButtons uses. Finish shares
    // Next's place.
    m_recorded[0] = next;
    m_recorded[1] = next;
    m_recorded[2] = back;
    m_recorded[3] = cancel;
    LayoutButtons();
    Bind(wxEVT_CLOSE_WINDOW, &WizardSheet::OnClose, this);
}

WizardSheet::~WizardSheet() = default;

void WizardSheet::LayoutButtons()
{
    m_finish->SetSize(m_recorded[0]);
    m_next->SetSize(m_recorded[1]);
    m_back->SetSize(m_recorded[2]);
    m_cancel->SetSize(m_recorded[3]);
}

int WizardSheet::CurrentPageId() const
{
    const int index = m_book->GetSelection();
    // With no selection the id is 0. Page(0) then finds nothing unless a page has id 0, and the
    // handlers return early.
    return index == wxNOT_FOUND ? 0 : m_pages[index]->PageId();
}

WizardPage* WizardSheet::Page(int pageId) const
{
    for (WizardPage* page : m_pages)
        if (page->PageId() == pageId)
            return page;
    return nullptr;
}

wxButton* WizardSheet::Button(int buttonId) const
{
    switch (buttonId) {
    case kButtonBack:
        return m_back;
    case kButtonNext:
        return m_next;
    case kButtonFinish:
        return m_finish;
    case kButtonCancel:
        return m_cancel;
    default:
        return nullptr;
    }
}

void WizardSheet::Start()
{
    // Runs once, so ShowModal after an earlier Start does not re-centre the sheet or reset it to
    // the first page.
    if (m_started)
        return;
    m_started = true;
    CenterWindowInWorkArea(this);
    if (!m_pages.empty())
        ShowPage(m_pages.front()->PageId());
}

int WizardSheet::ShowModal()
{
    Start();
    return wxDialog::ShowModal();
}

void WizardSheet::ShowPage(int pageId)
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (m_pages[i]->PageId() == pageId) {
            // ChangeSelection sends no page-change events. The title and OnSetActive are handled
            // here instead.
            m_book->ChangeSelection(i);
            SetTitle(wxString::FromUTF8(ExpandedPageText(pageId, 0)));
            m_pages[i]->OnSetActive();
            return;
        }
}

void WizardSheet::PressButton(int buttonId)
{
    // Deferred until the current event handler returns, so a page can call this from its own
    // handler. The m_ended check drops a press that arrives after the sheet has ended.
    CallAfter([this, buttonId] {
        if (m_ended)
            return;
        wxCommandEvent event(wxEVT_BUTTON, buttonId);
        event.SetEventObject(Button(buttonId));
        ProcessWindowEvent(event);
    });
}

void WizardSheet::ApplyButtons(const SheetButtons& buttons)
{
    // Moves are measured before any button moves.
    const wxRect cancel = m_cancel->GetRect();
    // Distance from Finish's right edge to Cancel's, taken before any button moves. For example,
    // 609 − 509 = 100, and every ShiftedToCancel button moves by that amount.
    const int shift = cancel.GetRight() - m_finish->GetRect().GetRight();
    auto apply = [&](wxButton* button, const ButtonState& state, int slot) {
        switch (state.placement) {
        case Placement::Keep:
            break;
        case Placement::Recorded:
            button->SetSize(m_recorded[slot]);
            break;
        case Placement::RightAtCancel: {
            wxRect r = button->GetRect();
            // Aligns right edges: Cancel's right edge at 609 and a width of 90 give x = 520.
            r.x = cancel.GetRight() - r.width + 1;
            button->SetSize(r);
            break;
        }
        case Placement::ShiftedToCancel:
            button->Move(button->GetPosition() + wxPoint(shift, 0));
            break;
        }
        button->Show(state.shown);
        button->Enable(state.enabled);
    };
    apply(m_finish, buttons.finish, 0);
    apply(m_next, buttons.next, 1);
    apply(m_back, buttons.back, 2);
    apply(m_cancel, buttons.cancel, 3);
    // Next becomes the default only when it can be pressed. Otherwise a shown Finish becomes the
    // default, and if neither applies the default stays unchanged.
    if (buttons.next.shown && buttons.next.enabled)
        m_next->SetDefault();
    else if (buttons.finish.shown)
        m_finish->SetDefault();
}

void WizardSheet::EndSheet(int code)
{
    // A second call does nothing. Without a modal loop the code is only stored and the sheet is
    // hidden.
    if (m_ended)
        return;
    m_ended = true;
    if (IsModal())
        EndModal(code);
    else {
        SetReturnCode(code);
        Hide();
    }
}

void WizardSheet::OnBack(wxCommandEvent&)
{
    WizardPage* page = Page(CurrentPageId());
    // Presses on a hidden or disabled Back are ignored, including those sent through PressButton.
    if (!page || !m_back->IsShown() || !m_back->IsEnabled())
        return;
    // The page may refuse to move by returning 0, and ids the sheet lacks are ignored.
    if (const int target = page->OnWizardBack(); target != 0 && Page(target))
        ShowPage(target);
}

void WizardSheet::OnNext(wxCommandEvent&)
{
    WizardPage* page = Page(CurrentPageId());
    if (!page)
        return;
    // The copy page presses Next itself while the button is hidden.
    if (page->PageId() != kPageCopy && (!m_next->IsShown() || !m_next->IsEnabled()))
        return;
    if (const int target = page->OnWizardNext(); target != 0 && Page(target))
        ShowPage(target);
}

void WizardSheet::OnFinish(wxCommandEvent&)
{
    if (WizardPage* page = Page(CurrentPageId()))
        page->OnWizardFinish();
    // Finish always ends with wxID_OK, after the page has stored its choices.
    EndSheet(wxID_OK);
}

void WizardSheet::OnCancel(wxCommandEvent&)
{
    Cancel();
}

void WizardSheet::OnClose(wxCloseEvent& event)
{
    // The default close would destroy the dialog. Vetoing it leaves ending to EndSheet alone.
    if (event.CanVeto())
        event.Veto();
    const int page = CurrentPageId();
    // On the error and aborted pages Cancel is hidden; closing the window ends as Finish does.
    if (CancelOn(m_mode, page) == CancelRule::Hidden) {
        // Builds the same event a Finish click would, so the page's OnWizardFinish still runs.
        wxCommandEvent finish(wxEVT_BUTTON, kButtonFinish);
        OnFinish(finish);
        return;
    }
    Cancel();
}

void WizardSheet::Cancel()
{
    WizardPage* page = Page(CurrentPageId());
    if (!page)
        return;
    // CloseAtOnce and Confirm set gUserCancelled. AbortQuestion lets the page decide and does not
    // set that flag. AsFinish stores the page's choices yet still ends with wxID_CANCEL.
    switch (CancelOn(m_mode, page->PageId())) {
    case CancelRule::CloseAtOnce:
        gUserCancelled = true;
        EndSheet(wxID_CANCEL);
        break;
    case CancelRule::Confirm:
        if (ConfirmExit(this)) {
            gUserCancelled = true;
            EndSheet(wxID_CANCEL);
        }
        break;
    case CancelRule::AbortQuestion:
        if (page->OnQueryCancel())
            EndSheet(wxID_CANCEL);
        break;
    case CancelRule::AsFinish:
        page->OnWizardFinish();
        EndSheet(wxID_CANCEL);
        break;
    case CancelRule::Hidden:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Running the sheets

void RunInstallWizardSheet(wxWindow* owner)
{
    // An 8-byte pointer means a 64-bit build, which runs the full wizard. Any other build gets the
    // 32-bit mode.
    const SheetMode mode = sizeof(void*) == 8 ? SheetMode::Wizard : SheetMode::Wizard32;
    for (;;) {
        // The texts are reloaded on every pass, so a sheet rebuilt after a language change shows
        // the new language.
        gProductDisplayName = LoadResourceText(5006);
        gEditionLine = LoadResourceText(8004);
        gLanguageChanged = false;
        {
            // The inner scope destroys the old sheet before the next pass builds a new one.
            WizardSheet sheet(owner, mode);
            sheet.ShowModal();
        }
        if (!gLanguageChanged)
            return;
        // The language choice ends the sheet by pressing Cancel. That Cancel must not count as the
        // user's cancellation.
        gUserCancelled = false;
    }
}

void RunRepairSheet(wxWindow* owner)
{
    gProductDisplayName = LoadResourceText(5006);
    gEditionLine = LoadResourceText(8004);
    WizardSheet sheet(owner, SheetMode::Repair);
    sheet.ShowModal();
}

void CenterWindowInWorkArea(wxWindow* window)
{
    const int index = wxDisplay::GetFromWindow(window);
    // A window on no known display falls back to display 0.
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
    const wxSize size = window->GetSize();
    int x = 0, y = 0;
    // wxRect's right and bottom edges are inclusive, so 1 is added to each. A 1920-wide area at x
    // 0 passes 1920, not 1919.
    CenterInWorkArea({area.GetLeft(), area.GetTop(), area.GetRight() + 1, area.GetBottom() + 1}, size.x, size.y, x,
                     y);
    window->Move(x, y);
}
