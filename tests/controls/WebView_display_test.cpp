// The web view the program loads on first use (the program does not link the toolkit's web view
// library): the view is made with the default engine, locked down, and its event types are the
// library's own, so handlers bound with them are called.
#include "platform/SafeWebView.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

#include <wx/frame.h>
#include <wx/webview.h>

TEST(LoadedWebView, MakesViewsAndGivesTheLibrarysEventTypes) {
    // The library's names, looked up at run time, are the ones this test program links.
    EXPECT_EQ(platform::WebViewEventType("wxEVT_WEBVIEW_NAVIGATING"), wxEventType(wxEVT_WEBVIEW_NAVIGATING));
    EXPECT_EQ(platform::WebViewEventType("wxEVT_WEBVIEW_NEWWINDOW"), wxEventType(wxEVT_WEBVIEW_NEWWINDOW));
    EXPECT_NE(platform::WebViewEventType("wxEVT_WEBVIEW_NAVIGATING"), wxEVT_NULL);
    EXPECT_EQ(platform::WebViewEventType("wxEVT_NO_SUCH_EVENT"), wxEVT_NULL);

    QUILLORA_SKIP_OR_FAIL_UNLESS(wxWebView::IsBackendAvailable(wxWebViewBackendDefault), "no web engine");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "web view");
    wxWebView* pane = platform::CreateSafeWebView(frame, wxString(), wxSize(200, 100), wxNullColour, wxBORDER_NONE);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetParent(), frame);
    EXPECT_TRUE(pane->HasFlag(wxBORDER_NONE));
    wxWebView* safe = platform::CreateSafeWebView(frame, wxString(), wxSize(200, 100));
    ASSERT_NE(safe, nullptr);

    // A handler bound with the looked-up type gets the view's navigation events.
    bool navigated = false;
    pane->Bind(wxEventTypeTag<wxWebViewEvent>(platform::WebViewEventType("wxEVT_WEBVIEW_NAVIGATING")),
                [&](wxWebViewEvent& event) { navigated = event.GetURL() == "https://example.invalid/"; });
    wxWebViewEvent event(wxEVT_WEBVIEW_NAVIGATING, pane->GetId(), "https://example.invalid/", "");
    event.SetEventObject(pane);
    pane->HandleWindowEvent(event);
    EXPECT_TRUE(navigated);
    frame->Destroy();
}
