// Opening folders and addresses on Linux: the desktop's opener (xdg-open), started as a
// detached process of its own.

#include "platform/platform.hpp"
#include "platform/x11/open_with.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace platform {

namespace {

// Starts `program` (looked up in PATH) with `argument` as its one argument and returns
// without waiting for it. Shared by everything the viewer hands to the desktop.
bool spawn_detached(std::string program, std::string argument) {
    char* argv[] = {program.data(), argument.data(), nullptr};

    // The child gets no terminal input, a session of its own (so it outlives us quietly)
    // and the default signal state rather than whatever GTK's threads set up for
    // themselves.
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    sigset_t no_signals, pipe_signal;
    sigemptyset(&no_signals);
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    bool ready = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
                 posix_spawnattr_setsigmask(&attributes, &no_signals) == 0 &&
                 posix_spawnattr_setsigdefault(&attributes, &pipe_signal) == 0 &&
                 posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK |
                                                           POSIX_SPAWN_SETSIGDEF) == 0;
    pid_t pid = -1;
    // posix_spawnp reports a program that cannot be executed as an error here, which a
    // fork with a later exec could only tell through a pipe.
    const int started = ready ? posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ) : -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return false;

    // Reaped off the GUI thread, so the caller never waits for the child and no zombie
    // stays behind. Only this pid is waited for; children of others are theirs.
    try {
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (...) {
        // Without a thread the child stays a zombie until we exit; it did start.
    }
    return true;
}

}  // namespace

namespace x11 {

bool open_folder_with(const std::string& program, const std::string& folder) {
    try {
        if (folder.empty() || folder.find('\0') != std::string::npos) return false;
        std::string target = folder;
        if (target.front() != '/') {
            std::error_code error;
            target = fs::absolute(fs::path(folder), error).string();
            if (error || target.empty()) return false;
        }
        return spawn_detached(program, target);
    } catch (...) {
        return false;
    }
}

bool open_url_with(const std::string& program, const std::string& url) {
    try {
        if (!url_has_scheme(url)) return false;
        return spawn_detached(program, url);
    } catch (...) {
        return false;
    }
}

}  // namespace x11

bool open_folder(const std::string& folder) { return x11::open_folder_with("xdg-open", folder); }

bool open_url(const std::string& url) { return x11::open_url_with("xdg-open", url); }

}  // namespace platform
