// Opening folders and addresses on Linux: the desktop's opener (xdg-open), started as a
// detached process of its own; and starting a program of ours from its folder.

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
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace platform {

namespace {

// Starts `program` with `arguments` after it and returns without waiting for it: looked
// up in PATH when `search` is set, else the file named; in `working_directory` unless it
// is empty. Shared by everything the viewer starts.
bool spawn_detached(std::string program, std::vector<std::string> arguments, bool search,
                    const std::string& working_directory) {
    std::vector<char*> argv{program.data()};
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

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
    if (ready && !working_directory.empty())
        ready = posix_spawn_file_actions_addchdir_np(&actions, working_directory.c_str()) == 0;
    pid_t pid = -1;
    // posix_spawn reports a program that cannot be executed (or a folder it cannot enter)
    // as an error here, which a fork with a later exec could only tell through a pipe.
    int started = -1;
    if (ready)
        started = search ? posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ)
                         : posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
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
        return spawn_detached(program, {target}, true, {});
    } catch (...) {
        return false;
    }
}

bool open_url_with(const std::string& program, const std::string& url) {
    try {
        if (!url_has_scheme(url)) return false;
        return spawn_detached(program, {url}, true, {});
    } catch (...) {
        return false;
    }
}

}  // namespace x11

bool open_folder(const std::string& folder) { return x11::open_folder_with("xdg-open", folder); }

bool open_url(const std::string& url) { return x11::open_url_with("xdg-open", url); }

bool start_program(const std::string& program, const std::string& working_directory) {
    try {
        // A full path only: a bare name would be looked for in the working folder of the
        // moment, which is not where the caller thinks.
        if (program.empty() || program.front() != '/' || working_directory.empty() ||
            program.find('\0') != std::string::npos || working_directory.find('\0') != std::string::npos)
            return false;
        return spawn_detached(program, {}, false, working_directory);
    } catch (...) {
        return false;
    }
}

}  // namespace platform
