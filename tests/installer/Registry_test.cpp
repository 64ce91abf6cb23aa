// The installer's registry layer: INI files per hive, and Quillora's own values in its
// configuration file, read back by the toolkit's own configuration reader.

#include "core/Registry.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Fixture that points the configuration home at a temporary folder, so every hive file and the
// application's configuration file are created under it rather than under the user's real
// configuration.
class InstallRegistry : public ::testing::Test {
protected:
    // The overwrite flag 1 replaces any XDG_CONFIG_HOME already in the environment; the registry
    // layer resolves its files from this variable.
    void SetUp() override { setenv("XDG_CONFIG_HOME", m_dir.path().c_str(), 1); }
    // Each root has its own INI file in the installer folder below the configuration home, for
    // example Hive("HKLM.ini") for RegistryRoot::LocalMachine.
    fs::path Hive(const char* name) const { return m_dir.path() / "Velmora/Installer" / name; }
    fs::path AppConf() const { return m_dir.path() / "Velmora/Quillora.conf"; }
    testsupport::TempDir m_dir;
};

TEST_F(InstallRegistry, ValuesRoundTripPerHive)
{
    const std::string key = "SOFTWARE\\Velmora\\Setup";
    // On a fresh hive the key is absent and a missing DWORD reads back as the sentinel -1.
    EXPECT_FALSE(RegistryKeyExists(RegistryRoot::LocalMachine, key));
    EXPECT_EQ(ReadRegistryDword(RegistryRoot::LocalMachine, key, "Count"), -1);
    ASSERT_TRUE(WriteRegistryDword(RegistryRoot::LocalMachine, key, "Count", 42));
    // Leading and trailing spaces, a backslash, a newline and quotes must survive the INI encoding
    // unchanged, as checked at the read below.
    ASSERT_TRUE(WriteRegistryString(RegistryRoot::LocalMachine, key, "Path", " /opt/a b\\c\n\"q\" "));
    // Value names are matched without regard to case, so "count" overwrites "Count" and "COUNT"
    // later reads 43.
    ASSERT_TRUE(WriteRegistryDword(RegistryRoot::LocalMachine, key, "count", 43)); // same value
    // Key paths are also case-insensitive, and a parent key counts as existing once a key below it
    // holds values.
    EXPECT_TRUE(RegistryKeyExists(RegistryRoot::LocalMachine, "software\\velmora\\setup"));
    EXPECT_TRUE(RegistryKeyExists(RegistryRoot::LocalMachine, "SOFTWARE\\Velmora"));
    EXPECT_FALSE(RegistryKeyExists(RegistryRoot::CurrentUser, key)); // another hive
    EXPECT_EQ(ReadRegistryDword(RegistryRoot::LocalMachine, key, "COUNT"), 43);
    std::string text;
    ASSERT_TRUE(ReadRegistryString(RegistryRoot::LocalMachine, key, "Path", text));
    EXPECT_EQ(text, " /opt/a b\\c\n\"q\" ");
    // Reads are typed: a string value read as a DWORD gives -1, and a DWORD read as a string
    // fails.
    EXPECT_EQ(ReadRegistryDword(RegistryRoot::LocalMachine, key, "Path"), -1); // wrong type
    EXPECT_FALSE(ReadRegistryString(RegistryRoot::LocalMachine, key, "Count", text));
    // Too long for a registry string.
    ASSERT_TRUE(WriteRegistryString(RegistryRoot::LocalMachine, key, "Long", std::string(260, 'a')));
    // The 260-character write is accepted, but the read refuses a value that long.
    EXPECT_FALSE(ReadRegistryString(RegistryRoot::LocalMachine, key, "Long", text));
    // Names that cannot be stored are refused, and the file stays readable.
    EXPECT_FALSE(WriteRegistryString(RegistryRoot::LocalMachine, key, "a=b", "x"));
    EXPECT_FALSE(WriteRegistryString(RegistryRoot::LocalMachine, key + "]\nx", "v", "x"));
    // The value stored before the refused writes is still readable, so the refused writes did not
    // corrupt the file.
    EXPECT_EQ(ReadRegistryDword(RegistryRoot::LocalMachine, key, "Count"), 43);
    struct stat st {};
    ASSERT_EQ(stat(Hive("HKLM.ini").c_str(), &st), 0);
    // The hive file is created readable and writable by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(InstallRegistry, DeleteTreeTakesNestedKeysOnly)
{
    const std::string root = "Software\\Classes\\Velmora.Quillora.1.Collection";
    ASSERT_TRUE(WriteRegistryString(RegistryRoot::ClassesRoot, root, "", "Velmora Quillora Collection"));
    ASSERT_TRUE(WriteRegistryString(RegistryRoot::ClassesRoot, root + "\\shell\\open\\command", "", "x"));
    ASSERT_TRUE(WriteRegistryString(RegistryRoot::ClassesRoot, root + "\\DefaultIcon", "", "y"));
    // This key shares the deleted key's text as a prefix without being below it, so it must
    // survive: the delete matches whole path segments.
    ASSERT_TRUE(WriteRegistryString(RegistryRoot::ClassesRoot, root + "Other", "", "keep"));
    ASSERT_TRUE(WriteRegistryString(RegistryRoot::ClassesRoot, "Software\\Classes\\.vmicp", "", "keep"));
    EXPECT_TRUE(DeleteRegistryTree(RegistryRoot::ClassesRoot, root));
    EXPECT_FALSE(RegistryKeyExists(RegistryRoot::ClassesRoot, root));
    EXPECT_FALSE(RegistryKeyExists(RegistryRoot::ClassesRoot, root + "\\shell\\open\\command"));
    std::string text;
    EXPECT_TRUE(ReadRegistryString(RegistryRoot::ClassesRoot, root + "Other", "", text));
    EXPECT_TRUE(ReadRegistryString(RegistryRoot::ClassesRoot, "Software\\Classes\\.vmicp", "", text));

    // Deleting a key that is already gone returns false and prints a message naming the key on
    // stdout, which is captured here.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(DeleteRegistryTree(RegistryRoot::ClassesRoot, root));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Failed to open key: " + root), std::string::npos);
}

TEST_F(InstallRegistry, QuilloraValuesGoToItsConfigurationFile)
{
    // Quillora's configuration already holds values of its own: they stay.
    fs::create_directories(AppConf().parent_path());
    // Content already in the application's configuration file, which the registry writes below
    // must keep.
    std::ofstream(AppConf()) << "[UI]\nTheme=2\n[Options]\nShowGrid=1\n";
    // Current-user keys below the vendor's application key are stored in the application's
    // configuration file, with the last path segment as the section; no HKCU.ini is created
    // (checked below), and "SOFTWARE" and "Software" both match.
    ASSERT_TRUE(WriteRegistryDword(RegistryRoot::CurrentUser, "SOFTWARE\\Velmora\\Quillora\\Options",
                                   "ApplicationLanguage", 387));
    ASSERT_TRUE(WriteRegistryString(RegistryRoot::CurrentUser, "Software\\Velmora\\Quillora\\Folders",
                                    "Install", "/home/ann/My \"Apps\"\\x"));
    // The path is relative to the vendor key; the default is returned when the value is missing or
    // is not a number.
    EXPECT_EQ(ReadVendorSettingInt("Quillora\\Options", "ApplicationLanguage", 177), 387);
    EXPECT_EQ(ReadVendorSettingInt("Quillora\\Options", "Missing", 177), 177);
    EXPECT_EQ(ReadVendorSettingInt("Quillora\\Folders", "Install", 5), 5); // not a number
    EXPECT_FALSE(fs::exists(Hive("HKCU.ini")));

    // The toolkit's configuration reader (what Quillora uses) sees the same values.
    wxFileConfig conf(wxEmptyString, wxEmptyString, AppConf().string(), wxEmptyString,
                      wxCONFIG_USE_LOCAL_FILE);
    // wxFileConfig reads "Section/Key" paths, so the section written from the key path and the
    // value's escaping must match wx's file format.
    EXPECT_EQ(conf.ReadLong("Options/ApplicationLanguage", 0), 387);
    EXPECT_EQ(conf.ReadLong("Options/ShowGrid", 0), 1);
    EXPECT_EQ(conf.ReadLong("UI/Theme", 0), 2);
    EXPECT_EQ(conf.Read("Folders/Install", ""), "/home/ann/My \"Apps\"\\x");

    // Deleting the key removes its whole section from the file, while values in other sections
    // stay.
    EXPECT_TRUE(DeleteRegistryTree(RegistryRoot::CurrentUser, "SOFTWARE\\Velmora\\Quillora\\Folders"));
    std::ifstream in(AppConf());
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_EQ(all.str().find("Folders"), std::string::npos);
    EXPECT_NE(all.str().find("ApplicationLanguage=387"), std::string::npos);
}

} // namespace
