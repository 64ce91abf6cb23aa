// The icon panel's web view: which introduction page a family shows and what the view does with
// a navigation request (the page itself, links for the user's browser, everything else refused).
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "library/IconPanel.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(IconPanel, IntroPageOfAFamilyForTheTheme) {
    testsupport::TempDir dir;
    const fs::path intro = dir / "My Family/Overlays/intro";
    fs::create_directories(intro);
    const wxString family = wxString::FromUTF8((dir / "My Family").string());
    EXPECT_EQ(IntroPagePath(family, false), "") << "no page yet";
    std::ofstream(intro / "main.html") << "<html></html>";
    EXPECT_EQ(IntroPagePath(family, false), family + "/Overlays/intro/main.html");
    EXPECT_EQ(IntroPagePath(family, true), family + "/Overlays/intro/main.html") << "dark falls back";
    std::ofstream(intro / "main-dark.html") << "<html></html>";
    EXPECT_EQ(IntroPagePath(family, true), family + "/Overlays/intro/main-dark.html");
    EXPECT_EQ(IntroPagePath("", false), "");

    // The URL escapes what needs it (the space, the '#', the '%') and names the same file.
    const wxString url = FileUrl("/data/My Family #1 100%/Overlays/intro/main.html");
    EXPECT_TRUE(url.StartsWith("file://")) << url;
    EXPECT_EQ(url.Find(' '), wxNOT_FOUND) << url;
    EXPECT_EQ(url.Find('#'), wxNOT_FOUND) << url;
    EXPECT_NE(url.Find("%20"), wxNOT_FOUND) << url;
}

TEST(IconPanel, NavigationStaysOnThePage) {
    const wxString page = FileUrl("/data/Fam/Overlays/intro/main.html");
    struct Case {
        wxString url;
        WebNavigation expected;
    };
    const Case cases[] = {
        {page, WebNavigation::kAllow},
        {page + "#licence", WebNavigation::kAllow},
        {"file:///data/Fam/Overlays/intro/main.html", WebNavigation::kAllow},
        {"about:blank", WebNavigation::kAllow},
        {"https://example.org/icons", WebNavigation::kBrowser},
        {"HTTP://example.org/", WebNavigation::kBrowser},
        {"mailto:someone@example.org", WebNavigation::kBrowser},
        {"file:///etc/passwd", WebNavigation::kRefuse},
        {"file:///data/Fam/Overlays/intro/other.html", WebNavigation::kRefuse},
        {"javascript:alert(1)", WebNavigation::kRefuse},
        {"data:text/html,<script>1</script>", WebNavigation::kRefuse},
        {"ftp://example.org/x", WebNavigation::kRefuse},
    };
    for (const Case& c : cases) EXPECT_EQ(int(DecideWebNavigation(c.url, page)), int(c.expected)) << c.url;
    // Before any page was loaded only the blank page is allowed.
    EXPECT_EQ(int(DecideWebNavigation("file:///data/x.html", wxString())), int(WebNavigation::kRefuse));
}

}  // namespace
