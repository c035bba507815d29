// The one whole-file writer of both programs: the store, the day files and the Linux
// start-up entry all replace their files through it, with one rule for what may be replaced.
//
// A rename alone is not enough when the power goes: the file system may commit the rename
// before the new file's blocks, and the target then names an empty or zero-filled file.
// So the new bytes reach the disk before the rename, and the rename itself is made durable.
#include "platform/platform.hpp"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace platform {
namespace {

bool target_writable(const fs::path& target) {
    std::error_code ec;
    const auto st = fs::status(target, ec);
    if (st.type() == fs::file_type::not_found) return true;
    if (ec || st.type() != fs::file_type::regular) return false;
    // Mode bits, not access(): a read-only file must stay unchanged even for root,
    // who could rename over it.
    constexpr auto write_bits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((st.permissions() & write_bits) == fs::perms::none) return false;
#ifndef _WIN32
    if (::access(target.c_str(), W_OK) != 0) return false;
#endif
    return true;
}

// A name nobody can guess and plant a file or a link at first: 48 random bits (12 hex
// digits, so a target's name of up to 237 bytes still leaves a name the system takes).
fs::path temp_path_for(const fs::path& target) {
    static std::atomic<std::uint64_t> counter{0};
    static thread_local std::mt19937_64 random{std::random_device{}() ^
                                               (static_cast<std::uint64_t>(std::random_device{}()) << 32)};
    // The counter keeps two names of one thread apart should the generator repeat itself.
    const std::uint64_t bits = (random() ^ counter.fetch_add(1)) & 0xFFFF'FFFF'FFFFull;
    char text[13];
    std::snprintf(text, sizeof text, "%012llx", static_cast<unsigned long long>(bits));
    const std::string suffix = ".tmp-" + std::string(text);
    return target.parent_path() /
           fs::path(u8"." + target.filename().u8string() + std::u8string(suffix.begin(), suffix.end()));
}

#ifdef _WIN32

struct FileHandle {
    HANDLE h;
    ~FileHandle() {
        if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    }
};

// Writes the temporary file and flushes it to the disk before it is closed.
bool write_flushed(const fs::path& temp, std::string_view bytes) {
    FileHandle file{::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr)};
    if (file.h == INVALID_HANDLE_VALUE) return false;
    while (!bytes.empty()) {
        const DWORD chunk = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!::WriteFile(file.h, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return ::FlushFileBuffers(file.h) != 0;
}

// Write-through: the call returns once the rename is on the disk.
bool rename_durably(const fs::path& from, const fs::path& to, bool& folder_flushed) {
    folder_flushed = true;
    return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

#else

bool write_flushed(const fs::path& temp, std::string_view bytes) {
    // Made here and now, never through a link, and readable by the user alone.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = true;
    while (ok && !bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    ok = ok && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

// The rename is an entry of the folder: it is on the disk once the folder is. Once the
// rename is done the new content is in place, whatever the folder's flush says: a write
// reported as failed would have its caller try again, and a damaged file's copy would be
// made twice. The flush's failure is told apart, for a caller that reports one that lasts.
bool rename_durably(const fs::path& from, const fs::path& to, bool& folder_flushed) {
    folder_flushed = true;
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    const fs::path folder = to.parent_path().empty() ? fs::path(".") : to.parent_path();
    // A folder that cannot be opened for it (readable by no one) is flushed by the system
    // in its own time, as before there was a flush.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    int flushed;
    do flushed = ::fsync(fd);
    while (flushed != 0 && errno == EINTR);
    // A folder whose file system cannot flush a folder at all (EINVAL) has nothing to fail.
    folder_flushed = flushed == 0 || errno == EINVAL;
    ::close(fd);
    return true;
}

#endif

}  // namespace

bool replace_file(const fs::path& target, std::string_view bytes, bool* folder_flushed) {
    try {
        bool flushed = true;
        if (!target_writable(target)) return false;
        const auto temp = temp_path_for(target);
        if (!write_flushed(temp, bytes)) {
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
        if (!rename_durably(temp, target, flushed)) {
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
        if (folder_flushed) *folder_flushed = flushed;
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace platform
