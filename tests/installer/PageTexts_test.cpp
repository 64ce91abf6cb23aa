// Every interface language translates every text of the wizard's pages and dialogs, keeping the
// English text's macros, line breaks and keyboard mnemonic.

#include "core/InstallState.h"
#include "wizard/PageTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

/// The "{Name}" macros of a text, sorted, so that a reordered sentence still matches.
std::vector<std::string> MacrosOf(const std::string& text)
{
    static const std::regex macro(R"(\{[A-Za-z]+\})");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), macro); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    std::sort(found.begin(), found.end());
    return found;
}

/// The parts of a text's shape a translation keeps: line breaks and mnemonic markers.
std::string ShapeOf(const std::string& text)
{
    std::string shape;
    for (char c : text)
        if (c == '\n' || c == '&')
            shape += c;
    return shape;
}

TEST(PageTexts, EveryLanguageTranslatesEveryEnglishText)
{
    for (const InstallLanguage& language : InstallLanguages()) {
        if (language.index == 2)
            continue;
        for (const auto& [page, control] : PageTextKeys()) {
            SCOPED_TRACE(std::string(language.code) + " page " + std::to_string(page) + " control " +
                         std::to_string(control));
            const std::string english = OwnPageText(page, control, 2).value();
            const auto own = OwnPageText(page, control, language.index);
            if (!own || own->empty()) {
                ADD_FAILURE() << "missing";
                continue;
            }
            EXPECT_EQ(MacrosOf(*own), MacrosOf(english)) << *own;
            EXPECT_EQ(ShapeOf(*own), ShapeOf(english)) << *own;
        }
    }
}

TEST(PageTexts, CurrentLanguageChoosesTheTable)
{
    const struct {
        int index;
        const char* next;
    } cases[] = {{1, "&Weiter >"}, {2, "&Next >"}, {3, "&Siguiente >"}, {4, "&Suivant >"},
                 {5, "&Avanti >"}, {6, "&Volgende >"}, {7, "&Avançar >"}, {99, "&Next >"}};
    for (const auto& c : cases) {
        SetInstallLanguage(c.index);
        EXPECT_EQ(PageText(0, 12324), c.next) << c.index;
    }
    SetInstallLanguage(2);
    EXPECT_EQ(PageText(4242, 1), "");
}

} // namespace
