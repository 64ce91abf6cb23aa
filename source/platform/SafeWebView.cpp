#include "SafeWebView.h"

#include "Appearance.h"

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

// The toolkit's web view library, loaded when a web view is first asked for. The program does
// not link it: only the two static calls and the names below are taken from it, the rest of the
// web view is reached through its virtual methods.
constexpr const char* kWebViewLibraries[] = {"libwx_gtk3u_webview-3.2.so.0", "libwx_gtk3u_webview-3.2.so"};
using IsBackendAvailableFn = bool (*)(const wxString& backend);
using NewFn = wxWebView* (*)(wxWindow* parent, wxWindowID id, const wxString& url, const wxPoint& pos,
                             const wxSize& size, const wxString& backend, long style, const wxString& name);

struct WebViewLibrary {
    void* handle = nullptr;
    IsBackendAvailableFn isBackendAvailable = nullptr;
    NewFn create = nullptr;
    const char* defaultBackend = nullptr;

    WebViewLibrary() {
        for (const char* name : kWebViewLibraries)
            if ((handle = ::dlopen(name, RTLD_NOW | RTLD_GLOBAL)) != nullptr) break;
        if (!handle) return;
        // wxWebView::IsBackendAvailable(const wxString&) and wxWebView::New(wxWindow*, ...), both static.
        isBackendAvailable = reinterpret_cast<IsBackendAvailableFn>(
            ::dlsym(handle, "_ZN9wxWebView18IsBackendAvailableERK8wxString"));
        create = reinterpret_cast<NewFn>(
            ::dlsym(handle, "_ZN9wxWebView3NewEP8wxWindowiRK8wxStringRK7wxPointRK6wxSizeS4_lS4_"));
        defaultBackend = static_cast<const char*>(::dlsym(RTLD_DEFAULT, "wxWebViewBackendDefault"));
    }
    bool IsOk() const { return isBackendAvailable && create && defaultBackend; }
};

/// The library, loaded once on the main thread's first use (web views are only made there).
const WebViewLibrary& TheWebViewLibrary() {
    static const WebViewLibrary library;
    return library;
}

bool BackendAvailable() {
    const WebViewLibrary& library = TheWebViewLibrary();
    return library.IsOk() && library.isBackendAvailable(wxString(library.defaultBackend));
}

/// The toolkit's web view as it makes one (no safety settings applied), with the default engine;
/// null when none can be made.
wxWebView* NewWebView(wxWindow* parent, const wxString& url, const wxSize& size, long style) {
    if (!BackendAvailable()) return nullptr;
    const WebViewLibrary& library = TheWebViewLibrary();
    return library.create(parent, wxID_ANY, url, wxDefaultPosition, size, wxString(library.defaultBackend), style,
                          "wxWebView");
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
    return BackendAvailable();
}

wxEventType WebViewEventType(const char* name) {
    const WebViewLibrary& library = TheWebViewLibrary();
    if (!library.handle) return wxEVT_NULL;
    // The event types are wxEventTypeTag objects, each holding the type's number. They are looked
    // up in the global scope: a program that links the library (the tests) holds its own copy of
    // them, the one the library's constructors filled in.
    void* found = ::dlsym(RTLD_DEFAULT, name);
    if (!found) found = ::dlsym(library.handle, name);
    const auto* tag = static_cast<const wxEventTypeTag<wxWebViewEvent>*>(found);
    return tag ? wxEventType(*tag) : wxEVT_NULL;
}

wxWebView* CreateSafeWebView(wxWindow* parent, const wxString& url, const wxSize& size, const wxColour& background,
                             long style) {
    if (!WebViewWanted()) return nullptr;
    // Made blank first, so nothing runs before the settings are in force.
    wxWebView* view = NewWebView(parent, "about:blank", size, style);
    // The engine, set up with its first view, must not change the program's light or dark request.
    KeepRequestedAppearance();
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
