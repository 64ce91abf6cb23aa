// Macro expansion over the installer's texts and the string table with its English fallback.

#include "core/FileUtils.h"
#include "core/InstallState.h"
#include "core/Macros.h"
#include "core/Sizes.h"
#include "core/StringTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Fixture run before each test: it sets the interface language and the target, copy folder and
// copy file globals that the expansions read, so values changed by one test do not carry into the
// next.
class InstallMacros : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Language 2 is the reference the other tests compare against and fall back to, so the
        // expansions below come out in English.
        SetInstallLanguage(2);
        // The target keeps its trailing slash, which is why "{PF}quillora" is expected as
        // gTargetDir + "quillora" with no separator added, while gCopyDir has none and its case
        // joins the two macros with "/".
        gTargetDir = "/home/ann/.local/opt/Velmora/Quillora/";
        gCopyDir = "/home/ann/.local/opt/Velmora/Quillora/share";
        gCopyFile = "quillora.png";
    }
};

TEST_F(InstallMacros, EveryMacro)
{
    // The program-files macro is built under HOME, here expanding to HOME + "/.local/opt".
    const std::string home = std::getenv("HOME");
    // Each case pairs an input text with its whole expansion; the expected side is a std::string
    // so it can be built at run time from HOME, XdgFolder or the globals.
    const struct {
        const char* text;
        std::string expected;
    } cases[] = {
        {"{ProgramFilesDir}", home + "/.local/opt"},
        {"{CommonFilesDir}", XdgFolder("data")},
        {"{ProductName}", "Quillora"},
        {"{ProductVersion}", "2.10"},
        {"{AppName}", "Velmora Quillora 2.10"},
        {"{AppNameNoVer}", "Velmora Quillora"},
        {"{Edition}", "Free Edition"},
        {"{AppVelmora}", "Velmora Software"},
        {"{ExeName}", "quillora"},
        {"{HelpName}", LoadResourceText(8008)},
        {"{TargetDir}", gTargetDir},
        {"{PF}quillora", gTargetDir + "quillora"},
        {"{AD}", XdgFolder("data") + "/Velmora/Quillora/"},
        {"{TargetDrive}", "/"},
        {"{EspaceRequis}", "190,7 Mb"},
        {"{CopyDir}/{CopyFile}", gCopyDir + "/quillora.png"},
        {"{productname}", "##UNKNOWN MACRO##"},
        {"a{}b", "a##UNKNOWN MACRO##b"},
        {"no macro } here", "no macro } here"},
        {"x {AppVelmora", "x Velmora Software"},
        {"{AppVelmora} tail {Nope", "Velmora Software tail ##UNKNOWN MACRO##"},
        {"{{PF}", "##UNKNOWN MACRO##"},
        {"", ""},
    };
    // Macro names are case sensitive ("{productname}" is unknown). An empty or unknown name
    // becomes "##UNKNOWN MACRO##". A lone "}" is left as it is. A name left open at the end of the
    // text is still looked up, so "x {AppVelmora" expands and "{Nope" gives the marker. "{{PF}"
    // yields a single marker.
    for (const auto& c : cases)
        EXPECT_EQ(ExpandedText(c.text), c.expected) << c.text;
    // Free space moves while other programs write to the disk: the expansion has the megabyte
    // form and lies within 256 MB of a measurement taken just after it.
    const std::string free = ExpandedText("{EspaceLibre}");
    // Six characters is the shortest megabyte form: one digit, the comma, one digit and " Mb", as
    // in "0,1 Mb".
    ASSERT_GE(free.size(), 6u) << free;
    EXPECT_EQ(free.substr(free.size() - 3), " Mb") << free;
    std::string digits = free.substr(0, free.size() - 3);
    // The number uses a comma as its decimal mark, as in "190,7 Mb". It is swapped for '.' so
    // std::stod can read it in the default C locale.
    const size_t comma = digits.find(',');
    ASSERT_NE(comma, std::string::npos) << free;
    digits[comma] = '.';
    const double shown = std::stod(digits);
    // The free count is divided by 1024 to put it in megabytes, the unit of the shown value;
    // 195379 becomes about 190.8.
    const double measured = double(GetDiskFreeKB(gTargetDir)) / 1024.0;
    EXPECT_GT(shown, 0.0) << free;
    EXPECT_NEAR(shown, measured, 256.0) << free;
}

TEST_F(InstallMacros, DefaultTargetAndDocumentStrings)
{
    const std::string home = std::getenv("HOME");
    // The default target text expands with no trailing slash, unlike gTargetDir.
    EXPECT_EQ(ExpandedText(LoadResourceText(5002)), home + "/.local/opt/Velmora/Quillora");
    // The open command quotes the program path and keeps "%1" as it is, since only brace forms are
    // macros.
    EXPECT_EQ(ExpandedText(LoadResourceText(5503)), "\"" + gTargetDir + "quillora\" \"%1\"");
    EXPECT_EQ(ExpandedText(LoadResourceText(8006)),
              "/Velmora Software/Uninstall or repair Velmora Quillora.desktop");
}

TEST_F(InstallMacros, DriveLetterTargetAndValuesAreNotExpandedAgain)
{
    gTargetDir = "d:/Programs/";
    // With a drive-letter target, {TargetDrive} gives the letter in upper case with its colon. A
    // POSIX path gives "/", as in the first test.
    EXPECT_EQ(ExpandedText("{TargetDrive}"), "D:");
    // Expansion is single-pass: a value that itself contains macro syntax is inserted literally,
    // so "<{PF}>" gives "<{AppName}>" and not the product name.
    gTargetDir = "{AppName}";
    EXPECT_EQ(ExpandedText("<{PF}>"), "<{AppName}>");
}

TEST(InstallStringTable, LanguagesAndEnglishFallback)
{
    // Translated texts come in the chosen language; English-only ids fall back to English.
    EXPECT_EQ(LoadResourceText(8009, 1), "Öffnen mit");
    EXPECT_EQ(LoadResourceText(8009, 4), "Ouvrir avec");
    // Id 5004 has no French text, so language 4 gets the English "Quillora".
    EXPECT_EQ(LoadResourceText(5004, 4), "Quillora");
    EXPECT_EQ(LoadResourceText(5001, 7), "125000000");
    // An id found in no table gives an empty string.
    EXPECT_EQ(LoadResourceText(12345, 3), "");
    // Each listed id must exist in all seven languages. Every language but 2 must also differ from
    // English, which proves a real translation. Id 57344 alone may match the English text.
    for (int lang = 1; lang <= 7; ++lang)
        for (int id : {8000, 8001, 8002, 8003, 8004, 8007, 8009, 8022, 8023, 8024, 8025, 8026, 8027, 57344, 57345}) {
            const std::string text = LoadResourceText(id, lang);
            EXPECT_FALSE(text.empty()) << lang << " " << id;
            if (lang != 2 && id != 57344) {
                EXPECT_NE(text, LoadResourceText(id, 2)) << lang << " " << id;
            }
        }
    // Every message keeps the places of its folders in every language.
    const auto places = [](const std::string& text) {
        size_t n = 0;
        // The search restarts two characters past each match, so "%s%s" counts 2 and no match is
        // counted twice.
        for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + 2))
            ++n;
        return n;
    };
    for (int lang = 1; lang <= 7; ++lang)
        for (int id = 8010; id <= 8027; ++id)
            EXPECT_EQ(places(LoadResourceText(id, lang)), places(LoadResourceText(id, 2))) << lang << " " << id;
    // Every page text keeps its macros in every language.
    for (int lang = 1; lang <= 7; ++lang)
        EXPECT_NE(LoadResourceText(8001, lang).find("\"{TargetDir}\""), std::string::npos) << lang;
    // The one-argument LoadResourceText uses the language set here.
    SetInstallLanguage(6);
    EXPECT_EQ(LoadResourceText(8009), "Openen met");
    // Field 0 of the '\n'-separated text is its first line.
    EXPECT_EQ(GetField(LoadResourceText(1), 0, '\n'), "Velmora Installation");
    // This test has no fixture, so it puts language 2 back itself for the tests that follow.
    SetInstallLanguage(2);
}

} // namespace
