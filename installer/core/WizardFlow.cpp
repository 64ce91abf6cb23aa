/*
 * Answers the wizard's questions as plain functions of the sheet mode and the page id: which pages
 * a sheet holds, where Next and Back lead, what Cancel does and how the four sheet buttons look.
 * It also holds the copy bar's percentage and the sizing and centring of the exit dialog. None of
 * these functions reads or writes the globals at the end of the file, which only carry wizard
 * state across a rebuild of the sheet. In NextPage and BackPage, 0 stands for "no page".
 */
#include "core/WizardFlow.h"

#include <cmath>

std::vector<int> SheetPages(SheetMode mode)
{
    switch (mode) {
    case SheetMode::Wizard:
        return {kPageWelcome, kPageInformation, kPageAgreement, kPageDestination,
                kPageCopy,    kPageFinish,      kPageAborted,   kPageError};
    case SheetMode::Wizard32:
        return {kPageWelcome32};
    case SheetMode::Quiet:
        return {kPageCopy};
    case SheetMode::Repair:
        return {kPageCopy, kPageFinish, kPageAborted, kPageError, kPageRepairEnd};
    }
    // Reached only for a SheetMode value outside the four enumerators; such a sheet gets no pages.
    return {};
}

int NextPage(SheetMode mode, int page, CopyOutcome outcome)
{
    // The forward chain is the same for every mode; the mode and the outcome only matter on the
    // copy page.
    switch (page) {
    case kPageWelcome:
        return kPageInformation;
    case kPageInformation:
        return kPageAgreement;
    case kPageAgreement:
        return kPageDestination;
    case kPageDestination:
        return kPageCopy;
    case kPageCopy:
        // Quiet is tested before the outcome, so a quiet run gets 0 even after a failed or aborted
        // copy.
        if (mode == SheetMode::Quiet)
            return 0; // the hidden sheet is closed instead
        if (outcome == CopyOutcome::Aborted)
            return kPageAborted;
        if (outcome == CopyOutcome::Failed)
            return kPageError;
        // Example: a successful copy in Repair leads to kPageRepairEnd, and in Wizard to
        // kPageFinish.
        return mode == SheetMode::Repair ? kPageRepairEnd : kPageFinish;
    default:
        return 0;
    }
}

int BackPage(SheetMode mode, int page)
{
    // Welcome, copy, finish and the repair end page fall to the default, so Back never leaves
    // them.
    switch (page) {
    case kPageInformation:
        return kPageWelcome;
    case kPageAgreement:
        return kPageInformation;
    case kPageDestination:
        return kPageAgreement;
    case kPageError:
    case kPageAborted:
        // The repair sheet has no destination page: Back leaves it where it is.
        return mode == SheetMode::Wizard ? kPageDestination : 0;
    default:
        return 0;
    }
}

// The mode is ignored, so a page has the same rule on every sheet; the error and aborted pages get
// Hidden through the default.
CancelRule CancelOn(SheetMode, int page)
{
    switch (page) {
    case kPageWelcome:
    case kPageWelcome32:
        return CancelRule::CloseAtOnce;
    case kPageInformation:
    case kPageAgreement:
    case kPageDestination:
        return CancelRule::Confirm;
    case kPageCopy:
        return CancelRule::AbortQuestion;
    case kPageFinish:
    case kPageRepairEnd:
        return CancelRule::AsFinish;
    default:
        return CancelRule::Hidden;
    }
}

SheetButtons ButtonsOn(SheetMode, int page, bool agreementAccepted)
{
    constexpr ButtonState hidden{false, false, Placement::Keep};
    constexpr ButtonState on{true, true, Placement::Keep};
    // The four states are, in order, back, next, finish and cancel.
    switch (page) {
    case kPageWelcome:
        return {hidden, on, hidden, on};
    case kPageWelcome32:
        return {hidden, hidden, hidden, on};
    case kPageInformation:
        return {on, on, hidden, on};
    case kPageAgreement:
        return {on, {true, agreementAccepted, Placement::Keep}, hidden, on};
    case kPageDestination: {
        constexpr ButtonState home{true, true, Placement::Recorded};
        // Finish is hidden here but still returned to its recorded place, along with the visible
        // buttons.
        return {home, home, {false, false, Placement::Recorded}, home};
    }
    case kPageCopy:
        return {hidden, hidden, hidden, on};
    case kPageFinish:
    case kPageRepairEnd:
        return {hidden, hidden, {true, true, Placement::RightAtCancel}, hidden};
    case kPageError:
    case kPageAborted: {
        constexpr ButtonState shifted{true, true, Placement::ShiftedToCancel};
        return {shifted, hidden, shifted, hidden};
    }
    default:
        return {};
    }
}

int CopyProgressPercent(unsigned done, unsigned total)
{
    // Both counts become float before dividing. With total 0, done 0 gives NaN and returns 0,
    // while done > 0 gives infinity and returns 100. Example: done 1 of 3 gives 33.33, truncated
    // to 33.
    const float ratio = static_cast<float>(done) / static_cast<float>(total) * 100.0f;
    if (std::isnan(ratio) || ratio <= 0.0f)
        return 0;
    if (ratio >= 100.0f)
        return 100;
    return static_cast<int>(ratio);
}

EdgeRect GrowExitDialogChild(EdgeRect r, bool isButton)
{
    // Integer division truncates toward zero. Example: left 50 becomes 56 and left -7 becomes -7.
    EdgeRect g{r.left * 112 / 100, r.top * 112 / 100, r.right * 112 / 100, r.bottom * 112 / 100};
    if (isButton) {
        g.top += 5;
        g.bottom += 3;
    }
    return g;
}

int GrowExitDialogLength(int length)
{
    return length * 112 / 100;
}

void CenterInWorkArea(const EdgeRect& work, int width, int height, int& x, int& y)
{
    auto place = [](int low, int high, int size) {
        // Example: low 0, high 1000, size 400 gives 300. A size larger than the range gives p <
        // low, which is raised to low, so only the right or bottom side overflows.
        int p = low + (high - low - size) / 2;
        if (p < low)
            p = low;
        else if (p + size > high)
            p = high - size;
        return p;
    };
    x = place(work.left, work.right, width);
    y = place(work.top, work.bottom, height);
}

bool gLanguageChanged = false;
bool gAgreementAccepted = false;
std::string gProductDisplayName;
std::string gEditionLine;
