// What the table copies stays on the clipboard when the viewer ends. On Windows the toolkit
// takes back whatever it has not handed over when it shuts down (wxClipboard::Clear), so
// the copy must have been handed over at once. Read back with the system's own calls, as
// another program pastes it.
#include "tests/support/wx_test_env.hpp"
#include "viewer/table_window.hpp"

#include <wx/clipbrd.h>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>

#include <string>

namespace {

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
#endif
