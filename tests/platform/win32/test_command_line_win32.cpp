// One argument through a Windows command line: what the quoting writes, Windows' own
// splitter must read back unchanged and alone.
#include "platform/win32/command_line.hpp"
#include "tests/platform/win32/windows_argv.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace {

TEST(QuoteArgument, WindowsReadsBackExactlyOneUnchangedArgument) {
    const std::wstring cases[] = {
        L"C:\\Apps",
        L"C:\\Program Files\\Vexmora Apps",
        L"C:\\",
        L"",
        L"\\\\server\\share name\\folder",
        L"tab\there",
        L"line\nbreak",
        L"a\"b",
        L"quote at end\"",
        L"ends with backslash\\",
        L"ends with two\\\\",
        L"back\\\\\"slash before quote",
        L"C:\\Users\\太郎\\新しい フォルダー",
        L"-starts with a dash",
        L"/e,C:\\",
    };
    for (const auto& argument : cases) {
        const std::wstring quoted = platform::win32_quote_argument(argument);
        const auto argv = test_support::split_by_windows(L"explorer.exe " + quoted);
        ASSERT_EQ(argv.size(), 2u) << "quoted as " << ::testing::PrintToString(quoted);
        EXPECT_EQ(argv[1], argument);
    }
}

TEST(QuoteArgument, LeavesAnArgumentWithoutBlanksOrQuotesAsItIs) {
    // explorer.exe sees the usual form for an ordinary folder.
    for (const std::wstring plain : {L"C:\\Apps", L"C:\\", L"D:\\日本語\\x"})
        EXPECT_EQ(platform::win32_quote_argument(plain), plain);
    EXPECT_EQ(platform::win32_quote_argument(L"C:\\a b"), L"\"C:\\a b\"");
}

}  // namespace
