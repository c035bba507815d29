#include "platform/utf8.hpp"

#include <gtest/gtest.h>

TEST(Utf8, ValidityAndRepair) {
    struct Case {
        const char* what;
        std::string text;
        bool valid;
        std::string repaired;
    };
    const Case cases[] = {
        {"ASCII", "abc", true, "abc"},
        {"Japanese", "日本語", true, "日本語"},
        {"emoji", "\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
        {"lone continuation", "a\x80" "b", false, "a\xEF\xBF\xBD" "b"},
        {"truncated sequence", "a\xE6\x97", false, "a\xEF\xBF\xBD"},
        {"truncated emoji before ASCII", "\xF0\x9F\x98" "x", false, "\xEF\xBF\xBD" "x"},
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

TEST(Utf8, NextSkipsTheMaximalInvalidSubpart) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t end;
    };
    const Case cases[] = {
        {"stray continuation", "\x80\x80", 1},
        {"lead that never starts a sequence", "\xC0\xAF", 1},
        {"three-byte lead cut by ASCII", "\xE6\x97x", 2},
        {"four-byte lead cut at the end", "\xF0\x9F\x98", 3},
        {"surrogate range after ED", "\xED\xA0\x80", 1},
    };
    for (const auto& c : cases) {
        std::size_t pos = 0;
        EXPECT_FALSE(utf8::next(c.text, pos)) << c.what;
        EXPECT_EQ(pos, c.end) << c.what;
    }
}

TEST(Utf8, Latin1BytesBecomeTheirCodePoints) {
    EXPECT_EQ(utf8::latin1_to_utf8("abc"), "abc");
    EXPECT_EQ(utf8::latin1_to_utf8("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(utf8::latin1_to_utf8("\x80\xFF"), "\xC2\x80\xC3\xBF");
}

TEST(Utf8, ScalarValuesExcludeSurrogatesAndValuesPastTheLast) {
    for (char32_t cp : {U'\0', U'\xd7ff', U'\xe000', U'\x10ffff'}) EXPECT_TRUE(utf8::is_scalar_value(cp));
    for (char32_t cp : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000)})
        EXPECT_FALSE(utf8::is_scalar_value(cp));
}
