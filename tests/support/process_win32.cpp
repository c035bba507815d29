// Starting helper programs from tests on Windows: CreateProcessW with a command line quoted
// the way the C runtime splits it again; a job object stands in for the process group.
#include "tests/support/process.hpp"

#include "platform/win32/command_line.hpp"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

namespace test_support {
namespace {

std::wstring wide(const std::string& s) {
    // MultiByteToWideChar fails on a length of 0, so empty text is answered first. The first call
    // below asks for the size, the second fills the buffer.
    if (s.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
    return out;
}

// What a pid stands for until it is waited for or killed.
struct Started {
    // Both handles stay open until forget closes them; `job` is null when the program could not be
    // put into one. While `process` is open, Windows does not give the pid to another program.
    HANDLE process;
    HANDLE job;
};

std::mutex started_mutex;
// Callers hold just a pid, but waiting and killing need handles: start adds the entry and forget
// removes it, both under started_mutex.
std::map<pid_t, Started> started;

std::optional<Started> lookup(pid_t pid) {
    std::lock_guard lock(started_mutex);
    const auto it = started.find(pid);
    if (it == started.end()) return std::nullopt;
    return it->second;
}

void forget(pid_t pid) {
    std::lock_guard lock(started_mutex);
    const auto it = started.find(pid);
    if (it == started.end()) return;
    // The job has no kill-on-close limit, so closing its handle does not end programs still in it.
    CloseHandle(it->second.process);
    if (it->second.job) CloseHandle(it->second.job);
    started.erase(it);
}

// Our environment with `extra` laid over it, as the block CreateProcessW takes.
std::wstring environment_with(const std::vector<std::string>& extra) {
    std::vector<std::wstring> entries;
    for (const auto& x : extra) entries.push_back(wide(x));
    wchar_t* block = GetEnvironmentStringsW();
    for (const wchar_t* e = block; e && *e; e += wcslen(e) + 1) {
        const std::wstring entry = e;
        // Entries for a drive's current folder begin with '=', as in =C:=C:\dir, so the search
        // starts at 1 and the name is =C:=. Names are compared without case, as Windows treats
        // them.
        const auto name = entry.substr(0, entry.find(L'=', 1) + 1);
        bool overridden = false;
        for (const auto& x : entries) overridden |= _wcsnicmp(x.c_str(), name.c_str(), name.size()) == 0;
        if (!overridden) entries.push_back(entry);
    }
    if (block) FreeEnvironmentStringsW(block);
    std::wstring out;
    for (const auto& entry : entries) out += entry + L'\0';
    // A=1 and B=2 give A=1, NUL, B=2, NUL, and this last NUL ends the block.
    out += L'\0';
    return out;
}

HANDLE null_device() {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    return CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       OPEN_EXISTING, 0, nullptr);
}

// Starts the program suspended, puts it into a job of its own and lets it run, so that
// whatever it starts in turn ends with it. `out` and `err` (inheritable, or null for
// NUL) become its standard output and error.
pid_t start(const std::vector<std::string>& argv, const std::string& cwd, HANDLE out, HANDLE err,
            const std::vector<std::string>& extra_env) {
    if (argv.empty()) return -1;
    std::wstring command_line;
    for (const auto& a : argv) {
        if (!command_line.empty()) command_line += L' ';
        command_line += platform::win32_quote_argument(wide(a));
    }
    std::wstring environment = environment_with(extra_env);
    const std::wstring directory = wide(cwd);

    const HANDLE null = null_device();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = null;
    startup.hStdOutput = out ? out : null;
    startup.hStdError = err ? err : null;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets a buffer of our own. With no
    // program name given, it takes the program from the first argument and searches for it.
    const BOOL created = CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE,
                                        CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW,
                                        environment.data(), directory.empty() ? nullptr : directory.c_str(),
                                        &startup, &process);
    if (null != INVALID_HANDLE_VALUE) CloseHandle(null);
    if (!created) return -1;
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    // Without a job the program still runs, but kill_group then ends it alone and not what it
    // started.
    if (job && !AssignProcessToJobObject(job, process.hProcess)) {
        CloseHandle(job);
        job = nullptr;
    }
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    const auto pid = static_cast<pid_t>(process.dwProcessId);
    std::lock_guard lock(started_mutex);
    // The table takes over the process handle, which stays open until wait_exit sees the end or
    // kill_group is called.
    started[pid] = Started{process.hProcess, job};
    return pid;
}

}  // namespace

std::string find_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "";
    std::size_t begin = 0;
    while (begin <= dirs.size()) {
        std::size_t end = dirs.find(';', begin);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(begin, end - begin);
        begin = end + 1;
        if (dir.empty()) continue;
        // The bare name is tried first, then the one with .exe, so cmake finds cmake.exe. With the
        // error code, a folder that cannot be read counts as a miss instead of throwing.
        for (const char* suffix : {"", ".exe"}) {
            const auto candidate = std::filesystem::path(dir) / (name + suffix);
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
        }
    }
    return {};
}

pid_t spawn(const std::vector<std::string>& argv, const std::string& cwd,
            const std::vector<std::string>& extra_env, const std::string& err_file) {
    HANDLE err = nullptr;
    if (!err_file.empty()) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        // Going through u8string makes the path read the name as UTF-8 rather than in the ANSI
        // code page.
        err = CreateFileW(std::filesystem::path(std::u8string(err_file.begin(), err_file.end())).c_str(),
                          GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (err == INVALID_HANDLE_VALUE) return -1;
    }
    const pid_t pid = start(argv, cwd, nullptr, err, extra_env);
    if (err) CloseHandle(err);
    return pid;
}

std::optional<int> wait_exit(pid_t pid, std::chrono::milliseconds timeout) {
    const auto child = lookup(pid);
    if (pid <= 0 || !child) return -1;
    // A timeout leaves the entry in place, so the caller can wait again or kill. After the end is
    // seen, forget makes the pid unknown and a further wait gives -1.
    if (WaitForSingleObject(child->process, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    const bool known = GetExitCodeProcess(child->process, &code);
    forget(pid);
    return known ? static_cast<int>(code) : -1;
}

void kill_group(pid_t pid) {
    const auto child = lookup(pid);
    if (pid <= 0 || !child) return;
    // The job ends what the program started as well; TerminateProcess covers a start without a
    // job. The end may still be under way when these return, so the wait comes before the handles
    // are closed.
    if (child->job) TerminateJobObject(child->job, 137);
    TerminateProcess(child->process, 137);
    WaitForSingleObject(child->process, INFINITE);
    forget(pid);
}

std::string run_capture(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read_end = nullptr, write_end = nullptr;
    if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return {};
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    const pid_t pid = start(argv, {}, write_end, nullptr, {});
    // Our write end must go, or the pipe would not report as closed when the program ends.
    CloseHandle(write_end);
    if (pid < 0) {
        CloseHandle(read_end);
        return {};
    }
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        DWORD available = 0;
        // ReadFile would block on an empty pipe and miss the deadline, so the loop peeks first and
        // reads at most what is there: 5000 waiting bytes come as 4096 and then 904.
        if (!PeekNamedPipe(read_end, nullptr, 0, nullptr, &available, nullptr)) break;  // closed: it ended
        if (available > 0) {
            char buffer[4096];
            DWORD got = 0;
            if (!ReadFile(read_end, buffer, std::min<DWORD>(available, sizeof buffer), &got, nullptr)) break;
            out.append(buffer, got);
            continue;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    CloseHandle(read_end);
    // The pipe can close before the program has ended, so it gets 100 ms before the kill.
    if (!wait_exit(pid, std::chrono::milliseconds(100))) kill_group(pid);
    return out;
}

}  // namespace test_support
