// The session lock on Linux: an exclusive flock on a file named for the program and the X
// display, in the user's runtime folder. The kernel lets go of it when the process ends,
// however it ends, so a crashed logger never keeps the next one out.
#include "platform/platform.hpp"

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

namespace platform {

namespace {

bool private_folder(const std::string& path, bool follow_links) {
    struct stat info {};
    const int got = follow_links ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    return got == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 022) == 0;
}

// $XDG_RUNTIME_DIR when the desktop made one for us, else a folder of our own in /tmp.
// A folder that others could write to is refused: they could hold our lock.
std::optional<std::string> lock_folder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && private_folder(runtime, true)) return std::string(runtime);
    const std::string own = "/tmp/vexmora-" + std::to_string(::getuid());
    if (::mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    if (!private_folder(own, false)) return std::nullopt;
    return own;
}

// ":0" and ":0.0" are one display, whose screens share the session; a display name may
// hold a path ("/tmp/launch-…/org.x:0"), which may not reach the file name.
std::string display_key() {
    const char* display = std::getenv("DISPLAY");
    std::string key = display ? display : "";
    const auto colon = key.rfind(':');
    if (colon != std::string::npos) {
        const auto dot = key.find('.', colon);
        if (dot != std::string::npos) key.erase(dot);
    }
    for (char& c : key)
        if (c == '/') c = '_';
    return key;
}

}  // namespace

namespace {

// Locks the open lock file `fd` without waiting and keeps it in `handle` (+ 1); a file
// another process has locked, or one that cannot be locked, is closed again.
SessionLock::State lock_or_close(int fd, std::uintptr_t& handle) {
    int locked;
    do locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        handle = static_cast<std::uintptr_t>(fd) + 1;
        return SessionLock::State::held;
    }
    const bool elsewhere = errno == EWOULDBLOCK;
    ::close(fd);
    return elsewhere ? SessionLock::State::held_elsewhere : SessionLock::State::unavailable;
}

}  // namespace

SessionLock::SessionLock(const std::string& name) {
    try {
        if (name.empty() || name.find('/') != std::string::npos) return;
        const auto folder = lock_folder();
        if (!folder) return;
        // The file stays when we end: removing it would let two processes lock two files.
        const std::string path = *folder + "/" + name + "." + display_key() + ".lock";
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return;
        state_ = lock_or_close(fd, handle_);
    } catch (...) {
        state_ = State::unavailable;
    }
}

SessionLock::~SessionLock() {
    if (handle_ != 0) ::close(static_cast<int>(handle_ - 1));
}

namespace {

// Where every user's loggers meet: /tmp, if it is root's, a real folder and sticky, so
// that nobody but a lock file's owner can remove it or put another in its place.
constexpr const char* MACHINE_LOCK_FOLDER = "/tmp";

bool machine_wide_folder(const char* path) {
    struct stat info {};
    return ::lstat(path, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == 0 && (info.st_mode & S_ISVTX) != 0;
}

// The lock file, opened for reading only (enough for flock), never through a link. One
// that another user made is opened as it is: creating over it is refused in a sticky
// folder.
int open_lock_file(const std::string& path) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
            if (fd < 0 && errno == EEXIST) continue;  // made by another just now
            if (fd >= 0) (void)::fchmod(fd, 0644);     // others must open it too, whatever our umask
        }
        if (fd < 0) return -1;
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    return -1;
}

}  // namespace

FolderLock::FolderLock(const std::string& folder) {
    try {
        if (!machine_wide_folder(MACHINE_LOCK_FOLDER)) return;
        const std::string path = std::string(MACHINE_LOCK_FOLDER) + "/vexmora-logdir-" + folder_lock_key(folder) + ".lock";
        const int fd = open_lock_file(path);
        if (fd < 0) return;
        state_ = lock_or_close(fd, handle_);
    } catch (...) {
        state_ = State::unavailable;
    }
}

FolderLock::~FolderLock() {
    if (handle_ != 0) ::close(static_cast<int>(handle_ - 1));
}

}  // namespace platform
