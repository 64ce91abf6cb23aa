#pragma once
// The small window shown while the update check runs: a turning circle and "Checking for
// Updates, Please Wait...". It has no close box; the check closes it when it ends.

#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/weakref.h>

class wxAnimatedBitmapCtrl;
class wxStaticText;

/// The spinner of the update check: an SVG strip of twelve 80 x 80 frames (viewBox
/// "0 0 960 80"), each a faint ring and a blue arc turned 30 degrees further clockwise than in the
/// frame before. Filled by the first wait window; in the dark theme that window adapts it in
/// place, so later windows find it already adapted.
extern wxString gUpdateSpinnerSvg;

/// The strip described at gUpdateSpinnerSvg, in its light colours.
wxString BuildUpdateSpinnerSvg();

class CheckForUpdateProgressDialog : public wxDialog {
public:
    /// The longest the window stays up: a check that never closes it cannot leave it on screen.
    static constexpr int kMaxShownMs = 120000;

    /// Made hidden; ShowWhileChecking() centres and shows it without a modal loop.
    explicit CheckForUpdateProgressDialog(wxWindow* parent, int maxShownMs = kMaxShownMs);

    /// Centres the window on its parent and shows it (not modal); the animation runs while the
    /// event loop runs.
    void ShowWhileChecking();

    wxAnimatedBitmapCtrl* GetAnimation() const { return m_animation; }
    wxStaticText* GetMessage() const { return m_text; }

private:
    void OnClose(wxCloseEvent& event);
    void OnTimeLimit(wxTimerEvent& event);

    wxStaticText* m_text = nullptr;
    wxAnimatedBitmapCtrl* m_animation = nullptr;
    wxTimer m_timeLimit;
    int m_maxShownMs;
};

/// Shows a wait window for the life of the object and closes it for good (destroyed) when the
/// object goes, on every way out of the check: updates found, none, or an error.
class UpdateCheckWaitScope {
public:
    explicit UpdateCheckWaitScope(wxWindow* parent);
    ~UpdateCheckWaitScope();
    UpdateCheckWaitScope(const UpdateCheckWaitScope&) = delete;
    UpdateCheckWaitScope& operator=(const UpdateCheckWaitScope&) = delete;

    /// The wait window; null once it is gone (with its parent, say).
    CheckForUpdateProgressDialog* GetDialog() const { return m_dialog.get(); }

private:
    wxWeakRef<CheckForUpdateProgressDialog> m_dialog;
};
