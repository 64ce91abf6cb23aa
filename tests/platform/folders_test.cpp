#include "platform/ConfigStore.h"
#include "platform/Folders.h"

#include "LogCapture.h"
#include "TestSupport.h"

#include <wx/fileconf.h>
#include <wx/sstream.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The test launcher sets HOME and the XDG variables to a fresh folder.
TEST(Folders, FollowXdgVariables) {
    const wxString home = std::getenv("HOME");
    EXPECT_EQ(platform::UserDataFolder(), wxString(std::getenv("XDG_DATA_HOME")) + "/Velmora/Quillora/");
    EXPECT_EQ(platform::ImageCacheFolder(), wxString(std::getenv("XDG_CACHE_HOME")) + "/Velmora/Quillora/ImageCache/");
    EXPECT_EQ(platform::DocumentsFolder(), wxString(std::getenv("XDG_DOCUMENTS_DIR")));
    EXPECT_EQ(platform::UserConfigFile(), wxString(std::getenv("XDG_CONFIG_HOME")) + "/Velmora/Quillora.conf");
    EXPECT_EQ(platform::GlobalConfigFile(), "/etc/xdg/Velmora/Quillora.conf");
}

TEST(Folders, DefaultsWithoutXdgVariables) {
    const std::string saved[] = {std::getenv("XDG_DATA_HOME"), std::getenv("XDG_CACHE_HOME"),
                                 std::getenv("XDG_DOCUMENTS_DIR"), std::getenv("XDG_CONFIG_HOME")};
    unsetenv("XDG_DATA_HOME");
    setenv("XDG_CACHE_HOME", "relative/ignored", 1);
    unsetenv("XDG_DOCUMENTS_DIR");
    const wxString home = std::getenv("HOME");
    testsupport::WriteFile(saved[3] + "/user-dirs.dirs", "# x\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(platform::UserDataFolder(), home + "/.local/share/Velmora/Quillora/");
    EXPECT_EQ(platform::ImageCacheFolder(), home + "/.cache/Velmora/Quillora/ImageCache/");
    EXPECT_EQ(platform::DocumentsFolder(), home + "/Dokumente");
    std::remove((saved[3] + "/user-dirs.dirs").c_str());
    EXPECT_EQ(platform::DocumentsFolder(), home + "/Documents");
    setenv("XDG_DATA_HOME", saved[0].c_str(), 1);
    setenv("XDG_CACHE_HOME", saved[1].c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", saved[2].c_str(), 1);
}

TEST(ConfigStore, UserFileIsPrivateAndNumbersAreLocaleFree) {
    std::unique_ptr<wxFileConfig> config(platform::CreateConfigStore());
    ASSERT_TRUE(config->Write("IconSets/Fam/LineStroke", 1.5));
    ASSERT_TRUE(config->Flush());
    const wxString file = platform::UserConfigFile();
    struct stat st;
    ASSERT_EQ(stat(file.fn_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(testsupport::ReadFile(file.ToStdString()).find("LineStroke=1.5"), std::string::npos);
    config.reset(platform::CreateConfigStore());
    double value = 0;
    EXPECT_TRUE(config->Read("IconSets/Fam/LineStroke", &value));
    EXPECT_DOUBLE_EQ(value, 1.5);
}

// The lines the store is given are the lines the toolkit's store reads without a failed check or
// a complaint; the toolkit itself is the judge of each line (a deep group path it reads, but
// frees by recursion, is refused by depth alone).
TEST(ConfigStore, LinesKeptAreTheLinesTheToolkitReadsQuietly) {
    static int failedChecks = 0;
    const wxAssertHandler_t saved = wxSetAssertHandler(
        [](const wxString&, int, const wxString&, const wxString&, const wxString&) { ++failedChecks; });
    std::string deep = "[";
    for (int i = 0; i < platform::kMaxConfigGroupDepth; ++i) deep += i ? "/a" : "a";
    const std::string lines[] = {"",       "; comment", "# comment", "[Folders]", "[Folders", "[[[[",   "]]]]",
                                 "=",      "==",        " = x",      "\t=v",      "\\ =x",    "\\=x",   "a=b",
                                 "a b=c",  "k =v",      "a=b=c",     "\\\\=1",    "[a\\]b]",  "[\\]",   "[a] ;c",  "[a] x",  "[a]\t#c", "[a]\v",
                                 "a=\"q\"", "a=\"q\"x",  "a= \"q\" \"", "a=q\"", "a=x\\", "a=x\\\\", "a=\\\"x",
                                 "a\\",    "[]",        "x",         deep + "]",  deep + "/b]"};
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        failedChecks = 0;
        testsupport::LogCapture log;
        wxStringInputStream stream(wxString::FromUTF8(line + "\n"));
        { wxFileConfig store(stream); }
        const bool deeper = line == deep + "/b]";
        EXPECT_EQ(platform::IsReadableConfigLine(line), failedChecks == 0 && log.text.empty() && !deeper)
            << log.text;
    }
    wxSetAssertHandler(saved);
}

// A damaged settings file starts the program: the lines that can be read are read, the rest left
// out with the file as it was kept beside it, and a plain message says so. A file too large to be
// settings is set aside unread. The command line's store changes no file.
TEST(ConfigStore, DamagedUserFileIsMendedOrSetAside) {
    const std::string file = platform::UserConfigFile().utf8_string();
    const std::string aside = file + ".unreadable";
    const std::string damaged = "[Folders\nCustomIconsRootPathname=/\n[[[[\n]]]]\n=\n==\n";
    std::string deepGroups = "[";
    for (int i = 0; i < 200000; ++i) deepGroups += "a/";
    deepGroups += "]\nkept=1\n";
    struct Case {
        const char* what;
        std::string text;
        const char* message;  // part of the message of the store the window uses
        const char* value;    // the value of key, "" when it is not read
        const char* key;
    } cases[] = {
        {"empty names", damaged, "5 lines of the settings file cannot be read", "/", "CustomIconsRootPathname"},
        {"groups 200,000 deep", deepGroups, "1 line of the settings file cannot be read", "1", "kept"},
        {"8 MB on one line", "a=" + std::string(8 << 20, 'x'), "larger than settings can be", "", "a"},
        // The toolkit's store stops on a failed check at a group's second line: the file is judged
        // as the store reads it, whole, not line by line.
        {"a group named twice", "[Options]\nA=1\n[Options]\nB=2\n", "(1 group named again)", "2", "Options/B"},
        {"names differing in case, a value named twice, the root named", "[Options]\nA=1\n[/OPTIONS/]\na=2\n[/]\nr=1\n",
         "(1 group named again, 1 value named again)", "2", "Options/A"},
        {"a group path with \"..\"", "[a/..]\nx=1\n", "1 line of the settings file cannot be read", "1", "x"},
        {"Latin-1", "[Folders]\nName=caf\xE9\n", "(text that is not UTF-8)", "caf\u00e9", "Folders/Name"},
        // Under the bound, but larger than it once its text is in UTF-8, as the store reads it.
        {"Latin-1 past the bound in UTF-8", "[Notes]\nk=" + std::string(600000, '\xE9') + "\n",
         "larger than settings can be", "", "Notes/k"},
        {"a zero byte and an immutable name", std::string("[Opt\0ions]\n!k=1\nk=2\n", 20), "2 lines", "2", "k"},
    };
    static int failedChecks = 0;
    const wxAssertHandler_t saved = wxSetAssertHandler(
        [](const wxString&, int, const wxString&, const wxString&, const wxString&) { ++failedChecks; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        failedChecks = 0;
        std::remove(aside.c_str());
        ASSERT_TRUE(testsupport::WriteFile(file, c.text));
        wxString problem;
        std::unique_ptr<wxFileConfig> readOnly(platform::CreateReadOnlyConfigStore(&problem));
        EXPECT_FALSE(problem.empty());
        EXPECT_EQ(readOnly->Read(c.key, wxString()).utf8_string(), c.value);
        EXPECT_EQ(testsupport::ReadFile(file), c.text);
        readOnly.reset();

        testsupport::LogCapture log;
        std::unique_ptr<wxFileConfig> config(platform::CreateConfigStore(&problem));
        EXPECT_NE(problem.utf8_string().find(c.message), std::string::npos) << problem;
        EXPECT_EQ(config->Read(c.key, wxString()).utf8_string(), c.value);
        EXPECT_EQ(log.text, "");
        EXPECT_EQ(testsupport::ReadFile(aside), c.text);
        // What the program writes lands in the user's file.
        ASSERT_TRUE(config->Write("Options/Written", 7L));
        ASSERT_TRUE(config->Flush());
        EXPECT_NE(testsupport::ReadFile(file).find("Written=7"), std::string::npos);
        config.reset(platform::CreateConfigStore(&problem));
        EXPECT_EQ(problem, "");
        EXPECT_EQ(failedChecks, 0);
    }
    wxSetAssertHandler(saved);
    std::remove(file.c_str());
    std::remove(aside.c_str());
}

// A settings file the program cannot read (a folder, a pipe, a link to nothing, a file it may not
// read) is set aside whole, said, and the defaults used: the start neither waits on it nor has its
// first save replace it.
TEST(ConfigStore, UnreadableUserFileIsSetAside) {
    const std::string file = platform::UserConfigFile().utf8_string();
    const std::string aside = file + ".unreadable";
    struct Case {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        {"a folder", [&] { return mkdir(file.c_str(), 0700) == 0; }},
        {"a pipe", [&] { return mkfifo(file.c_str(), 0600) == 0; }},
        {"a link to nothing", [&] { return symlink((file + ".nowhere").c_str(), file.c_str()) == 0; }},
        {"a file without read permission",
         [&] { return testsupport::WriteFile(file, "[Options]\nA=1\n") && chmod(file.c_str(), 0) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "a file without read permission" && geteuid() == 0) continue;  // root reads it
        std::filesystem::remove_all(aside);
        ASSERT_TRUE(c.make());
        struct stat before {};
        ASSERT_EQ(lstat(file.c_str(), &before), 0);
        wxString problem;
        std::unique_ptr<wxFileConfig> config(platform::CreateConfigStore(&problem));
        EXPECT_NE(problem.Find("The settings file cannot be read: it was set aside"), wxNOT_FOUND) << problem;
        struct stat kept {};
        ASSERT_EQ(lstat(aside.c_str(), &kept), 0);
        EXPECT_EQ(kept.st_ino, before.st_ino);
        ASSERT_TRUE(config->Write("Options/Written", 7L));
        ASSERT_TRUE(config->Flush());
        EXPECT_NE(testsupport::ReadFile(file).find("Written=7"), std::string::npos);
        config.reset(platform::CreateConfigStore(&problem));
        EXPECT_EQ(problem, "");
        config.reset();
        std::filesystem::remove_all(file);
        chmod(aside.c_str(), 0600);
        std::filesystem::remove_all(aside);
    }
    // A file where the settings folder belongs: said at the start, and left as it is.
    const std::string folder = std::filesystem::path(file).parent_path().string();
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(testsupport::WriteFile(folder, "mine"));
    wxString problem;
    std::unique_ptr<wxFileConfig> config(platform::CreateConfigStore(&problem));
    EXPECT_NE(problem.Find("The settings folder cannot be made"), wxNOT_FOUND) << problem;
    config->Write("Options/Written", 7L);
    EXPECT_FALSE(config->Flush());
    config.reset();
    EXPECT_EQ(testsupport::ReadFile(folder), "mine");
    std::filesystem::remove(folder);
    std::filesystem::create_directories(folder);
}

// The window's store writes the user's file only within the bound its next start reads: a file
// near the bound is not made larger than it, and stays as it was; that the settings were not
// saved is said to the program once.
TEST(ConfigStore, WritesStayWithinWhatIsRead) {
    const std::string file = platform::UserConfigFile().utf8_string();
    const std::string near = "[Big]\nv=" + std::string(platform::kMaxConfigFile - 1000, 'x') + "\n";
    ASSERT_TRUE(testsupport::WriteFile(file, near));
    wxString problem;
    std::vector<wxString> said;
    std::unique_ptr<wxFileConfig> config(
        platform::CreateConfigStore(&problem, [&](const wxString& message) { said.push_back(message); }));
    EXPECT_EQ(problem, "");
    ASSERT_TRUE(config->Write("Options/Small", 1L));
    EXPECT_TRUE(config->Flush());
    const std::string written = testsupport::ReadFile(file);
    EXPECT_NE(written.find("Small=1"), std::string::npos);
    EXPECT_TRUE(said.empty());
    ASSERT_TRUE(config->Write("Options/Grown", wxString(2000, 'y')));
    EXPECT_FALSE(config->Flush());
    config.reset();  // nor at the end
    EXPECT_EQ(testsupport::ReadFile(file), written);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].Contains("The settings were not saved") && said[0].Contains(wxString::FromUTF8(file))) << said[0];
    config.reset(platform::CreateConfigStore(&problem));
    EXPECT_EQ(problem, "");
    EXPECT_EQ(config->Read("Options/Small", 0L), 1);
    config.reset();
    std::remove(file.c_str());
}

// A file kept aside is never replaced: each start that sets a file aside gives it a name of its
// own (".unreadable", ".unreadable-2", ...), and the starts between, with a readable file, keep
// every one as it is.
TEST(ConfigStore, FilesKeptAsideAreNeverReplaced) {
    const std::string file = platform::UserConfigFile().utf8_string();
    const std::string damaged[] = {"[Options]\nA=1\n[Options]\nB=2\n", "[Notes]\nk=\xE9\xE9",
                                   "a=" + std::string(platform::kMaxConfigFile, 'x')};
    const std::string asides[] = {file + ".unreadable", file + ".unreadable-2", file + ".unreadable-3"};
    for (size_t n = 0; n < std::size(damaged); ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(testsupport::WriteFile(file, damaged[n]));
        wxString problem;
        std::unique_ptr<wxFileConfig> config(platform::CreateConfigStore(&problem));
        EXPECT_NE(problem.Find(asides[n]), wxNOT_FOUND) << problem;
        config.reset(platform::CreateConfigStore(&problem));
        EXPECT_EQ(problem, "");
        config.reset();
        for (size_t k = 0; k <= n; ++k) EXPECT_EQ(testsupport::ReadFile(asides[k]), damaged[k]) << asides[k];
    }
    // A name taken by anything, a link among them, is passed over and left as it is.
    const std::string elsewhere = file + ".elsewhere";
    ASSERT_TRUE(testsupport::WriteFile(elsewhere, "mine"));
    ASSERT_EQ(symlink(elsewhere.c_str(), (file + ".unreadable-4").c_str()), 0);
    ASSERT_TRUE(testsupport::WriteFile(file, damaged[0]));
    wxString problem;
    std::unique_ptr<wxFileConfig> config(platform::CreateConfigStore(&problem));
    EXPECT_NE(problem.Find(file + ".unreadable-5"), wxNOT_FOUND) << problem;
    EXPECT_EQ(testsupport::ReadFile(elsewhere), "mine");
    EXPECT_EQ(testsupport::ReadFile(file + ".unreadable-5"), damaged[0]);
    config.reset();
    for (const std::string& path : asides) std::remove(path.c_str());
    for (const char* extra : {".unreadable-4", ".unreadable-5", ".elsewhere", ""}) std::remove((file + extra).c_str());
}
