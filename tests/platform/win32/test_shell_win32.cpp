// What the Windows platform layer asks of the shell: the DPI awareness the windows are
// laid out for, and explorer.exe on a folder.
#include "platform/platform.hpp"

#include "tests/platform/win32/windows_argv.hpp"
#include "tests/support/scratch.hpp"

#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string utf8(const fs::path& p) {
    const auto s = p.u8string();
    return {s.begin(), s.end()};
}

// Looked up at run time, as the product looks up its setter: shcore.dll came with 8.1.
using GetAwareness = HRESULT(WINAPI*)(HANDLE, int*);
constexpr int PROCESS_DPI_UNAWARE = 0;
constexpr int PROCESS_SYSTEM_DPI_AWARE = 1;

std::set<DWORD> explorer_processes() {
    std::set<DWORD> ids;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return ids;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL ok = Process32FirstW(snapshot, &entry); ok; ok = Process32NextW(snapshot, &entry))
        if (_wcsicmp(entry.szExeFile, L"explorer.exe") == 0) ids.insert(entry.th32ProcessID);
    CloseHandle(snapshot);
    return ids;
}

// The command line another process was started with, read from its process parameters.
std::wstring command_line_of(HANDLE process) {
    using Query = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION basic{};
    if (!query || query(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0) return {};
    PEB peb{};
    RTL_USER_PROCESS_PARAMETERS parameters{};
    if (!ReadProcessMemory(process, basic.PebBaseAddress, &peb, sizeof peb, nullptr) ||
        !ReadProcessMemory(process, peb.ProcessParameters, &parameters, sizeof parameters, nullptr))
        return {};
    std::wstring line(parameters.CommandLine.Length / sizeof(wchar_t), L'\0');
    if (!ReadProcessMemory(process, parameters.CommandLine.Buffer, line.data(), parameters.CommandLine.Length,
                           nullptr))
        return {};
    return line;
}

// The visible top-level windows of one process.
std::vector<HWND> windows_of(DWORD pid) {
    struct Search {
        DWORD pid;
        std::vector<HWND> found;
    } search{pid, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s.pid && IsWindowVisible(window)) s.found.push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// An explorer.exe that open_folder started: its command line and its window. Closed and
// ended with the object, so a failed check leaves no browser behind.
class StartedExplorer {
public:
    // Waits (up to `limit`) for an explorer.exe that is not in `before` to show a window.
    StartedExplorer(const std::set<DWORD>& before, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            for (const DWORD pid : explorer_processes()) {
                if (before.count(pid) || process_) continue;
                process_ = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_TERMINATE | SYNCHRONIZE,
                                       FALSE, pid);
                if (process_) pid_ = pid;
            }
            if (process_) {
                if (command_line.empty()) command_line = command_line_of(process_);
                const auto shown = windows_of(pid_);
                if (!shown.empty()) {
                    window = shown.front();
                    return;
                }
            }
            std::this_thread::sleep_for(100ms);
        }
    }
    ~StartedExplorer() {
        if (window) PostMessageW(window, WM_CLOSE, 0, 0);
        if (process_) {
            if (WaitForSingleObject(process_, 10000) != WAIT_OBJECT_0) TerminateProcess(process_, 1);
            WaitForSingleObject(process_, 10000);
            CloseHandle(process_);
        }
    }
    StartedExplorer(const StartedExplorer&) = delete;
    StartedExplorer& operator=(const StartedExplorer&) = delete;

    bool started() const { return process_ != nullptr; }

    std::wstring command_line;
    HWND window = nullptr;

private:
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
};

}  // namespace

TEST(Win32Dpi, DeclaringMakesTheProcessSystemAware) {
    const HMODULE shcore = LoadLibraryW(L"shcore.dll");
    if (!shcore) GTEST_SKIP() << "no shcore.dll: Windows before 8.1 has no per-process awareness";
    const auto get = reinterpret_cast<GetAwareness>(
        reinterpret_cast<void*>(GetProcAddress(shcore, "GetProcessDpiAwareness")));
    ASSERT_NE(get, nullptr);
    int before = -1;
    ASSERT_EQ(get(nullptr, &before), S_OK);
    // The test program declares nothing in a manifest, so Windows starts it unaware. Wine
    // starts every process per-monitor aware and refuses any later change, which leaves
    // nothing to observe there.
    if (before != PROCESS_DPI_UNAWARE)
        GTEST_SKIP() << "the process started DPI aware already (" << before << "), as under Wine";
    platform::declare_dpi_aware();
    int after = -1;
    ASSERT_EQ(get(nullptr, &after), S_OK);
    EXPECT_EQ(after, PROCESS_SYSTEM_DPI_AWARE);
    FreeLibrary(shcore);
}

class Win32OpenFolder : public test_support::ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        old_cwd_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(old_cwd_);
        ScratchDir::TearDown();
    }
    fs::path old_cwd_;
};

TEST_F(Win32OpenFolder, ExplorerStartsWithTheFullFolderAsItsOneArgument) {
    struct Case {
        const char* what;
        std::string folder;  // as handed to open_folder
        fs::path expected;   // what explorer.exe receives
    };
    const Case cases[] = {
        {"spaces and Japanese", utf8(dir_ / u8"アプリ フォルダ"), dir_ / u8"アプリ フォルダ"},
        {"relative with a leading dash", "-rf x", dir_ / "-rf x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(c.expected);
        const auto before = explorer_processes();
        ASSERT_TRUE(platform::open_folder(c.folder));
        StartedExplorer explorer(before, 60s);
        ASSERT_TRUE(explorer.started()) << "no new explorer.exe";
        const auto argv = test_support::split_by_windows(explorer.command_line);
        ASSERT_EQ(argv.size(), 2u) << "command line: " << utf8(fs::path(explorer.command_line));
        EXPECT_EQ(fs::path(argv[0]).filename(), "explorer.exe");
        EXPECT_TRUE(fs::equivalent(fs::path(argv[1]), c.expected)) << utf8(fs::path(argv[1]));
        EXPECT_EQ(fs::path(argv[1]), c.expected.lexically_normal());
        EXPECT_NE(explorer.window, nullptr) << "explorer.exe showed no window";
    }
}
