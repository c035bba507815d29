// Window and process queries of the Windows platform layer, against a window and a
// process this test owns.
#include "platform/platform.hpp"

#include "tests/platform/win32/waiting_program.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path from_utf8(const std::string& s) { return fs::path(std::u8string(s.begin(), s.end())); }

// A plain top-level window with the given title, destroyed with the object.
class OwnWindow {
public:
    explicit OwnWindow(const wchar_t* title) {
        // STATIC is a class Windows registers itself, so no window class or procedure is needed
        // here. Without WS_VISIBLE the window does not appear on the screen.
        hwnd_ = CreateWindowExW(0, L"STATIC", title, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~OwnWindow() {
        if (hwnd_) DestroyWindow(hwnd_);
    }
    HWND get() const { return hwnd_; }

private:
    HWND hwnd_ = nullptr;
};

}  // namespace

// The same title twice, as the UTF-16 given to Windows and the UTF-8 expected back. U+1F600 is a
// surrogate pair in the first and four bytes in the second, so converting unit by unit would fail.
struct TitleCase {
    const wchar_t* title;
    const char8_t* utf8;
    const char* what;
};

TEST(Win32Windows, TitleAndOwnerOfOurOwnWindow) {
    const TitleCase cases[] = {
        {L"Notes", u8"Notes", "ASCII"},
        {L"\u7121\u984C - \u30E1\u30E2\u5E33", u8"無題 - メモ帳", "Japanese"},
        {L"caf\u00E9 \U0001F600", u8"café 😀", "outside CP932, astral plane"},
        {L"", u8"", "no title"},
    };
    for (const auto& c : cases) {
        OwnWindow window(c.title);
        if (!window.get()) GTEST_SKIP() << "no window could be made (no display for Wine?)";
        const auto handle = reinterpret_cast<platform::WindowHandle>(window.get());
        const std::u8string expected(c.utf8);
        EXPECT_EQ(platform::window_title(handle), std::string(expected.begin(), expected.end()))
            << c.what;
        EXPECT_EQ(platform::window_process_id(handle), GetCurrentProcessId()) << c.what;
    }
}

TEST(Win32Windows, DestroyedWindowGivesNothing) {
    HWND gone = nullptr;
    {
        OwnWindow window(L"short-lived");
        if (!window.get()) GTEST_SKIP() << "no window could be made (no display for Wine?)";
        // Only the handle's value outlives the inner scope; the window itself is destroyed at the
        // closing brace.
        gone = window.get();
    }
    const auto handle = reinterpret_cast<platform::WindowHandle>(gone);
    EXPECT_EQ(platform::window_title(handle), "");
    EXPECT_EQ(platform::window_process_id(handle), 0u);
}

TEST(Win32Processes, OwnProcessPathIsOurExecutable) {
    const std::string self = platform::executable_path();
    ASSERT_FALSE(self.empty());
    // Two separate queries must agree on one file; comparing as paths leaves differences in
    // separators out of it.
    EXPECT_EQ(from_utf8(platform::process_executable_path(GetCurrentProcessId())), from_utf8(self));
    EXPECT_EQ(from_utf8(self).extension(), ".exe");
}

TEST(Win32Processes, ProcessThatIsGoneGivesEmptyPath) {
    // Start a process, let it end, and ask about its id afterwards.
    wchar_t command[] = L"cmd.exe /c exit 0";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                               nullptr, nullptr, &si, &pi));
    // Without this wait the process might still be running when its path is asked for.
    WaitForSingleObject(pi.hProcess, INFINITE);
    const DWORD pid = pi.dwProcessId;
    // An open handle keeps an ended process's object and id in existence, so both are closed
    // before the query.
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_EQ(platform::process_executable_path(pid), "");
}

TEST(Win32Processes, ChildProcessIsListedWithItsPath) {
    // A second, different program running beside us: both queries must find it.
    const test_support::WaitingProgram cmd;
    ASSERT_TRUE(cmd.started());
    // Only five characters are compared because echo adds a line end. Having this output also
    // means that pid() is set and not 0.
    ASSERT_EQ(cmd.said().substr(0, 5), "ready");

    const auto path = from_utf8(platform::process_executable_path(cmd.pid()));
    const auto names = platform::running_process_names();
    EXPECT_TRUE(path.is_absolute()) << path.string();
    EXPECT_EQ(path.filename().string(), "cmd.exe");
    // The list holds bare file names, not full paths, so the name is searched for as it stands.
    EXPECT_NE(std::find(names.begin(), names.end(), "cmd.exe"), names.end());
}
