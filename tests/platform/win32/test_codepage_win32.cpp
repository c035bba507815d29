// Code-page conversions of the Windows platform layer: the CP932 check on raw UTF-16 and
// the log line written in the ANSI code page.
#include "platform/platform.hpp"
#include "platform/win32/codepage.hpp"

#include "tests/support/scratch.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Fixture for the log-line tests: each builds its file path under dir_ and lets the platform layer
// write there.
class CodepageLine : public test_support::ScratchDir {
protected:
    // UTF-8 for the interface, as the logger passes it.
    std::string path_of(const std::u8string& name) const {
        // u8string() yields UTF-8 whatever the ANSI code page is, while string() would convert
        // through that page on Windows. The bytes are then copied one by one, because char8_t text
        // does not convert to std::string.
        const auto p = (dir_ / name).u8string();
        return {p.begin(), p.end()};
    }
};

std::string utf8(const std::u8string& s) { return {s.begin(), s.end()}; }

}  // namespace

struct Utf16Case {
    // Wide text, because a lone surrogate has no valid UTF-8 form to pass in.
    std::wstring text;
    bool exact;
    std::string bytes;  // expected CP932 bytes when exact
    const char* what;
};

TEST(Cp932Utf16, UnpairedSurrogatesAndPairsAreRejected) {
    const Utf16Case cases[] = {
        {L"A", true, "A", "ASCII"},
        {L"\u3042", true, "\x82\xA0", "hiragana a"},
        {L"\u6F22", true, "\x8A\xBF", "kanji"},
        {L"\uFF71", true, "\xB1", "half-width katakana a"},
        {L"\u2460", true, "\x87\x40", "circled digit one"},
        {L"\u9AD9", true, "\xFB\xFC", "IBM extension kanji"},
        {L"\u3042\u6F22A", true, "\x82\xA0\x8A\xBF" "A", "mixed text"},
        {std::wstring(1, wchar_t(0xD800)), false, "", "lone high surrogate"},
        {std::wstring(1, wchar_t(0xDBFF)), false, "", "last high surrogate alone"},
        {std::wstring(1, wchar_t(0xDC00)), false, "", "lone low surrogate"},
        {std::wstring{wchar_t(0xDC00), wchar_t(0xD800)}, false, "", "pair in the wrong order"},
        {std::wstring{L'A', wchar_t(0xD83D)}, false, "", "high surrogate at the end"},
        {std::wstring{wchar_t(0xD83D), L'A'}, false, "", "high surrogate before a letter"},
        {std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, false, "", "emoji as a valid pair"},
        {L"\u00DF", false, "", "sharp s has only a best fit"},
        {L"\u3042\u00E9", false, "", "one unrepresentable character spoils the text"},
    };
    for (const auto& c : cases) {
        // Starts non-empty, so a rejected case passes only if the call empties the output.
        std::string bytes = "left over";
        EXPECT_EQ(platform::win32_encode_exact(932, c.text, bytes), c.exact) << c.what;
        EXPECT_EQ(bytes, c.bytes) << c.what;
    }
}

TEST_F(CodepageLine, JapaneseLineIsWrittenAsCp932Bytes) {
    // The expected bytes below hold only where the system's ANSI code page is 932; the table test
    // above names its page and needs no such check.
    if (GetACP() != 932) GTEST_SKIP() << "ANSI code page is " << GetACP() << ", not 932";
    const auto path = path_of(u8"20260102-log.txt");
    ASSERT_TRUE(platform::append_line_system_codepage(
        path, utf8(u8"09:00:00,メモ帳.exe,無題 - メモ帳 ①")));
    // The line is passed without an ending, so the CR LF comes from the call. ① must become the
    // two bytes 87 40.
    EXPECT_EQ(test_support::slurp(path),
              "09:00:00,"
              "\x83\x81\x83\x82\x92\xA0.exe,"
              "\x96\xB3\x91\xE8 - \x83\x81\x83\x82\x92\xA0 \x87\x40"
              "\r\n");
}

TEST_F(CodepageLine, UnrepresentableLineIsLeftOutBetweenOthers) {
    if (GetACP() != 932) GTEST_SKIP() << "ANSI code page is " << GetACP() << ", not 932";
    const auto path = path_of(u8"20260103-log.txt");
    ASSERT_TRUE(platform::append_line_system_codepage(path, utf8(u8"09:00:00,a.exe,あ")));
    // 笑 has a CP932 code but the emoji has none, so the whole line is dropped instead of being cut
    // short or given a substitute.
    EXPECT_FALSE(platform::append_line_system_codepage(path, utf8(u8"09:01:00,a.exe,笑😀")));
    EXPECT_FALSE(platform::append_line_system_codepage(path, utf8(u8"09:02:00,a.exe,Straße")));
    ASSERT_TRUE(platform::append_line_system_codepage(path, utf8(u8"09:03:00,a.exe,い")));
    // Only the 09:00 and 09:03 lines remain, with no blank or partial line where the two refused
    // ones fell.
    EXPECT_EQ(test_support::slurp(path), "09:00:00,a.exe,\x82\xA0\r\n09:03:00,a.exe,\x82\xA2\r\n");
}

TEST_F(CodepageLine, EmojiLineAloneCreatesNoFile) {
    // An emoji has no code in any ANSI code page Windows runs with, 932 or not.
    const auto path = path_of(u8"20260104-log.txt");
    EXPECT_FALSE(platform::append_line_system_codepage(path, utf8(u8"09:00:00,a.exe,😀")));
    // Opening a file for appending would create it, so the refusal has to come before that.
    EXPECT_FALSE(fs::exists(dir_ / "20260104-log.txt"));
}

TEST_F(CodepageLine, InvalidUtf8WritesNothing) {
    const auto path = path_of(u8"20260105-log.txt");
    // Each is malformed whatever the code page. E3 81 lacks its third byte, C0 AF would decode to
    // 2F, and ED A0 80 would decode to the surrogate D800.
    const std::string bad[] = {
        "09:00:00,a.exe,\xFF",
        "09:00:00,a.exe,\xE3\x81",          // cut-off sequence
        "09:00:00,a.exe,\xC0\xAF",          // over-long '/'
        "09:00:00,a.exe,\xED\xA0\x80",      // an encoded surrogate
    };
    for (const auto& line : bad)
        EXPECT_FALSE(platform::append_line_system_codepage(path, line)) << line.size();
    // All four lines went to the same path, so one check covers them.
    EXPECT_FALSE(fs::exists(dir_ / "20260105-log.txt"));
}

TEST_F(CodepageLine, JapaneseFileNameInJapaneseFolder) {
    fs::create_directories(dir_ / u8"ログ フォルダ");
    const auto path = path_of(u8"ログ フォルダ/20260106-ログ.txt");
    // The line is plain ASCII, so no code page check is needed: what is tested is the UTF-8 path,
    // whose Japanese names must reach the file system intact.
    ASSERT_TRUE(platform::append_line_system_codepage(path, "09:00:00,,"));
    EXPECT_EQ(test_support::slurp(dir_ / u8"ログ フォルダ" / u8"20260106-ログ.txt"), "09:00:00,,\r\n");
}
