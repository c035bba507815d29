// Starting helper programs from tests: an argument vector, never a shell.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace test_support {

// The first `name` on PATH that is executable, as `which` finds it; empty when none is.
std::string find_on_path(const std::string& name);

// Starts `argv` in `cwd` (empty: ours) in a process group of its own (on Windows, a job),
// with stdout going to the null device and stderr too, or into the file `err_file` when
// one is named. `extra_env` ("NAME=value") is laid over our environment. Returns the pid,
// or -1.
pid_t spawn(const std::vector<std::string>& argv, const std::string& cwd = {},
            const std::vector<std::string>& extra_env = {}, const std::string& err_file = {});

// Waits for the child up to `timeout`; its exit code, 128 + signal, or nullopt when it
// is still running.
std::optional<int> wait_exit(pid_t pid, std::chrono::milliseconds timeout);

// Kills the child's process group and reaps it.
void kill_group(pid_t pid);

// A spawned child whose process group is ended when it goes out of scope, so a failed
// assertion never leaves it running.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& argv,
                          const std::vector<std::string>& extra_env = {})
        : pid_(spawn(argv, {}, extra_env)) {}
    ~ChildProcess() { stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }

    void stop() {
        kill_group(pid_);
        pid_ = -1;
    }

private:
    pid_t pid_;
};

// Runs `argv` to its end (killed after `timeout`) and returns what it printed on stdout.
std::string run_capture(const std::vector<std::string>& argv, std::chrono::milliseconds timeout);

}  // namespace test_support
