/*
 * Runs sound and broken strings through the validity check and the repair, then sends single code
 * points through append and back through next.
 */
#include "common/utf8.hpp"

#include <gtest/gtest.h>

TEST(Utf8, ValidityAndRepair) {
    struct Case {
        const char* what;
        std::string text;
        bool valid;
        std::string repaired;
    };
    // The repair puts one U+FFFD (EF BF BD) for each bad byte, not one for each broken sequence:
    // the cut E6 97 gives two and the surrogate ED A0 80 gives three.
    const Case cases[] = {
        {"ASCII", "abc", true, "abc"},
        {"Japanese", "日本語", true, "日本語"},
        {"emoji", "\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
        {"lone continuation", "a\x80" "b", false, "a\xEF\xBF\xBD" "b"},
        {"truncated sequence", "a\xE6\x97", false, "a\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong slash", "\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"encoded surrogate", "\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false,
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"Latin-1 byte", "caf\xE9", false, "caf\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8::is_valid(c.text), c.valid) << c.what;
        EXPECT_EQ(utf8::sanitize(c.text), c.repaired) << c.what;
    }
}

TEST(Utf8, AppendRoundTripsEveryPlane) {
    // Mostly the edges where the encoded length changes: 7F is the last one-byte code point and 80
    // the first of two bytes.
    for (char32_t cp : {U'\x01', U'\x7f', U'\x80', U'\x7ff', U'\x800', U'\xffff', U'\x10000', U'\x10ffff'}) {
        std::string s;
        utf8::append(s, cp);
        std::size_t pos = 0;
        const auto back = utf8::next(s, pos);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, cp);
        EXPECT_EQ(pos, s.size());
    }
}
