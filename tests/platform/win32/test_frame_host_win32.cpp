// Store apps draw inside a frame window of ApplicationFrameHost.exe, and the app's own
// window is a child of that frame in another process. Here both are real processes:
// stand-ins built as ApplicationFrameHost.exe and vexmora_frame_app.exe.
#include "platform/platform.hpp"

#include "tests/support/process.hpp"
#include "tests/support/scratch.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

fs::path own_folder() {
    std::wstring buffer(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    buffer.resize(length);
    return fs::path(buffer).parent_path();
}

std::string utf8(const fs::path& path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The frame window titled `title` (our class), once it shows; with `foreign_child`, only
// once a window of another process sits inside it.
HWND wait_for_frame(const std::wstring& title, bool foreign_child) {
    for (int attempt = 0; attempt < 600; ++attempt) {
        if (const HWND frame = FindWindowW(L"ApplicationFrameWindow", title.c_str())) {
            DWORD frame_pid = 0;
            GetWindowThreadProcessId(frame, &frame_pid);
            bool found = !foreign_child;
            for (HWND child = GetWindow(frame, GW_CHILD); child && !found; child = GetWindow(child, GW_HWNDNEXT)) {
                DWORD pid = 0;
                GetWindowThreadProcessId(child, &pid);
                found = pid != frame_pid;
            }
            if (found) return frame;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

// The process that `parent` started from a file named `name`, from the process list: the
// test's own view of which process the app is.
DWORD child_named(DWORD parent, const std::wstring& name) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    for (BOOL ok = Process32FirstW(snapshot, &entry); ok && !found; ok = Process32NextW(snapshot, &entry))
        if (entry.th32ParentProcessID == parent && _wcsicmp(entry.szExeFile, name.c_str()) == 0)
            found = entry.th32ProcessID;
    CloseHandle(snapshot);
    return found;
}

struct FrameCase {
    const char* what;
    const wchar_t* host_file;  // the file name the frame's program runs under
    const char* mode;          // what the frame holds: "app", "own" or "none"
    bool app_is_the_owner;
};

}  // namespace

TEST(Win32FrameHost, AWindowOfTheFrameHostBelongsToTheAppInside) {
    const fs::path folder = own_folder();
    const fs::path host = folder / L"ApplicationFrameHost.exe";
    const fs::path app = folder / L"vexmora_frame_app.exe";
    ASSERT_TRUE(fs::exists(host)) << utf8(host);
    ASSERT_TRUE(fs::exists(app)) << utf8(app);
    const FrameCase cases[] = {
        {"the frame host with an app inside", L"ApplicationFrameHost.exe", "app", true},
        {"the frame host's name in other letters", L"APPLICATIONFRAMEHOST.EXE", "app", true},
        {"the frame host with a child window of its own", L"ApplicationFrameHost.exe", "own", false},
        {"the frame host alone", L"ApplicationFrameHost.exe", "none", false},
        {"another program with an app's window inside", L"vexmora_other_frame.exe", "app", false},
    };
    const fs::path scratch = test_support::make_scratch_dir("frame-host");
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path program = host;
        if (std::wstring(c.host_file) != L"ApplicationFrameHost.exe") {
            program = scratch / c.host_file;
            fs::copy_file(host, program, fs::copy_options::overwrite_existing);
        }
        const std::wstring title = L"\u96FB\u5353 " + std::to_wstring(++number);  // 電卓 N
        test_support::ChildProcess frame_program(
            {utf8(program), utf8(fs::path(title)), c.mode, utf8(app)});
        ASSERT_GT(frame_program.pid(), 0);
        const HWND frame = wait_for_frame(title, std::string(c.mode) == "app");
        ASSERT_NE(frame, nullptr) << "the frame did not show";
        DWORD frame_pid = 0;
        GetWindowThreadProcessId(frame, &frame_pid);
        ASSERT_EQ(frame_pid, static_cast<DWORD>(frame_program.pid()));

        const auto handle = reinterpret_cast<platform::WindowHandle>(frame);
        const std::uint32_t pid = platform::window_process_id(handle);
        if (c.app_is_the_owner) {
            const DWORD app_pid = child_named(frame_pid, L"vexmora_frame_app.exe");
            ASSERT_NE(app_pid, 0u) << "the app's process is not in the list";
            EXPECT_EQ(pid, app_pid);
            EXPECT_EQ(platform::process_executable_path(pid), utf8(app));
        } else {
            EXPECT_EQ(pid, frame_pid);
            EXPECT_EQ(platform::process_executable_path(pid), utf8(program));
        }
        // The title stays the frame's: the app's window has one of its own.
        EXPECT_EQ(platform::window_title(handle), utf8(fs::path(title)));
    }
    test_support::remove_scratch_dir(scratch);
}
