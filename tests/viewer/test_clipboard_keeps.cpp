// What the table copies stays on the clipboard when the viewer ends. On Windows the toolkit
// takes back whatever it has not handed over when it shuts down (wxClipboard::Clear), so
// the copy must have been handed over at once. Read back with the system's own calls, as
// another program pastes it.
#include "tests/support/process.hpp"
#include "tests/support/wx_test_env.hpp"
#include "viewer/table_window.hpp"

#include <wx/clipbrd.h>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <chrono>
#include <string>

namespace {

const std::string TABLE_ROW = "2024/01/09\t09:00:10\tcode.exe\r\n";

std::string own_program() {
    wchar_t path[MAX_PATH * 4] = {};
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    std::string out(static_cast<std::size_t>(n) * 4, '\0');
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, path, static_cast<int>(n), out.data(),
                                          static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(bytes > 0 ? static_cast<std::size_t>(bytes) : 0);
    return out;
}

bool empty_clipboard() {
    if (!OpenClipboard(nullptr)) return false;
    const bool emptied = EmptyClipboard();
    CloseClipboard();
    return emptied;
}

std::wstring clipboard_text() {
    if (!OpenClipboard(nullptr)) return L"(the clipboard could not be opened)";
    std::wstring text = L"(no text)";
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

}  // namespace

TEST(ClipboardKeeps, ATableCopyOutlivesTheToolkitsClipboard) {
    REQUIRE_TOOLKIT();
    ASSERT_TRUE(copy_to_clipboard("2024/01/09\t09:00:10\tcode.exe\r\n"));
    // What the toolkit does to its clipboard as the program ends.
    wxTheClipboard->Clear();
    EXPECT_EQ(clipboard_text(), L"2024/01/09\t09:00:10\tcode.exe\r\n");
}

// The program run by the test below: one table copy, then the program ends through the
// toolkit's own shut-down, as the viewer does when the user closes it.
TEST(ClipboardKeepsProgram, DISABLED_CopyFromTheTableThenEnd) {
    REQUIRE_TOOLKIT();
    ASSERT_TRUE(copy_to_clipboard(TABLE_ROW));
}

// Copy in one program, end it, paste in another: this test program reads what the ended
// one left.
TEST(ClipboardKeeps, ATableCopyStaysAfterTheCopyingProgramEnds) {
    REQUIRE_TOOLKIT();
    ASSERT_TRUE(empty_clipboard());
    const pid_t copier = test_support::spawn({own_program(), "--gtest_also_run_disabled_tests",
                                              "--gtest_filter=ClipboardKeepsProgram.DISABLED_CopyFromTheTableThenEnd"});
    ASSERT_GT(copier, 0);
    const auto code = test_support::wait_exit(copier, std::chrono::seconds(120));
    if (!code) test_support::kill_group(copier);
    ASSERT_EQ(code, 0) << "the copying program did not end well";
    EXPECT_EQ(clipboard_text(), L"2024/01/09\t09:00:10\tcode.exe\r\n");
}
#endif
