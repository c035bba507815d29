// A process's executable path on Windows: asked with the limited query rights, which are
// granted where reading the process's memory is not, and in the same form as before.
#include "platform/platform.hpp"

#include "tests/support/process.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <psapi.h>
#include <sddl.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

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

std::wstring system_program(const wchar_t* name) {
    std::wstring folder(MAX_PATH, L'\0');
    folder.resize(GetSystemDirectoryW(folder.data(), MAX_PATH));
    return folder + L"\\" + name;
}

// A program that waits for input that never comes, started with `security` on its process
// object; ended with the object.
class Waiting {
public:
    explicit Waiting(const wchar_t* sddl) {
        SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
        if (sddl && !ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1,
                                                                          &descriptor_, nullptr)) {
            return;
        }
        attributes.lpSecurityDescriptor = descriptor_;
        // It says "ready" once it runs, then waits for a line on its input.
        std::wstring command = L"\"" + system_program(L"cmd.exe") + L"\" /c echo ready& set /p line=";
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE out_read = nullptr, out_write = nullptr;
        CreatePipe(&in_read_, &in_write_, &inherit, 0);
        CreatePipe(&out_read, &out_write, &inherit, 0);
        SetHandleInformation(in_write_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in_read_;
        startup.hStdOutput = out_write;
        startup.hStdError = out_write;
        PROCESS_INFORMATION process{};
        if (CreateProcessW(nullptr, command.data(), sddl ? &attributes : nullptr, nullptr, TRUE,
                           CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process)) {
            CloseHandle(process.hThread);
            process_ = process.hProcess;
            CloseHandle(out_write);
            char said[16] = {};
            DWORD got = 0;
            ReadFile(out_read, said, sizeof said - 1, &got, nullptr);
            if (std::string(said).rfind("ready", 0) == 0) pid_ = process.dwProcessId;
        } else {
            CloseHandle(out_write);
        }
        CloseHandle(out_read);
    }
    ~Waiting() {
        if (in_write_) CloseHandle(in_write_);  // ends its wait
        if (process_) {
            if (WaitForSingleObject(process_, 10000) != WAIT_OBJECT_0) TerminateProcess(process_, 1);
            CloseHandle(process_);
        }
        if (in_read_) CloseHandle(in_read_);
        if (descriptor_) LocalFree(descriptor_);
    }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

    DWORD pid() const { return pid_; }

private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    HANDLE in_read_ = nullptr, in_write_ = nullptr, process_ = nullptr;
    DWORD pid_ = 0;
};

}  // namespace

// The day files already hold paths in the form the module-name query gave; a program the
// old query could open is recorded under exactly the same bytes.
TEST(Win32ProcessPath, OrdinaryProgramsKeepTheFormTheOldQueryGave) {
    Waiting cmd(nullptr);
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
    Waiting guarded(L"D:(A;;0x101001;;;WD)");
    ASSERT_NE(guarded.pid(), 0u);
    if (!path_by_module_name(guarded.pid()).empty())
        GTEST_SKIP() << "this system opens the process for memory reads all the same";
    EXPECT_EQ(platform::process_executable_path(guarded.pid()), utf8(system_program(L"cmd.exe")));
}
