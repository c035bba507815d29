// Processes and the user on Windows: the process list, a process's executable, the
// user's name.
#include "platform/platform.hpp"
#include "platform/win32/wide.hpp"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <psapi.h>
#include <tlhelp32.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace platform {

using win32::growing_buffer;
using win32::Handle;
using win32::wide_to_utf8;

std::string process_executable_path(std::uint32_t pid) {
    try {
        if (pid == 0) return {};
        // Limited query rights are granted even for a program running with more rights than
        // ours (an elevated window), where reading its memory is refused. Flags 0: the
        // Win32 form "C:\...", never the "\Device\..." one.
        if (Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid)); process.valid()) {
            // A process that has ended stays openable while anyone holds a handle to it;
            // it runs no program any more.
            DWORD exit_code = 0;
            if (!GetExitCodeProcess(process.get(), &exit_code) || exit_code != STILL_ACTIVE) return {};
            std::wstring path = growing_buffer([&](wchar_t* buffer, DWORD size) -> DWORD {
                DWORD length = size;
                if (QueryFullProcessImageNameW(process.get(), 0, buffer, &length)) return length;
                // Too small a buffer: reported as full, so growing_buffer doubles it.
                return GetLastError() == ERROR_INSUFFICIENT_BUFFER ? size : 0;
            });
            if (!path.empty()) return wide_to_utf8(path);
        }
        Handle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid));
        if (!process.valid()) return {};
        return wide_to_utf8(growing_buffer([&](wchar_t* buffer, DWORD size) {
            return GetModuleFileNameExW(process.get(), nullptr, buffer, size);
        }));
    } catch (...) {
        return {};
    }
}

namespace {

std::optional<std::uint32_t> session_of(DWORD pid) {
    DWORD session = 0;
    if (!ProcessIdToSessionId(pid, &session)) return std::nullopt;
    return session;
}

}  // namespace

std::vector<std::string> running_process_names() {
    std::vector<SessionProcess> processes;
    try {
        Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
        if (!snapshot.valid()) return {};
        PROCESSENTRY32W entry{};
        entry.dwSize = sizeof entry;
        for (BOOL ok = Process32FirstW(snapshot.get(), &entry); ok;
             ok = Process32NextW(snapshot.get(), &entry)) {
            std::string name = wide_to_utf8(entry.szExeFile);
            if (!name.empty()) processes.push_back({std::move(name), session_of(entry.th32ProcessID)});
        }
    } catch (...) {
        // What was found before the failure still answers "is it running?" for those.
    }
    try {
        return names_in_session(processes, session_of(GetCurrentProcessId()));
    } catch (...) {
        return {};
    }
}

std::string executable_path() {
    try {
        return wide_to_utf8(growing_buffer([](wchar_t* buffer, DWORD size) {
            return GetModuleFileNameW(nullptr, buffer, size);
        }));
    } catch (...) {
        return {};
    }
}

}  // namespace platform
