// Helper programs for the Linux tests, started with an argument vector in a process
// group of their own so the whole group can be ended afterwards.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Finds, starts and ends helper programs through posix_spawnp. ChildProcess is for a program that
// keeps running beside a test: it owns the process id and ends the whole group in stop(), at the
// latest from its destructor. output_of is for a program that ends by itself, and blocks until it
// has. In both, a failed start throws nothing and shows as a pid of 0 or an empty string.
extern char** environ;

namespace vexmora_test {

// The first `name` on PATH, as `which` finds it; empty when there is none.
inline std::string find_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // The <= lets the last element through and still ends: for "/a:/b", of size 5, start goes 0,
    // 3, 6.
    while (start <= rest.size()) {
        std::size_t end = rest.find(':', start);
        if (end == std::string::npos) end = rest.size();
        const std::string dir = rest.substr(start, end - start);
        start = end + 1;
        // An empty element traditionally means the current folder; here it is passed over.
        if (dir.empty()) continue;
        const auto candidate = std::filesystem::path(dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

class ChildProcess {
public:
    // Starts `argv`; `extra_env` ("NAME=value") is added to our environment.
    ChildProcess(const std::vector<std::string>& argv,
                 const std::vector<std::string>& extra_env = {}, bool quiet = true) {
        std::vector<std::string> env_strings(extra_env);
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            // The "=" stays in the name so that only whole names match: an extra "PATHS=x" does
            // not replace our "PATH=".
            const auto name = entry.substr(0, entry.find('=') + 1);
            bool overridden = false;
            for (const auto& extra : extra_env) overridden |= extra.rfind(name, 0) == 0;
            if (!overridden) env_strings.push_back(entry);
        }
        // The pointers refer to the strings in argv and env_strings, so neither may change before
        // the spawn. The null at the end marks the end of the list.
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        std::vector<char*> env;
        for (const auto& e : env_strings) env.push_back(const_cast<char*>(e.c_str()));
        env.push_back(nullptr);

        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        // Group 0 means a new group with the child's own id as its number, which is why stop() can
        // signal -pid_.
        posix_spawnattr_setpgroup(&attr, 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (quiet) {
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        }
        pid_t pid = 0;
        // After a failed start pid_ stays 0, and stop() then has nothing to do.
        if (posix_spawnp(&pid, args[0], &actions, &attr, args.data(), env.data()) == 0) pid_ = pid;
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    ~ChildProcess() { stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }

    // Ends the child's whole process group and reaps the child.
    void stop() {
        // This guard matters beyond saving work: kill with -0 would signal our own process group.
        if (pid_ <= 0) return;
        ::kill(-pid_, SIGTERM);
        int status = 0;
        // Waits up to 100 times 20 ms, about two seconds, for a clean end before the group is
        // killed by force.
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                ::kill(-pid_, SIGKILL);  // anything it left in its group
                // Once reaped, the id can be given to another process, so it is forgotten here; a
                // second stop(), such as the destructor's, then returns at once.
                pid_ = 0;
                return;
            }
            ::usleep(20000);
        }
        ::kill(-pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
};

// Runs `argv` to its end and returns what it printed on standard output.
inline std::string output_of(const std::vector<std::string>& argv) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    char buffer[512];
    // Our copy of the write end is closed by now, otherwise read would not report the end after
    // the child exits. After a failed start there is no writer, so the loop ends at once.
    ssize_t got = 0;
    while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, got);
    ::close(fds[0]);
    // Reaped only after reading to the end: a child blocked on a full pipe could not exit, and
    // waiting first would hang.
    if (spawned == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    return out;
}

}  // namespace vexmora_test
