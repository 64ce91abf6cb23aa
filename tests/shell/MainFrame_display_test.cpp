// The main window as the receiver of web request events.
#include <gtest/gtest.h>

#include <wx/log.h>

#include "MainFrame.h"
#include "TestSupport.h"
#include "utilities/HttpTransfer.h"

TEST(MainFrameWebRequests, FailedRequestsReachTheHandler) {
    auto* frame = new MainFrame(nullptr, wxID_ANY, "Quillora", wxDefaultPosition, wxSize(400, 300),
                                wxDEFAULT_FRAME_STYLE);
    EXPECT_EQ(GetWebRequestReceiver(), frame);
    wxLogBuffer* buffer = new wxLogBuffer;
    wxLog* old = wxLog::SetActiveTarget(buffer);

    // Nothing listens on port 1: the failure comes back through the window's handler, which logs
    // it and releases the waiting helper.
    gWebRequestState.responseText = "old";
    EXPECT_EQ(HttpGetText("127.0.0.1:1", "/version.txt", false), "");
    EXPECT_EQ(gWebRequestState.outcome, 1);
    EXPECT_TRUE(gWebRequestState.responseText.empty());
    EXPECT_NE(buffer->GetBuffer().find("Web Request failed: "), wxString::npos) << buffer->GetBuffer();

    // A download with a progress dialog: the dialog goes again with the request.
    testsupport::TempDir dir;
    EXPECT_FALSE(DownloadFile("127.0.0.1:1", "/a.zip", (dir / "a.zip").string(), "Downloading", "a.zip", false));
    EXPECT_EQ(gWebRequestState.progressDialog, nullptr);
    EXPECT_EQ(gWebRequestState.activeDownload, nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir / "a.zip"));

    wxLog::SetActiveTarget(old);
    delete buffer;
    frame->Destroy();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
    EXPECT_EQ(GetWebRequestReceiver(), nullptr);
}
