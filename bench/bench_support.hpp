// Helpers shared by the benchmark programs: the one way they start other programs.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench_support {

// Starts a program with an argument vector in the folder `cwd` (ours when empty), its
// output to /dev/null, and its error output too when `quiet_errors`; returns at once.
inline pid_t start_program(const std::vector<std::string>& argv, const std::string& cwd = {},
                           bool quiet_errors = false) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
        if (quiet_errors && !std::freopen("/dev/null", "w", stderr)) _exit(127);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

// Waits for a started program; aborts the benchmark when it failed. Returns its peak
// resident memory in KiB.
inline long wait_program(pid_t pid) {
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) std::abort();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
    return usage.ru_maxrss;
}

// Starts a program and waits for it; see start_program and wait_program.
inline long run_program(const std::vector<std::string>& argv, const std::string& cwd = {}) {
    return wait_program(start_program(argv, cwd));
}

// Ends a program that runs until it is stopped, and reaps it.
inline void stop_program(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

}  // namespace bench_support
