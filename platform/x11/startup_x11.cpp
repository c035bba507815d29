// The start-up entry on Linux: an XDG autostart desktop file in the user's autostart
// folder.

#include "platform/platform.hpp"

#include "platform/utf8.hpp"
#include "platform/x11/desktop_entry.hpp"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {

std::optional<std::string> user_home_from_passwd() {
    std::vector<char> buffer(16384);
    passwd record{};
    passwd* result = nullptr;
    if (getpwuid_r(geteuid(), &record, buffer.data(), buffer.size(), &result) != 0 || !result ||
        !result->pw_dir || !*result->pw_dir) {
        return std::nullopt;
    }
    return std::string(result->pw_dir);
}

std::string without_trailing_slashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string startup_folder() {
    try {
        // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules say.
        if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
            return without_trailing_slashes(config) + "/autostart";
        }
        std::string home;
        if (const char* value = std::getenv("HOME"); value && value[0] == '/') {
            home = value;
        } else if (auto from_passwd = user_home_from_passwd()) {
            home = *from_passwd;
        } else {
            return {};
        }
        home = without_trailing_slashes(home);
        return (home == "/" ? "" : home) + "/.config/autostart";
    } catch (...) {
        return {};
    }
}

namespace {

// The entry's file in the autostart folder; nothing for a name that is not one plain
// file name.
std::optional<fs::path> startup_entry_path(const std::string& entry_name) {
    if (entry_name.empty() || entry_name == "." || entry_name == ".." ||
        entry_name.find('/') != std::string::npos || entry_name.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    const std::string folder = startup_folder();
    if (folder.empty()) return std::nullopt;
    return fs::path(folder) / entry_name;
}

}  // namespace

bool create_startup_entry(const std::string& entry_name, const std::string& target,
                          const std::string& working_directory) {
    try {
        const auto path = startup_entry_path(entry_name);
        if (!path || target.empty()) return false;
        std::string display_name = entry_name;
        if (const auto dot = display_name.rfind('.'); dot != std::string::npos && dot > 0) {
            display_name.resize(dot);
        }
        std::error_code error;
        const std::string absolute_target = fs::absolute(target, error).string();
        if (error) return false;
        const auto text = x11::desktop_entry_text(display_name, absolute_target, working_directory);
        if (!text) return false;
        fs::create_directories(path->parent_path(), error);
        if (error) return false;
        return replace_file(*path, *text);
    } catch (...) {
        return false;
    }
}

bool remove_startup_entry(const std::string& entry_name) {
    try {
        const auto path = startup_entry_path(entry_name);
        if (!path) return false;
        std::error_code error;
        fs::remove(*path, error);
        // lstat: a dangling link counts as something left there.
        struct stat info {};
        return ::lstat(path->c_str(), &info) != 0 && errno == ENOENT;
    } catch (...) {
        return false;
    }
}

bool read_startup_entry(const std::string& path, StartupEntry& entry) {
    try {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        std::string text;
        char buffer[4096];
        bool ok = true;
        while (true) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0) {
                if (errno == EINTR) continue;
                ok = false;
                break;
            }
            if (got == 0) break;
            text.append(buffer, static_cast<std::size_t>(got));
            // A desktop file is a few hundred bytes; a huge file is not one of ours.
            if (text.size() > (1u << 20)) {
                ok = false;
                break;
            }
        }
        ::close(fd);
        if (!ok || !utf8::is_valid(text)) return false;
        StartupEntry parsed;
        if (!x11::parse_desktop_entry(text, parsed)) return false;
        entry = std::move(parsed);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace platform
