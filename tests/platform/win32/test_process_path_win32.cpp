// A process's executable path on Windows: asked with the limited query rights, which are
// granted where reading the process's memory is not, and in the same form as before.
#include "platform/platform.hpp"

#include "tests/platform/win32/waiting_program.hpp"
#include "tests/support/process.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <psapi.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using test_support::system_program;
using test_support::WaitingProgram;

namespace {

std::string utf8(const std::wstring& text) {
    const auto bytes = fs::path(text).u8string();
    return std::string(bytes.begin(), bytes.end());
}

// What the path query gave before limited rights were used: memory-reading rights and the
// main module's file name. Empty when those rights are refused.
std::string path_by_module_name(DWORD pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!process) return {};
    std::wstring buffer(32768, L'\0');
    const DWORD length = GetModuleFileNameExW(process, nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    CloseHandle(process);
    buffer.resize(length);
    return utf8(buffer);
}

}  // namespace

// The day files already hold paths in the form the module-name query gave; a program the
// old query could open is recorded under exactly the same bytes.
TEST(Win32ProcessPath, OrdinaryProgramsKeepTheFormTheOldQueryGave) {
    WaitingProgram cmd;
    ASSERT_NE(cmd.pid(), 0u);
    const DWORD pids[] = {GetCurrentProcessId(), cmd.pid()};
    for (const DWORD pid : pids) {
        const std::string before = path_by_module_name(pid);
        ASSERT_FALSE(before.empty()) << "pid " << pid;
        EXPECT_EQ(platform::process_executable_path(pid), before) << "pid " << pid;
    }
    EXPECT_EQ(platform::process_executable_path(cmd.pid()), utf8(system_program(L"cmd.exe")));
}

// A program running with more rights than ours refuses memory reads but grants limited
// queries. A process whose security allows only the latter stands in for it.
TEST(Win32ProcessPath, ProgramThatRefusesMemoryReadsStillHasItsPath) {
    // Everyone: limited query, synchronize, terminate; nothing else.
    WaitingProgram guarded(L"D:(A;;0x101001;;;WD)");
    ASSERT_NE(guarded.pid(), 0u);
    if (!path_by_module_name(guarded.pid()).empty())
        GTEST_SKIP() << "this system opens the process for memory reads all the same";
    EXPECT_EQ(platform::process_executable_path(guarded.pid()), utf8(system_program(L"cmd.exe")));
}
