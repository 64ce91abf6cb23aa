#include "platform/ConfigStore.h"
#include "platform/Folders.h"

#include "TestSupport.h"

#include <wx/fileconf.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>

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
