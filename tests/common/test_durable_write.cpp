// A store write survives a power cut: the new file reaches the disk before the rename, and
// the rename itself reaches the disk. A power cut cannot be made here, so the tests watch
// the calls and their order: on Linux a real write under strace, on Windows the program's
// own import table pointed at recorders of the kernel32 calls.
#include "common/dat_func.hpp"

#include "tests/support/file_tests.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>

#include <cstring>
#else
#include "tests/support/process.hpp"

#include <chrono>
#include <cstdlib>
#include <regex>
#include <sstream>
#endif

class DurableWrite : public test_support::ScratchDir {};

#ifndef _WIN32

namespace {

struct Syscall {
    std::string name;  // openat, fsync, rename
    std::string path, to;
    std::string flags;
    int fd = -1;  // openat's result, fsync's argument
};

std::vector<Syscall> parse_trace(const std::string& text) {
    static const std::regex openat(R"re(openat\(AT_FDCWD, "([^"]*)", ([A-Z_|]+)[^)]*\) += (\d+))re");
    static const std::regex fsync(R"re(f(?:data)?sync\((\d+)\) += 0)re");
    static const std::regex rename(R"re(rename(?:at2?)?\((?:AT_FDCWD, )?"([^"]*)", (?:AT_FDCWD, )?"([^"]*)"[^)]*\) += 0)re");
    std::vector<Syscall> calls;
    std::istringstream lines(text);
    std::string line;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_search(line, m, openat)) calls.push_back({"openat", m[1], "", m[2], std::stoi(m[3])});
        else if (std::regex_search(line, m, fsync)) calls.push_back({"fsync", "", "", "", std::stoi(m[1])});
        else if (std::regex_search(line, m, rename)) calls.push_back({"rename", m[1], m[2], "", -1});
    }
    return calls;
}

}  // namespace

// fsync of the temporary file's descriptor, then the rename over the target, then fsync of
// the folder's descriptor; the target then holds the new value.
TEST_F(DurableWrite, FileFlushedThenRenamedThenFolderFlushed) {
    const std::string strace = test_support::find_on_path("strace");
    if (strace.empty()) GTEST_SKIP() << "strace is not installed (scripts/setup installs it)";
    const fs::path target = dir_ / "dat" / "ngset.dat";
    fs::create_directories(target.parent_path());
    spit(target, "old content");
    const std::string trace = (dir_ / "trace.txt").string();
    // A sanitized build's leak check cannot run under a tracer and fails the probe.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string no_leak_check = std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0";
    const pid_t pid = test_support::spawn({strace, "-f", "-s", "4096", "-o", trace, "-e",
                                           "trace=fsync,fdatasync,rename,renameat,renameat2,openat",
                                           STORE_WRITE_PROBE, target.string()},
                                          {}, {no_leak_check});
    ASSERT_GT(pid, 0);
    const auto code = test_support::wait_exit(pid, std::chrono::seconds(60));
    if (!code) test_support::kill_group(pid);
    ASSERT_EQ(code, 0) << slurp(trace);
    ASSERT_EQ(dat_func::dat_read_bin(target.string(), Value::array()), Value::array({"probe.exe"}));

    const auto calls = parse_trace(slurp(trace));
    const std::string all = slurp(trace);
    // The temporary file: opened for writing in the target's folder.
    std::size_t i = 0;
    for (; i < calls.size(); ++i)
        if (calls[i].name == "openat" && fs::path(calls[i].path).filename().string().starts_with(".ngset.dat.tmp-"))
            break;
    ASSERT_LT(i, calls.size()) << "no temporary file opened:\n" << all;
    const Syscall temp = calls[i];
    EXPECT_EQ(fs::path(temp.path).parent_path(), target.parent_path());
    // Made fresh, never through a link planted at its name, under a name no one can guess
    // from the process id.
    EXPECT_NE(temp.flags.find("O_EXCL"), std::string::npos) << temp.flags;
    EXPECT_NE(temp.flags.find("O_NOFOLLOW"), std::string::npos) << temp.flags;
    EXPECT_GE(fs::path(temp.path).filename().string().size(), std::string(".ngset.dat.tmp-").size() + 12);
    std::size_t f = i + 1;
    for (; f < calls.size(); ++f)
        if ((calls[f].name == "fsync" && calls[f].fd == temp.fd) || calls[f].name == "rename") break;
    ASSERT_LT(f, calls.size()) << all;
    ASSERT_EQ(calls[f].name, "fsync") << "the rename came before the file was flushed:\n" << all;
    std::size_t r = f + 1;
    for (; r < calls.size() && calls[r].name != "rename"; ++r) {}
    ASSERT_LT(r, calls.size()) << "no rename:\n" << all;
    EXPECT_EQ(calls[r].path, temp.path);
    EXPECT_EQ(calls[r].to, target.string());
    // Then the folder: opened as a directory and flushed.
    std::size_t o = r + 1;
    for (; o < calls.size(); ++o)
        if (calls[o].name == "openat" && calls[o].flags.find("O_DIRECTORY") != std::string::npos) break;
    ASSERT_LT(o, calls.size()) << "the folder was not opened after the rename:\n" << all;
    EXPECT_EQ(fs::path(calls[o].path), target.parent_path());
    std::size_t s = o + 1;
    for (; s < calls.size() && !(calls[s].name == "fsync" && calls[s].fd == calls[o].fd); ++s) {}
    EXPECT_LT(s, calls.size()) << "the folder was not flushed:\n" << all;
}

// The folder's flush failing after the rename (a network share, a disk that reports an
// error late) does not make a write that landed a failed one: the new content is in
// place, and a caller told otherwise would try again and keep copies twice.
TEST_F(DurableWrite, AFolderFlushFailingAfterTheRenameIsAWrite) {
    const std::string strace = test_support::find_on_path("strace");
    if (strace.empty()) GTEST_SKIP() << "strace is not installed (scripts/setup installs it)";
    const fs::path target = dir_ / "dat" / "ngset.dat";
    fs::create_directories(target.parent_path());
    spit(target, "old content");
    const std::string trace = (dir_ / "trace.txt").string();
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string no_leak_check = std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0";
    // The first flush is the new file's, the second the folder's.
    const pid_t pid = test_support::spawn({strace, "-f", "-o", trace, "-e", "trace=fsync,rename,renameat,renameat2",
                                           "-e", "inject=fsync:error=EIO:when=2", STORE_WRITE_PROBE, target.string()},
                                          {}, {no_leak_check});
    ASSERT_GT(pid, 0);
    const auto code = test_support::wait_exit(pid, std::chrono::seconds(60));
    if (!code) test_support::kill_group(pid);
    const std::string all = slurp(trace);
    ASSERT_NE(all.find("(INJECTED)"), std::string::npos) << "no flush failed:\n" << all;
    EXPECT_EQ(code, 0) << all;
    EXPECT_EQ(dat_func::dat_read_bin(target.string(), Value::array()), Value::array({"probe.exe"}));
}

#else

namespace {

struct Win32Call {
    std::string name;
    HANDLE handle = nullptr;
    std::wstring path, to;
    DWORD flags = 0;
};
std::vector<Win32Call> g_calls;

decltype(&CreateFileW) real_create_file;
decltype(&FlushFileBuffers) real_flush;
decltype(&MoveFileExW) real_move;

HANDLE WINAPI record_create_file(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                 DWORD disposition, DWORD attributes, HANDLE templ) {
    const HANDLE h = real_create_file(name, access, share, security, disposition, attributes, templ);
    g_calls.push_back({"CreateFileW", h, name ? name : L"", L"", access});
    return h;
}
BOOL WINAPI record_flush(HANDLE h) {
    g_calls.push_back({"FlushFileBuffers", h, L"", L"", 0});
    return real_flush(h);
}
BOOL WINAPI record_move(LPCWSTR from, LPCWSTR to, DWORD flags) {
    g_calls.push_back({"MoveFileExW", nullptr, from ? from : L"", to ? to : L"", flags});
    return real_move(from, to, flags);
}

// Points this program's import of kernel32's `name` at `hook`; returns what it pointed at.
void* swap_import(const char* name, void* hook) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const auto& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* dll = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); dll->Name; ++dll) {
        if (_stricmp(reinterpret_cast<const char*>(base + dll->Name), "kernel32.dll") != 0) continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(
            base + (dll->OriginalFirstThunk ? dll->OriginalFirstThunk : dll->FirstThunk));
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* by_name = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(by_name->Name), name) != 0) continue;
            DWORD old = 0;
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old);
            void* previous = reinterpret_cast<void*>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(hook);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
            return previous;
        }
    }
    return nullptr;
}

class Recording {
public:
    Recording() {
        g_calls.clear();
        real_create_file = reinterpret_cast<decltype(real_create_file)>(
            swap_import("CreateFileW", reinterpret_cast<void*>(&record_create_file)));
        real_flush = reinterpret_cast<decltype(real_flush)>(
            swap_import("FlushFileBuffers", reinterpret_cast<void*>(&record_flush)));
        real_move = reinterpret_cast<decltype(real_move)>(
            swap_import("MoveFileExW", reinterpret_cast<void*>(&record_move)));
    }
    ~Recording() {
        if (real_create_file) swap_import("CreateFileW", reinterpret_cast<void*>(real_create_file));
        if (real_flush) swap_import("FlushFileBuffers", reinterpret_cast<void*>(real_flush));
        if (real_move) swap_import("MoveFileExW", reinterpret_cast<void*>(real_move));
    }
    bool complete() const { return real_create_file && real_flush && real_move; }
};

}  // namespace

// FlushFileBuffers of the temporary file's handle, then MoveFileExW with write-through.
TEST_F(DurableWrite, FileFlushedThenMovedWithWriteThrough) {
    const fs::path target = dir_ / "dat" / "ngset.dat";
    fs::create_directories(target.parent_path());
    spit(target, "old content");
    {
        Recording recording;
        ASSERT_TRUE(recording.complete()) << "the program imports the calls from kernel32";
        ASSERT_EQ(dat_func::dat_write_bin(target.string(), Value::array({"probe.exe"})),
                  dat_func::WriteResult::written);
    }
    ASSERT_EQ(dat_func::dat_read_bin(target.string(), Value::array()), Value::array({"probe.exe"}));
    std::size_t c = 0;
    for (; c < g_calls.size(); ++c)
        if (g_calls[c].name == "CreateFileW" &&
            fs::path(g_calls[c].path).filename().wstring().starts_with(L".ngset.dat.tmp-"))
            break;
    ASSERT_LT(c, g_calls.size()) << "the temporary file was not made with CreateFileW";
    const Win32Call temp = g_calls[c];
    std::size_t f = c + 1;
    for (; f < g_calls.size(); ++f)
        if ((g_calls[f].name == "FlushFileBuffers" && g_calls[f].handle == temp.handle) ||
            g_calls[f].name == "MoveFileExW")
            break;
    ASSERT_LT(f, g_calls.size());
    ASSERT_EQ(g_calls[f].name, "FlushFileBuffers") << "moved before the file was flushed";
    std::size_t m = f + 1;
    for (; m < g_calls.size() && g_calls[m].name != "MoveFileExW"; ++m) {}
    ASSERT_LT(m, g_calls.size()) << "no MoveFileExW";
    EXPECT_EQ(fs::path(g_calls[m].path), fs::path(temp.path));
    EXPECT_EQ(fs::path(g_calls[m].to), target);
    EXPECT_EQ(g_calls[m].flags & (MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH),
              static_cast<DWORD>(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

#endif
