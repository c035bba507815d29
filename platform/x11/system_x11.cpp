// Processes and the user on Linux: from /proc and the password database.

#include "platform/platform.hpp"

#include "platform/exe_name.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace {

std::string read_link(const std::string& path) {
    std::string buffer(256, '\0');
    while (true) {
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0) return {};
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            return buffer;
        }
        if (buffer.size() >= 65536) return {};
        buffer.resize(buffer.size() * 2);
    }
}

// The program file of the process whose /proc folder is `proc_dir`. When the file was
// deleted or replaced while the program runs (a package upgrade does that to everything
// running), the kernel adds " (deleted)" to the link; the program is still the one of that
// path, so the mark goes. A file whose name really ends so, and which is the running
// program, keeps its name.
std::string program_file(const std::string& proc_dir) {
    constexpr std::string_view deleted_mark = " (deleted)";
    std::string target = read_link(proc_dir + "/exe");
    if (target.size() <= deleted_mark.size() || !target.ends_with(deleted_mark)) return target;
    struct stat running {};
    struct stat named {};
    if (::stat((proc_dir + "/exe").c_str(), &running) == 0 && ::stat(target.c_str(), &named) == 0 &&
        running.st_dev == named.st_dev && running.st_ino == named.st_ino) {
        return target;
    }
    target.resize(target.size() - deleted_mark.size());
    return target;
}

}  // namespace

std::string process_executable_path(std::uint32_t pid) {
    try {
        if (pid == 0) return {};
        return program_file("/proc/" + std::to_string(pid));
    } catch (...) {
        return {};
    }
}

// Processes whose /proc/PID/exe cannot be read (kernel threads, and other users'
// processes when we lack the rights) are left out: a name from /proc/PID/comm is cut to
// 15 bytes and could be mistaken for another program.
std::vector<std::string> running_process_names() {
    std::vector<std::string> names;
    try {
        DIR* proc = ::opendir("/proc");
        if (!proc) return names;
        while (true) {
            errno = 0;
            const dirent* item = ::readdir(proc);
            if (!item) break;
            const std::string_view id = item->d_name;
            if (id.empty() || id.find_first_not_of("0123456789") != std::string_view::npos) {
                continue;
            }
            const std::string target = program_file("/proc/" + std::string(id));
            if (target.empty()) continue;
            names.push_back(exe_of(target));
        }
        ::closedir(proc);
    } catch (...) {
        // What was found so far still helps the caller.
    }
    return names;
}

std::string executable_path() {
    try {
        return read_link("/proc/self/exe");
    } catch (...) {
        return {};
    }
}

}  // namespace platform
