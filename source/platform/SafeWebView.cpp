#include "SafeWebView.h"

#include <gdk/gdk.h>

#include <wx/webview.h>

#include <cstdlib>
#include <dlfcn.h>

namespace platform {

namespace {

// The web engine behind the toolkit's web view is loaded with it; its settings calls are looked
// up at run time (the engine's headers are not needed to build).
using GetSettingsFn = void* (*)(void* view);
using SetFlagFn = void (*)(void* settings, int value);
using SetBackgroundFn = void (*)(void* view, const GdkRGBA* colour);

template <typename Fn>
Fn Lookup(const char* name) {
    return reinterpret_cast<Fn>(::dlsym(RTLD_DEFAULT, name));
}

bool LockDown(wxWebView* view) {
    void* native = view->GetNativeBackend();
    const auto getSettings = Lookup<GetSettingsFn>("webkit_web_view_get_settings");
    const auto scripts = Lookup<SetFlagFn>("webkit_settings_set_enable_javascript");
    const auto fileAccess = Lookup<SetFlagFn>("webkit_settings_set_allow_file_access_from_file_urls");
    const auto universal = Lookup<SetFlagFn>("webkit_settings_set_allow_universal_access_from_file_urls");
    if (!native || !getSettings || !scripts || !fileAccess || !universal) return false;
    void* settings = getSettings(native);
    if (!settings) return false;
    scripts(settings, 0);
    fileAccess(settings, 0);
    universal(settings, 0);
    return true;
}

}  // namespace

bool SetWebViewBackground(wxWebView* view, const wxColour& background) {
    if (!view || !background.IsOk()) return false;
    void* native = view->GetNativeBackend();
    const auto set = Lookup<SetBackgroundFn>("webkit_web_view_set_background_color");
    if (!native || !set) return false;
    const GdkRGBA colour{background.Red() / 255.0, background.Green() / 255.0, background.Blue() / 255.0, 1.0};
    set(native, &colour);
    return true;
}

bool WebViewWanted() {
    const char* off = std::getenv("QUILLORA_NO_WEBVIEW");
    if (off && *off && *off != '0') return false;
    return wxWebView::IsBackendAvailable(wxWebViewBackendDefault);
}

wxWebView* CreateSafeWebView(wxWindow* parent, const wxString& url, const wxSize& size, const wxColour& background) {
    if (!WebViewWanted()) return nullptr;
    // Made blank first, so nothing runs before the settings are in force.
    wxWebView* view = wxWebView::New(parent, wxID_ANY, "about:blank", wxDefaultPosition, size,
                                     wxWebViewBackendDefault, 0, "wxWebView");
    if (!view) return nullptr;
    if (!LockDown(view)) {
        view->Destroy();
        return nullptr;
    }
    if (background.IsOk()) SetWebViewBackground(view, background);
    if (!url.empty()) view->LoadURL(url);
    return view;
}

}  // namespace platform
