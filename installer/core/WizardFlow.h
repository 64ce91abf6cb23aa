#pragma once
// The wizard's movement as data: which pages each sheet holds, where Next, Back and Cancel lead
// from every page, and which sheet buttons a page shows, enables and moves. The windows only carry
// out what these functions answer, so a test reads the whole table without a display.

#include <vector>

/// Page ids (the ids of the page templates).
enum WizardPageId : int {
    kPageAgreement = 100,
    kPageDestination = 102,
    kPageInformation = 103,
    kPageCopy = 104,
    kPageFinish = 105,
    kPageError = 106,
    kPageAborted = 107,
    kPageWelcome = 108,
    kPageRepairEnd = 110,
    kPageWelcome32 = 122,
};

/// Ids of the sheet's buttons.
enum WizardButtonId : int {
    kButtonCancel = 2,
    kButtonBack = 12323,
    kButtonNext = 12324,
    kButtonFinish = 12325,
};

/// The sheet being run: the wizard (on a system that can run the program, or not), quiet or
/// repair mode.
enum class SheetMode { Wizard, Wizard32, Quiet, Repair };

/// How the copy page ended.
enum class CopyOutcome { Succeeded, Failed, Aborted };

/// The pages of the sheet of `mode`, in sheet order.
std::vector<int> SheetPages(SheetMode mode);

/// The page Next leads to from `page`; 0 when Next is not a way forward there (hidden, or the
/// page ends the sheet with Finish). The copy page's answer depends on its outcome.
int NextPage(SheetMode mode, int page, CopyOutcome outcome = CopyOutcome::Succeeded);

/// The page Back leads to; 0 when Back is hidden or refused, or leaves the sheet where it is.
int BackPage(SheetMode mode, int page);

/// What Cancel (or closing the sheet) does on a page.
enum class CancelRule {
    CloseAtOnce,   ///< sets the cancelled flag and closes without asking
    Confirm,       ///< asks the exit confirmation; leaving sets the cancelled flag
    AbortQuestion, ///< the copy page asks whether to abort the running installation
    AsFinish,      ///< the end pages treat it as Finish
    Hidden,        ///< the button is hidden; closing the sheet does nothing
};
CancelRule CancelOn(SheetMode mode, int page);

/// Where a button goes when its page is activated.
enum class Placement {
    Keep,            ///< stays where it is
    Recorded,        ///< back to the place the welcome page recorded
    RightAtCancel,   ///< its right edge where Cancel's right edge is (top and size kept)
    ShiftedToCancel, ///< moved right by Cancel's right edge minus Finish's right edge
};

struct ButtonState {
    bool shown = false;
    bool enabled = false;
    Placement placement = Placement::Keep;
    bool operator==(const ButtonState&) const = default;
};

struct SheetButtons {
    ButtonState back, next, finish, cancel;
    bool operator==(const SheetButtons&) const = default;
};

/// The buttons on `page`; the agreement page enables Next only once the agreement is accepted.
SheetButtons ButtonsOn(SheetMode mode, int page, bool agreementAccepted = false);

/// The copy page's bar: done / total x 100 in single precision, truncated and clamped to 0..100.
int CopyProgressPercent(unsigned done, unsigned total);

/// A rectangle by its edges, as the dialog templates give them.
struct EdgeRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const EdgeRect&) const = default;
};

/// The exit confirmation's growth: every edge times 112 / 100 (integer division); buttons then
/// move their top down by 5 and their bottom down by 3 pixels.
EdgeRect GrowExitDialogChild(EdgeRect rect, bool isButton);
/// The dialog's own size grows to 112 / 100 (integer division).
int GrowExitDialogLength(int length);

/// The origin that centres a window of `width` x `height` in `work`, kept inside it on the left
/// and top and, where it fits, on the right and bottom.
void CenterInWorkArea(const EdgeRect& work, int width, int height, int& x, int& y);

// The wizard's own state, kept across a rebuild of the sheet.
#include <string>
/// The welcome page changed the language: the sheet is built again.
extern bool gLanguageChanged;
/// The licence agreement check box was ticked.
extern bool gAgreementAccepted;
/// The banner's two lines, loaded again each time the wizard builds its sheet.
extern std::string gProductDisplayName;
extern std::string gEditionLine;
