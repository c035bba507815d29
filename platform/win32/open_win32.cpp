// Opening folders and addresses on Windows: explorer.exe for a folder, the shell for an
// address, a program of ours from its folder, and the command-line quoting a started
// process needs.
#include "platform/platform.hpp"
#include "platform/win32/command_line.hpp"
#include "platform/win32/wide.hpp"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <string_view>

namespace platform {

using win32::utf8_to_wide;

std::wstring win32_quote_argument(std::wstring_view argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring_view::npos)
        return std::wstring(argument);
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count as escapes only in front of a quote.
        if (c == L'"') {
            out.append(backslashes * 2 + 1, L'\\');
        } else {
            out.append(backslashes, L'\\');
        }
        out += c;
        backslashes = 0;
    }
    out.append(backslashes * 2, L'\\');
    out += L'"';
    return out;
}

namespace {

// Starts `application` with `command_line` in `folder` (ours when null) and lets it run on
// without us: the handles are closed at once.
bool start_detached(const std::wstring& application, std::wstring& command_line, const wchar_t* folder) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, &startup,
                        &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace

bool open_folder(const std::string& folder) {
    try {
        std::wstring wfolder;
        if (folder.empty() || !utf8_to_wide(folder, wfolder) || wfolder.find(L'\0') != std::wstring::npos)
            return false;
        // The full path: explorer.exe takes an argument beginning with '/' as one of its
        // switches, and a relative one against its own working folder.
        const DWORD need = GetFullPathNameW(wfolder.c_str(), 0, nullptr, nullptr);
        if (need == 0) return false;
        std::wstring full(need, L'\0');
        const DWORD got = GetFullPathNameW(wfolder.c_str(), need, full.data(), nullptr);
        if (got == 0 || got >= need) return false;
        full.resize(got);
        // explorer.exe reads a quoted trailing backslash literally; a root keeps its own.
        while (full.size() > 3 && full.back() == L'\\') full.pop_back();

        // explorer.exe from the Windows folder by its full path, so no search order (and
        // no program of the same name in our working folder) decides what runs.
        wchar_t windows_folder[MAX_PATH + 1] = {};
        const UINT length = GetWindowsDirectoryW(windows_folder, MAX_PATH + 1);
        if (length == 0 || length > MAX_PATH) return false;
        const std::wstring application = std::wstring(windows_folder, length) + L"\\explorer.exe";
        std::wstring command_line = win32_quote_argument(application) + L' ' + win32_quote_argument(full);

        return start_detached(application, command_line, nullptr);
    } catch (...) {
        return false;
    }
}

bool start_program(const std::string& program, const std::string& working_directory) {
    try {
        std::wstring wprogram, wfolder;
        if (program.empty() || working_directory.empty() || !utf8_to_wide(program, wprogram) ||
            !utf8_to_wide(working_directory, wfolder) || wprogram.find(L'\0') != std::wstring::npos ||
            wfolder.find(L'\0') != std::wstring::npos)
            return false;
        // The file named and nothing else: with the application given, no search order
        // decides what runs; the command line is only the quoted path, so a folder with
        // spaces stays one argument.
        std::wstring command_line = win32_quote_argument(wprogram);
        return start_detached(wprogram, command_line, wfolder.c_str());
    } catch (...) {
        return false;
    }
}

bool open_url(const std::string& url) {
    try {
        std::wstring wurl;
        if (!url_has_scheme(url) || !utf8_to_wide(url, wurl)) return false;
        // The shell hands the address to the default browser itself; no command line is
        // ever built from it. Values above 32 mean success.
        const auto result = reinterpret_cast<INT_PTR>(
            ShellExecuteW(nullptr, L"open", wurl.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
        return result > 32;
    } catch (...) {
        return false;
    }
}

}  // namespace platform
