/*
 * Checks that DecodeText reads valid UTF-8 as such, otherwise maps each byte as Windows-1252,
 * keeps the unmapped 0x81 as U+0081, and turns empty input into empty text.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <string>

TEST(Text, Utf8WithWindows1252Fallback) {
    struct Case { std::string bytes; std::wstring text; };
    for (const Case& c : {Case{"plain", L"plain"}, Case{"K\xC3\xA4se \xE2\x82\xAC", L"K\u00E4se \u20AC"},
                          Case{"K\xE4se \x80", L"K\u00E4se \u20AC"}, Case{"\x93q\x94 \x81", L"\u201Cq\u201D \u0081"},
                          Case{"", L""}}) {
        EXPECT_EQ(platform::DecodeText(c.bytes.data(), c.bytes.size()).ToStdWstring(), c.text) << c.bytes;
    }
}
