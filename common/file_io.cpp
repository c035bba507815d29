#include "common/file_io.hpp"

#include "platform/platform.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace file_io {

fs::path fs_path(std::string_view utf8_path) {
    return fs::path(std::u8string(utf8_path.begin(), utf8_path.end()));
}

std::string folder_part(std::string_view path) {
    const auto pos = path.find_last_of("/\\");
    return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos));
}

bool make_folder_of(std::string_view path) {
    const auto folder = folder_part(path);
    if (folder.empty()) return true;
    std::error_code ec;
    const auto p = fs_path(folder);
    fs::create_directories(p, ec);
    return fs::is_directory(p, ec);
}

std::optional<std::string> read_file(std::string_view path) {
    try {
        ReadBuffer buffer;
        const auto bytes = read_file_into(path, buffer);
        if (!bytes) return std::nullopt;
        return std::string(*bytes);
    } catch (...) {
        return std::nullopt;  // no room for the copy
    }
}

char* ReadBuffer::reserve(std::size_t size) {
    if (size <= capacity_) return data_.get();
    // Grown by half again at least, so a file that grows while it is read, or a run of
    // days each a little longer, costs few copies.
    const std::size_t capacity = std::max(size, capacity_ + capacity_ / 2);
    auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
    if (capacity_ != 0) std::memcpy(bigger.get(), data_.get(), capacity_);
    data_ = std::move(bigger);
    capacity_ = capacity;
    return data_.get();
}

std::optional<std::string_view> read_file_into(std::string_view path, ReadBuffer& buffer) {
    try {
        const auto p = fs_path(path);
#ifdef _WIN32
        std::error_code ec;
        if (!fs::is_regular_file(p, ec)) return std::nullopt;
        std::ifstream in(p, std::ios::binary);
        if (!in) return std::nullopt;
        const auto size = fs::file_size(p, ec);
        std::size_t used = 0;
        buffer.reserve(ec ? 65536 : static_cast<std::size_t>(size) + 1);
        for (;;) {
            if (used == buffer.capacity()) buffer.reserve(used + 65536);
            in.read(buffer.data() + used, static_cast<std::streamsize>(buffer.capacity() - used));
            used += static_cast<std::size_t>(in.gcount());
            if (in.bad()) return std::nullopt;
            if (!in) break;
        }
        return std::string_view(buffer.data(), used);
#else
        // Non-blocking, so that a FIFO in the file's place is refused instead of waited on.
        const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return std::nullopt;
        struct Closer {
            int fd;
            ~Closer() { ::close(fd); }
        } closer{fd};
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
        // One read of the file's size plus one that finds its end; the loop runs on only
        // when the file grew meanwhile.
        std::size_t used = 0;
        buffer.reserve(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 4096);
        for (;;) {
            if (used == buffer.capacity()) buffer.reserve(used + 65536);
            const ssize_t n = ::read(fd, buffer.data() + used, buffer.capacity() - used);
            if (n < 0) {
                if (errno == EINTR) continue;
                return std::nullopt;
            }
            if (n == 0) break;
            used += static_cast<std::size_t>(n);
        }
        return std::string_view(buffer.data(), used);
#endif
    } catch (...) {
        return std::nullopt;  // a size no allocation can hold
    }
}

bool replace_file(std::string_view path, std::string_view bytes) {
    try {
        return platform::replace_file(fs_path(path), bytes);
    } catch (...) {
        return false;
    }
}

WriteResult write_file(std::string_view path, std::string_view bytes) {
    if (!make_folder_of(path)) return WriteResult::folder_failed;
    return replace_file(path, bytes) ? WriteResult::written : WriteResult::file_failed;
}

}  // namespace file_io
