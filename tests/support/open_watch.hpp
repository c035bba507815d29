// Which files of a folder were opened, as the kernel reports it (Linux only): for tests
// that must show a build did not read what it was told to leave alone.
#pragma once

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <set>
#include <string>

namespace test_support {

class OpenWatch {
public:
    explicit OpenWatch(const std::filesystem::path& folder) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
    }
    ~OpenWatch() {
        if (fd_ >= 0) close(fd_);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool ok() const { return fd_ >= 0; }

    // The names opened since the watch began (call after the reading is over).
    const std::set<std::string>& opened() {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0) names_.insert(e->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return names_;
    }

private:
    int fd_ = -1;
    std::set<std::string> names_;
};

}  // namespace test_support
#endif
