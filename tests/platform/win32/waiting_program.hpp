// A second, different program running beside a test: Windows' own cmd.exe, which says
// "ready" once it runs and then waits for a line on its input that never comes.
#pragma once

#include <windows.h>

#include <sddl.h>

#include <string>

namespace test_support {

// A program of Windows' system folder, by its full path.
inline std::wstring system_program(const wchar_t* name) {
    std::wstring folder(MAX_PATH, L'\0');
    folder.resize(GetSystemDirectoryW(folder.data(), MAX_PATH));
    return folder + L"\\" + name;
}

// The waiting cmd.exe, started with the security descriptor `sddl` (none: the default) on
// its process object; ended with the object.
class WaitingProgram {
public:
    explicit WaitingProgram(const wchar_t* sddl = nullptr) {
        SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
        if (sddl && !ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1,
                                                                          &descriptor_, nullptr)) {
            return;
        }
        attributes.lpSecurityDescriptor = descriptor_;
        std::wstring command = L"\"" + system_program(L"cmd.exe") + L"\" /c echo ready& set /p line=";
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE out_read = nullptr, out_write = nullptr;
        const bool piped = CreatePipe(&in_read_, &in_write_, &inherit, 0) &&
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
            started_ = piped;
            CloseHandle(process.hThread);
            process_ = process.hProcess;
            CloseHandle(out_write);
            char said[16] = {};
            DWORD got = 0;
            ReadFile(out_read, said, sizeof said - 1, &got, nullptr);
            said_ = said;
            if (said_.rfind("ready", 0) == 0) pid_ = process.dwProcessId;
        } else {
            CloseHandle(out_write);
        }
        CloseHandle(out_read);
    }
    ~WaitingProgram() {
        if (in_write_) CloseHandle(in_write_);  // ends its wait
        if (process_) {
            if (WaitForSingleObject(process_, 10000) != WAIT_OBJECT_0) TerminateProcess(process_, 1);
            CloseHandle(process_);
        }
        if (in_read_) CloseHandle(in_read_);
        if (descriptor_) LocalFree(descriptor_);
    }
    WaitingProgram(const WaitingProgram&) = delete;
    WaitingProgram& operator=(const WaitingProgram&) = delete;

    // Whether its pipes were made and its process created.
    bool started() const { return started_; }
    // Its process id once it has said it runs; 0 when it never did.
    DWORD pid() const { return pid_; }
    // What it first wrote on its output; empty when it did not start.
    const std::string& said() const { return said_; }

private:
    PSECURITY_DESCRIPTOR descriptor_ = nullptr;
    HANDLE in_read_ = nullptr, in_write_ = nullptr, process_ = nullptr;
    DWORD pid_ = 0;
    bool started_ = false;
    std::string said_;
};

}  // namespace test_support
