// Starting helper programs from tests: an argument vector, never a shell.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace test_support {

// Starts `argv` in `cwd` (empty: ours) in a process group of its own, with stdout and
// stderr going to /dev/null. Returns the pid, or -1.
pid_t spawn(const std::vector<std::string>& argv, const std::string& cwd = {});

// Waits for the child up to `timeout`; its exit code, 128 + signal, or nullopt when it
// is still running.
std::optional<int> wait_exit(pid_t pid, std::chrono::milliseconds timeout);

// Kills the child's process group and reaps it.
void kill_group(pid_t pid);

// Runs `argv` to its end (killed after `timeout`) and returns what it printed on stdout.
std::string run_capture(const std::vector<std::string>& argv, std::chrono::milliseconds timeout);

}  // namespace test_support
