// A logger sampler running in a forked child over a scratch runtime folder, so a test
// can kill it, starve it of disk or take its folder away and then look at the files.
#pragma once

#include "common/clock.hpp"
#include "logger/main.hpp"

#include "tests/support/scratch.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace logger_child {

// The n-th sample of the test day is stamped n seconds after midnight.
inline LocalTime time_of(long n) {
    return LocalTime{2026, 12, 16, static_cast<int>(n / 3600), static_cast<int>(n / 60 % 60),
                     static_cast<int>(n % 60)};
}
inline std::string stamp_of(long n) { return format_time(time_of(n), "%H:%M:%S").value(); }
inline const char* DAY_FILE = "20261216-log_bin";
inline const char* TEXT_FILE = "20261216-log.txt";

// A sampler as the installed logger builds it: working directory Vexmora_Logging, the
// day files in ../log/. `sample_number` is read by the clock at every sample.
inline LogWindow make_sampler(const long& sample_number, std::function<std::string()> title) {
    return LogWindow([&sample_number] { return time_of(sample_number); },
                     [title = std::move(title)] { return WindowSample{title(), "/usr/bin/ed", "ed"}; });
}

// Runs `body` in a forked child with a pipe to the parent; the child ends with _exit and
// the status `body` returns. The parent reads what the child sends on `from_child`.
class Child {
public:
    explicit Child(const std::function<int(int to_parent)>& body) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        std::fflush(nullptr);  // nothing buffered twice
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            int status = 99;
            try {
                status = body(fds[1]);
            } catch (...) {
            }
            ::_exit(status);
        }
        ::close(fds[1]);
        from_child = fds[0];
    }
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        if (from_child >= 0) ::close(from_child);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0 && from_child >= 0; }
    pid_t pid() const { return pid_; }

    // Reaps the child: its exit code, or 128 + the signal that ended it.
    int wait() {
        int status = 0;
        pid_t got;
        do got = ::waitpid(pid_, &status, 0);
        while (got < 0 && errno == EINTR);
        pid_ = -1;
        if (got < 0) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // True while the child has not ended; when it has, reaps it and keeps its exit code.
    bool running() {
        int status = 0;
        if (pid_ <= 0) return false;
        const pid_t got = ::waitpid(pid_, &status, WNOHANG);
        if (got == 0 || (got < 0 && errno == EINTR)) return true;
        pid_ = -1;
        if (got > 0) exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }

    int exit_code = -1;  // set by running() once the child has ended

    int from_child = -1;

private:
    pid_t pid_ = -1;
};

// Whole-value writes and reads over the pipe; a short read means the child is gone.
inline bool send_long(int fd, long value) {
    return ::write(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
}
inline std::optional<long> receive_long(int fd) {
    long value = 0;
    std::size_t got = 0;
    while (got < sizeof value) {
        const ssize_t n = ::read(fd, reinterpret_cast<char*>(&value) + got, sizeof value - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        got += static_cast<std::size_t>(n);
    }
    return value;
}

}  // namespace logger_child
