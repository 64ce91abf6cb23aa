// Reading the update server's version files and deciding what the update check does.
#include "UpdateCheck.h"
#include "UpdateState.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Checks the parsers for the update server's version files, and the decision made from what they
// return, each as a table of cases run in a loop. ParseApplicationVersion turns one text into a
// ServerVersion that is compared with kApplicationVersion. ParseIconSetVersions feeds
// SelectIconSetUpdates, which asks a callback whether each offered set is older than the installed
// one. DecideUpdates maps the check mode, the server version and the set count to an action, flags
// and question text. ParseUpdateServer splits an address into host and scheme.
TEST(UpdateCheckFiles, ApplicationVersion) {
    // Each case gives the file text, the major and minor expected from it, and whether that
    // version beats the running one. The rows place the running version at 2.10: 2;10 is not
    // newer, while 2;11, 2;12 and 3 are.
    struct Case {
        const char* text;
        int major, minor;
        bool newer;
    } cases[] = {
        {"2;10", 2, 10, false},    {"2;11", 2, 11, true},       {"2;11\n", 2, 11, true},
        {"3;5", 3, 5, true},       {"2;9 beta", 2, 9, false},   {" 2; 12", 2, 12, true},
        {"2", 2, 0, false},        {"3", 3, 0, true},           {"x;11", 0, 11, false},
        {"2;x", 2, 0, false},      {"2;11;extra", 2, 11, true}, {"-3;50", -3, 50, false},
        {"2\\;11;4", 2, 4, false}, {"", 0, 0, false},           {"99999999999;1", INT_MAX, 1, true},
    };
    // A missing or unreadable field reads as 0, and text after a number is ignored. Leading spaces
    // are skipped, and fields past the second are ignored. An escaped separator keeps 2\;11 as one
    // field, read as 2, so the minor comes from the next field. 99999999999 stops at INT_MAX.
    for (const Case& c : cases) {
        const ServerVersion v = ParseApplicationVersion(c.text);
        EXPECT_EQ(v.major, c.major) << c.text;
        EXPECT_EQ(v.minor, c.minor) << c.text;
        // Only Number() is compared, so 3;5 beats 2;10 even though its minor is smaller.
        EXPECT_EQ(v.Number() > kApplicationVersion, c.newer) << c.text;
    }
}

// Only lines of exactly five fields survive, in order. Four or six fields, a blank line and an
// empty set name are dropped. A CRLF ending, spaces around a number and text after it are
// tolerated, and an unreadable subversion becomes 0.
TEST(UpdateCheckFiles, IconSetListKeepsFiveFieldLinesInOrder) {
    const wxString text =
        "Line;Arrows;line_arrows.zip;3;2\n"
        "Line;Four;x.zip;3\n"                    // four fields
        "Line;Six;x.zip;3;1;9\n"                 // six fields
        "\n"
        "Solid;A\\;B;solid_ab.zip;1;x\r\n"       // escaped separator; subversion not a number
        "Solid;;empty.zip;1;1\n"                 // no set name
        "Glyph;Core;glyph.zip; 12 ;7 extra\\\n"  // a "\" at the end joins no lines
        "Glyph;Next;next.zip;1;1";
    const std::vector<IconSetVersion> sets = ParseIconSetVersions(text);
    // Asserted, so the loop below never indexes expected past its four rows.
    ASSERT_EQ(sets.size(), 4u);
    const struct {
        const char *family, *set, *archive;
        int version, subversion;
    } expected[] = {{"Line", "Arrows", "line_arrows.zip", 3, 2},
                    {"Solid", "A;B", "solid_ab.zip", 1, 0},
                    {"Glyph", "Core", "glyph.zip", 12, 7},
                    {"Glyph", "Next", "next.zip", 1, 1}};
    for (size_t i = 0; i < sets.size(); ++i) {
        EXPECT_EQ(sets[i].family, expected[i].family) << i;
        EXPECT_EQ(sets[i].set, expected[i].set) << i;
        EXPECT_EQ(sets[i].archive, expected[i].archive) << i;
        EXPECT_EQ(sets[i].version, expected[i].version) << i;
        EXPECT_EQ(sets[i].subversion, expected[i].subversion) << i;
    }

    // Installed: Line\Arrows at 3.02 (not older), Glyph\Core at 12.06 (older); the rest missing.
    const auto isOlder = [](const wxString& family, const wxString& set, int32_t version, int32_t subversion) {
        // glyph.zip offers 12*100+7 = 1207 > 1206, so Glyph\Core is taken. line_arrows.zip offers
        // 302, equal to the installed 3.02, so Line\Arrows is skipped.
        const int64_t offered = int64_t(version) * 100 + subversion;
        if (family == "Line" && set == "Arrows") return 302 < offered;
        if (family == "Glyph" && set == "Core") return 1206 < offered;
        return true;
    };
    // Folders join family and set with a backslash, keep list order and keep the unescaped ';'.
    // Archives stay parallel to the folders.
    const IconSetUpdates updates = SelectIconSetUpdates(sets, isOlder);
    EXPECT_EQ(updates.folders, (std::vector<wxString>{"Solid\\A;B", "Glyph\\Core", "Glyph\\Next"}));
    EXPECT_EQ(updates.archives, (std::vector<wxString>{"solid_ab.zip", "glyph.zip", "next.zip"}));
}

TEST(UpdateCheckDecision, EveryRow) {
    // AutoBothOff is an automatic check with neither auto-install option on.
    enum Mode { Manual, AutoBothOff, AutoApp, AutoSets, AutoBoth };
    const ServerVersion same{2, 10}, newer{2, 11}, far{3, 5};
    struct Row {
        Mode mode;
        ServerVersion server;
        int sets;
        UpdateAction action;
        bool application, iconSets;
        const char* text;
    } rows[] = {
        // Auto-install: whatever is new, without asking, with either option alone.
        {AutoApp, newer, 0, UpdateAction::Download, true, false, ""},
        {AutoSets, newer, 0, UpdateAction::Download, true, false, ""},
        {AutoSets, same, 3, UpdateAction::Download, false, true, ""},
        {AutoBoth, newer, 2, UpdateAction::Download, true, true, ""},
        {AutoBoth, same, 0, UpdateAction::Nothing, false, false, ""},
        // Asked: manual, or automatic with both options off.
        {Manual, newer, 2, UpdateAction::Ask, true, true,
         "Velmora Quillora version 2.11 and icon set updates are available.\n\nDo you want to update now?"},
        {AutoBothOff, far, 1, UpdateAction::Ask, true, true,
         "Velmora Quillora version 3.05 and icon set updates are available.\n\nDo you want to update now?"},
        {Manual, far, 0, UpdateAction::Ask, true, false,
         "Velmora Quillora version 3.05 is available.\n\nDo you want to update now?"},
        {AutoBothOff, newer, 0, UpdateAction::Nothing, false, false, ""},
        {Manual, same, 1, UpdateAction::Ask, false, true, "1 icon set update is available.\n\nDo you want to update now?"},
        {AutoBothOff, same, 1, UpdateAction::Ask, false, true,
         "1 icon set update is available.\n\nDo you want to update now?"},
        {Manual, same, 4, UpdateAction::Ask, false, true, "4 icon set updates are available.\n\nDo you want to update now?"},
        {Manual, same, 0, UpdateAction::UpToDate, false, false, "Quillora and all icon sets are up to date. "},
        {AutoBothOff, same, 0, UpdateAction::Nothing, false, false, ""},
    };
    // In these rows, an automatic check with either option on downloads what is new without
    // asking, even the program under AutoSets. A manual check asks, or reports UpToDate when
    // nothing is new.
    for (const Row& r : rows) {
        const bool automatic = r.mode != Manual;
        const UpdateDecision d = DecideUpdates(automatic, r.mode == AutoApp || r.mode == AutoBoth,
                                               r.mode == AutoSets || r.mode == AutoBoth, r.server, r.sets);
        const std::string what = std::to_string(int(r.mode)) + " " + std::to_string(r.server.Number()) + " " +
                                 std::to_string(r.sets);
        EXPECT_EQ(d.action, r.action) << what;
        EXPECT_EQ(d.application, r.application) << what;
        EXPECT_EQ(d.iconSets, r.iconSets) << what;
        EXPECT_EQ(d.text, r.text) << what;
        // Style is checked only where a text is shown; the other rows expect empty text.
        if (d.action == UpdateAction::Ask) {
            EXPECT_EQ(d.style, 1034) << what;
        }
        if (d.action == UpdateAction::UpToDate) {
            EXPECT_EQ(d.style, 2052) << what;
        }
    }
}

// A missing scheme counts as HTTPS, the scheme is read case-insensitively, and spaces and a
// trailing slash are dropped. Another scheme, a path, user info or no host leave the host empty.
TEST(UpdateServerAddress, Forms) {
    struct Case {
        const char* address;
        const char* host;
        bool https;
    } cases[] = {
        {"https://www.velmora.com", "www.velmora.com", true},
        {"https://127.0.0.1:8443/", "127.0.0.1:8443", true},
        {"HTTP://localhost:8080", "localhost:8080", false},
        {"updates.example.org", "updates.example.org", true},
        {" https://a.example ", "a.example", true},
        {"ftp://a.example", "", true},
        {"https://a.example/updates", "", true},
        {"https://user@a.example", "", true},
        {"https://", "", true},
        {"", "", true},
    };
    for (const Case& c : cases) {
        const UpdateServerAddress a = ParseUpdateServer(c.address);
        EXPECT_EQ(a.host, c.host) << c.address;
        // The scheme flag is checked only for accepted addresses.
        if (!a.host.empty()) {
            EXPECT_EQ(a.https, c.https) << c.address;
        }
    }
}

}  // namespace
