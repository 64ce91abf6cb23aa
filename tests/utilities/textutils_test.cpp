/*
 * Unit tests for the text helpers: field and split functions, number and bar lists, padding,
 * colour expansion, icon-name checks, translation, long dates, HTML section filtering and
 * locale-independent number parsing. Most tests run a table of cases through one helper and stream
 * the input next to each expectation, so a failure names its case. The locale test changes
 * LC_NUMERIC for the whole process and sets it back before it ends.
 */
#include "utilities/TextUtils.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>

// An index past the last field, a negative index or empty text gives "". Adjacent separators
// enclose an empty field, so "a;;b" has "" at 1 and "b" at 2.
TEST(TextUtils, DelimitedFieldsAndSplits) {
    struct Case { const char* text; int index; wxUniChar sep; const char* field; };
    for (const Case& c : {Case{"fill:red;stroke:blue", 0, ';', "fill:red"}, Case{"fill:red;stroke:blue", 1, ';', "stroke:blue"},
                          Case{"fill:red;stroke:blue", 2, ';', ""}, Case{"a;;b", 1, ';', ""}, Case{"a;;b", 2, ';', "b"},
                          Case{"a;b", -1, ';', ""}, Case{"", 0, ';', ""}})
        EXPECT_EQ(GetDelimitedField(c.text, c.index, c.sep), c.field) << c.text << " #" << c.index;

    // `after` starts as "x" so the no-colon case proves SplitAtFirst clears it instead of leaving
    // the old value.
    wxString before, after = "x";
    SplitAtFirst("stroke-width:2", ':', before, after);
    EXPECT_EQ(before, "stroke-width");
    EXPECT_EQ(after, "2");
    SplitAtFirst("nocolon", ':', before, after);
    EXPECT_EQ(before, "nocolon");
    EXPECT_EQ(after, "");

    // `left` starts as "kept": with no bar, SplitAtLastBar leaves `left` untouched and puts the
    // whole text in `right`, unlike SplitAtFirst, which clears its second output.
    wxString left = "kept", right;
    SplitAtLastBar("single", left, right);
    EXPECT_EQ(left, "kept");
    EXPECT_EQ(right, "single");
    SplitAtLastBar("a|b|c", left, right);
    EXPECT_EQ(left, "a|b");
    EXPECT_EQ(right, "c");
    // Adjacent bars count one by one: "a|b||c" holds three.
    EXPECT_EQ(CountChar("a|b||c", '|'), 3u);
}

TEST(TextUtils, NumberAndTextLists) {
    wxString text = "old";
    // `text` starts as "old", so each call must replace the text rather than append. 4000000000 is
    // above INT32_MAX and must print as it is, not wrapped to a negative number.
    JoinIntList({16, 24, 32}, text);
    EXPECT_EQ(text, "16;24;32");
    JoinIntList({4000000000u}, text);
    EXPECT_EQ(text, "4000000000");
    JoinIntList({}, text);
    EXPECT_EQ(text, "");

    struct Case { const char* text; std::vector<int32_t> numbers; };
    // `list` starts as {99}, so ParseIntList must clear it first. A trailing ';' adds no element
    // ("16;24;32;" gives three), and an empty field gives 0. Leading blanks and a sign are
    // accepted, and a unit suffix such as "px" is ignored.
    for (const Case& c : {Case{"16;24;32;", {16, 24, 32}}, Case{"", {}}, Case{";5", {0, 5}}, Case{"1;;2", {1, 0, 2}},
                          Case{" -7;+3;12px", {-7, 3, 12}}}) {
        std::vector<int32_t> list{99};
        ParseIntList(c.text, list);
        EXPECT_EQ(list, c.numbers) << c.text;
    }

    wxArrayString parts;
    // A leading bar gives an empty first part but the trailing bar adds none, so joining gives
    // "|a||b" and the round trip drops the final bar.
    SplitBarList("|a||b|", parts);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0], "");
    EXPECT_EQ(parts[1], "a");
    EXPECT_EQ(parts[2], "");
    EXPECT_EQ(parts[3], "b");
    JoinBarList(parts, text);
    EXPECT_EQ(text, "|a||b");

    // The comparator takes pointers and only the sign of its result is checked.
    const int32_t a = 16, b = 32;
    EXPECT_LT(CompareIntValues(&a, &b), 0);
    EXPECT_GT(CompareIntValues(&b, &a), 0);
    EXPECT_EQ(CompareIntValues(&a, &a), 0);
}

TEST(TextUtils, SmallTextHelpers) {
    // The count of spaces goes on each side; zero or a negative count returns the text unchanged.
    EXPECT_EQ(PadWithSpaces("OK", 3), "   OK   ");
    EXPECT_EQ(PadWithSpaces("OK", 0), "OK");
    EXPECT_EQ(PadWithSpaces("OK", -2), "OK");

    struct Colour { const char* in; const char* out; };
    // Only a '#' followed by three characters is expanded, each character doubled with its case
    // kept, even when it is not a hex digit. Six-digit codes, names and four characters without
    // '#' pass through.
    for (const Colour& c : {Colour{"#FfF", "#FFffFF"}, Colour{"#abc", "#aabbcc"}, Colour{"#xyz", "#xxyyzz"},
                            Colour{"#A0B0C0", "#A0B0C0"}, Colour{"red", "red"}, Colour{"abcd", "abcd"}})
        EXPECT_EQ(ExpandShortHexColour(c.in), c.out) << c.in;

    // Empty names and spaces are accepted; a dot, either slash, a bar, wildcards, a colon, a quote
    // and angle brackets are refused.
    for (const char* good : {"home-2", "", "a b"}) EXPECT_TRUE(IsValidIconName(good)) << good;
    for (const char* bad : {"home.2", "a/b", "a|b", "a\\b", "a*", "a?", "a:b", "a\"b", "a<b", "a>b"})
        EXPECT_FALSE(IsValidIconName(bad)) << bad;

    EXPECT_EQ(TranslateText("Untranslated text"), "Untranslated text");
}

// Day, month and year are separated by whitespace and the day is printed with two digits. Worked
// normalisations: day 0 of December 2026 is November 30; month 0 of 2026 is December 2025; day -1
// of March 2024, a leap year, steps back past February 29 to February 28.
TEST(TextUtils, LongDate) {
    // Fields out of their calendar range are normalised as mktime does.
    const struct {
        const char* text;
        const char* date;  // empty: not a date of this form
    } cases[] = {
        {"17 3 2025", "March 17, 2025"},
        {"5 11 2024", "November 05, 2024"},
        {"  13\t12 2026 ", "December 13, 2026"},
        {"31 4 2024", "May 01, 2024"},
        {"32 1 2026", "February 01, 2026"},
        {"0 12 2026", "November 30, 2026"},
        {"29 2 2025", "March 01, 2025"},
        {"13 0 2026", "December 13, 2025"},
        {"13 13 2026", "January 13, 2027"},
        {"-1 3 2024", "February 28, 2024"},
        {"+5 11 2024", "November 05, 2024"},
        {"366 1 2024", "December 31, 2024"},
        // Texts of another form give nothing rather than a made-up date.
        {"2026-12-13", ""},
        {"13.12.2026", ""},
        {"13 12", ""},
        {"13 12 2026 1", ""},
        {"13 12-2026", ""},
        {"13 12 99999999999", ""},
        {"1 1 0", ""},
        {"- 1 2026", ""},
        {"x", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatLongDate(c.text), c.date) << c.text;
}

TEST(TextUtils, FilterHtmlSections) {
    // With "dark" the dark markers vanish and D stays, while the light section goes whole, giving
    // "ADBC". Extra spaces inside a start marker are tolerated, and a start without an end, or an
    // unclosed comment, leaves the text unchanged.
    const wxString html = "A<!-- START:dark-->D<!-- END:dark -->B<!-- START:light-->L<!-- END:light -->C";
    struct Case { wxString html; const char* section; const char* result; };
    for (const Case& c : {Case{html, "dark", "ADBC"}, Case{html, "light", "ABLC"}, Case{html, "none", "ABC"},
                          Case{"A<!-- START:dark  -->D<!-- END:dark -->B", "dark", "ADB"},
                          Case{"A<!-- START:dark-->D no end", "dark", "A<!-- START:dark-->D no end"},
                          Case{"A<!-- START:dark D", "dark", "A<!-- START:dark D"},
                          Case{"", "dark", ""}, Case{"plain", "dark", "plain"}})
        EXPECT_EQ(FilterHtmlSections(c.html, c.section), c.result) << c.html;
}

// Numbers never follow the process locale (run with QUILLORA_TEST_LOCALE=de_DE.UTF-8 too).
TEST(TextUtils, NumbersIgnoreTheLocale) {
    // The name is copied into a std::string because the pointer setlocale returns may be
    // overwritten by the next setlocale call.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    bool german = false;
    // Systems spell the German locale differently, so each spelling is tried and the first one
    // that succeeds stays set.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
        if (std::setlocale(LC_NUMERIC, name)) {
            german = true;
            break;
        }
    struct Case { const char* text; bool ok; double value; };
    // "1,5" reads only 1 even under German rules, proving the comma is never a decimal point. A
    // failed parse leaves the value at its starting 7.
    for (const Case& c : {Case{"1.5", true, 1.5}, Case{"  2.25px", true, 2.25}, Case{"+0.5", true, 0.5},
                          Case{"-3", true, -3}, Case{"1,5", true, 1}, Case{"abc", false, 7}, Case{"", false, 7}}) {
        double value = 7;
        EXPECT_EQ(ParseCDouble(c.text, value), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
    long n = 9;
    EXPECT_TRUE(ParseCInteger(" -12px", n));
    EXPECT_EQ(n, -12);
    EXPECT_FALSE(ParseCInteger("px", n));
    EXPECT_EQ(n, -12);
    // The numeric locale is restored before the skip-or-fail line, whatever that line does, so
    // later tests run under the previous locale.
    std::setlocale(LC_NUMERIC, saved.c_str());
    QUILLORA_SKIP_OR_FAIL_UNLESS(german, "the German locale de_DE.UTF-8 is not installed (scripts/setup.sh generates "
                                         "it); checked under the C locale only");
}
