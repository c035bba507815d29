/*
 * Starts child programs with fork and exec and follows them by pid until they are reaped. Both
 * spawn and run_capture go through start, which returns -1 when the program could not be started.
 * The child leads a process group of its own, so kill_group also ends what it started in that
 * group. A pid is good until wait_exit returns an exit code or kill_group returns; after that the
 * kernel may reuse the number.
 */
#include "tests/support/process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <thread>

extern char** environ;

namespace test_support {
namespace {

// Our environment with `extra` laid over it; built before fork, since the child may
// only make async-signal-safe calls.
std::vector<std::string> environment_with(const std::vector<std::string>& extra) {
    // Entries of `extra` go in first, then those of ours it does not set. The compared name keeps
    // its '=', so PATH=/x in `extra` replaces PATH=/bin but leaves PATHS=/bin alone.
    std::vector<std::string> env(extra);
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const auto name = entry.substr(0, entry.find('=') + 1);
        bool overridden = false;
        for (const auto& x : extra) overridden |= x.rfind(name, 0) == 0;
        if (!overridden) env.push_back(entry);
    }
    return env;
}

std::vector<char*> pointers(const std::vector<std::string>& strings) {
    // The pointers lead into `strings`, which must outlive the result; exec stops at the closing
    // null.
    std::vector<char*> out;
    for (const auto& s : strings) out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

pid_t start(const std::vector<std::string>& argv, const std::string& cwd, int out_fd,
            const std::vector<std::string>& extra_env = {}, int err_fd = -1) {
    const auto args = pointers(argv);
    const auto env_strings = environment_with(extra_env);
    const auto env = pointers(env_strings);
    // The child reports a failed chdir or exec through this pipe; a successful exec closes
    // it. So a returned pid is a running program, already in its own process group.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        const int null_fd = ::open("/dev/null", O_RDWR);
        ::dup2(null_fd, 0);
        ::dup2(out_fd >= 0 ? out_fd : null_fd, 1);
        ::dup2(err_fd >= 0 ? err_fd : null_fd, 2);
        if (cwd.empty() || ::chdir(cwd.c_str()) == 0) ::execvpe(args[0], args.data(), env.data());
        const char failed = 1;
        [[maybe_unused]] const auto n = ::write(report[1], &failed, 1);
        ::_exit(127);
    }
    ::close(report[1]);
    char failed = 0;
    ssize_t got;
    do {
        // Our write end is closed by now, so the read returns 0 once exec closes the child's, or
        // one byte on failure. A failed fork skips the read.
        got = pid > 0 ? ::read(report[0], &failed, 1) : 0;
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (pid > 0 && got > 0) {
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

}  // namespace

std::string find_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t begin = 0;
    // With PATH /a:/b, `begin` goes 0, 3, 6 and the loop ends, the length being 5.
    while (begin <= dirs.size()) {
        std::size_t end = dirs.find(':', begin);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(begin, end - begin);
        begin = end + 1;
        if (dir.empty()) continue;
        const auto candidate = std::filesystem::path(dir) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return {};
}

pid_t spawn(const std::vector<std::string>& argv, const std::string& cwd,
            const std::vector<std::string>& extra_env, const std::string& err_file) {
    if (err_file.empty()) return start(argv, cwd, -1, extra_env);
    const int err_fd = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (err_fd < 0) return -1;
    const pid_t pid = start(argv, cwd, -1, extra_env, err_fd);
    ::close(err_fd);
    return pid;
}

std::optional<int> wait_exit(pid_t pid, std::chrono::milliseconds timeout) {
    if (pid <= 0) return -1;  // waitpid would take any child for these
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        // A child ended by signal 9 gives 137. It is reaped now, so a second wait on this pid
        // gives -1.
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (r < 0) return -1;
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void kill_group(pid_t pid) {
    // kill with 0 would signal our own group, and with -1 every process we may signal.
    if (pid <= 0) return;
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

std::string run_capture(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = start(argv, {}, fds[1]);
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return {};
    }
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        char buffer[4096];
        // The read does not block, so a silent child cannot hold us past the deadline: -1 leads to
        // the check below.
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0) break;
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::close(fds[0]);
    // Output can end before the program does, so it gets 100 ms to exit before its group is
    // killed.
    if (!wait_exit(pid, std::chrono::milliseconds(100))) kill_group(pid);
    return out;
}

}  // namespace test_support
