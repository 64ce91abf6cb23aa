#pragma once
// The screenshot program's registry: each window or control that the program photographs is one
// entry, made by a factory in a file of its own (shot_<name>.cpp in this folder).
//
//   QUILLORA_SCREENSHOT(thumbnail_grid, wxSize(640, 480)) {
//       auto* grid = new wxThumbnailCtrl(host, wxID_ANY, ...);
//       return grid;          // a control: shown filling the host frame
//   }
//
// A factory gets a hidden host frame. It returns either a control made inside the host (the host
// is shown at the entry's size and photographed) or a top-level window of its own, a frame or a
// dialog, which the program shows modeless, photographs and destroys. The theme (light or dark)
// is already in force when the factory runs: gInterfaceColorMode tells which.

#include <functional>
#include <vector>

#include <wx/frame.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWebView;

namespace shots {

using Factory = std::function<wxWindow*(wxFrame* host)>;

struct Entry {
    wxString name;          ///< file name stem: <name>-light.png, <name>-dark.png
    wxSize size;            ///< client size of the host frame; wxDefaultSize: the control's best size
    Factory make;
    int settleMs = 400;     ///< how long events and idle time run before the picture is taken
};

std::vector<Entry>& Registry();

/// The run's own temporary folder, below TMPDIR (else /tmp), removed when the run ends: whatever a
/// shot writes goes below it, never under a fixed name in the shared temporary folder.
const wxString& RunFolder();

/// A factory whose window fills itself later (a web page loading) tells here when it is ready:
/// the picture is taken once the check holds (at most 15 s after the window is shown), then the
/// entry's settling time later. Consumed by the entry it was set for.
void SetReadyCheck(std::function<bool()> ready);

/// Makes the check hold once the web view has finished loading its page (at once without a view).
void ReadyWhenLoaded(wxWebView* view);

struct Registrar {
    Registrar(const char* name, wxSize size, Factory make, int settleMs = 400) {
        Registry().push_back(Entry{name, size, std::move(make), settleMs});
    }
};

}  // namespace shots

#define QUILLORA_SCREENSHOT_IMPL(name, size, settle)                                                  \
    static wxWindow* QuilloraShot_##name(wxFrame* host);                                              \
    static shots::Registrar QuilloraShotRegistrar_##name(#name, size, QuilloraShot_##name, settle);   \
    static wxWindow* QuilloraShot_##name([[maybe_unused]] wxFrame* host)

/// Registers a shot; the block that follows is the factory (`host` is the hidden host frame).
#define QUILLORA_SCREENSHOT(name, size) QUILLORA_SCREENSHOT_IMPL(name, size, 400)
/// The same with a longer settling time, for windows that load their content in idle time.
#define QUILLORA_SCREENSHOT_SETTLE(name, size, ms) QUILLORA_SCREENSHOT_IMPL(name, size, ms)
