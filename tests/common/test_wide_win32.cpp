// UTF-16 from the system (window titles, program paths, file names) to the UTF-8 the day
// files hold: whatever the UTF-16, the result is valid UTF-8, a lone surrogate U+FFFD.
#include "platform/utf8.hpp"
#include "platform/win32/wide.hpp"

#include <gtest/gtest.h>

#include <string>

TEST(WideToUtf8, LoneSurrogatesBecomeReplacementCharactersAndPairsStayWhole) {
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    const struct {
        const char* what;
        std::wstring wide;
        std::string utf8;
    } cases[] = {
        {"plain path", L"C:\\Program Files\\app.exe", "C:\\Program Files\\app.exe"},
        {"Japanese", L"C:\\\u30E1\u30E2\\a.exe", "C:\\\xE3\x83\xA1\xE3\x83\xA2\\a.exe"},
        {"pair", std::wstring{L'a', wchar_t(0xD83D), wchar_t(0xDE00)}, "a\xF0\x9F\x98\x80"},
        {"lone high in a name", std::wstring{L'C', L':', L'\\', wchar_t(0xD800), L'.', L'e', L'x', L'e'},
         "C:\\" + r + ".exe"},
        {"lone low", std::wstring{wchar_t(0xDC00), L'a'}, r + "a"},
        {"high at the end", std::wstring{L'a', wchar_t(0xDBFF)}, "a" + r},
        {"pair in the wrong order", std::wstring{wchar_t(0xDE00), wchar_t(0xD83D)}, r + r},
        {"two highs then a low", std::wstring{wchar_t(0xD83D), wchar_t(0xD83D), wchar_t(0xDE00)},
         r + "\xF0\x9F\x98\x80"},
        {"empty", L"", ""},
    };
    for (const auto& c : cases) {
        const std::string got = platform::win32::wide_to_utf8(c.wide);
        EXPECT_EQ(got, c.utf8) << c.what;
        EXPECT_TRUE(utf8::is_valid(got)) << c.what;
    }
}
