#include "common/file_io.hpp"

#include "platform/platform.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <system_error>
#include <vector>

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
#ifdef _WIN32
    fs::create_directories(p, ec);
#else
    // The folders the programs make are the user's alone: a day file tells what the user
    // did all day. Made one by one from the deepest one that is there, each 0700.
    std::vector<fs::path> missing;
    for (fs::path at = p; !at.empty() && !fs::exists(fs::symlink_status(at, ec)); at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) break;
#endif
    return fs::is_directory(p, ec);
}

namespace {

// The one whole-file read, into any storage that offers reserve(n) (room for n bytes, the
// bytes so far kept), data() and capacity(): the byte count, or nothing for a missing,
// unreadable or non-regular file. The storage is sized to the file once; a small read
// past it finds the end, and only a file that grew meanwhile makes it grow.
template <class Storage, class ReadSome>
std::optional<std::size_t> fill(Storage& storage, std::size_t expected, ReadSome read_some) {
    std::size_t used = 0;
    storage.reserve(expected);
    for (;;) {
        if (used == storage.capacity()) {
            char probe[4096];
            const auto n = read_some(probe, sizeof probe);
            if (!n) return std::nullopt;
            if (*n == 0) return used;
            storage.reserve(used + *n + 65536);
            std::memcpy(storage.data() + used, probe, *n);
            used += *n;
            continue;
        }
        const auto n = read_some(storage.data() + used, storage.capacity() - used);
        if (!n) return std::nullopt;
        if (*n == 0) return used;
        used += *n;
    }
}

template <class Storage>
std::optional<std::size_t> read_whole(std::string_view path, Storage& storage) {
    const auto p = fs_path(path);
#ifdef _WIN32
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    const auto size = fs::file_size(p, ec);
    return fill(storage, ec ? 65536 : static_cast<std::size_t>(size),
                [&in](char* to, std::size_t room) -> std::optional<std::size_t> {
                    if (!in) return std::size_t{0};
                    in.read(to, static_cast<std::streamsize>(room));
                    if (in.bad()) return std::nullopt;
                    return static_cast<std::size_t>(in.gcount());
                });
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
    return fill(storage, st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 4096,
                [fd](char* to, std::size_t room) -> std::optional<std::size_t> {
                    for (;;) {
                        const ssize_t n = ::read(fd, to, room);
                        if (n >= 0) return static_cast<std::size_t>(n);
                        if (errno != EINTR) return std::nullopt;
                    }
                });
#endif
}

// A string as the read's storage: the file's bytes land in the string that is returned,
// so a file costs one buffer of its size, not a buffer and a copy.
class StringStorage {
public:
    explicit StringStorage(std::string& text) : text_(text) {}
    char* reserve(std::size_t size) {
        if (size > text_.size()) text_.resize(std::max(size, text_.size() + text_.size() / 2));
        return text_.data();
    }
    char* data() { return text_.data(); }
    std::size_t capacity() const { return text_.size(); }

private:
    std::string& text_;
};

}  // namespace

std::optional<std::string> read_file(std::string_view path) {
    try {
        std::string bytes;
        StringStorage storage(bytes);
        const auto used = read_whole(path, storage);
        if (!used) return std::nullopt;
        bytes.resize(*used);
        return bytes;
    } catch (...) {
        return std::nullopt;  // a size no allocation can hold
    }
}

namespace {

// The parts of a file's state mixed into one number (splitmix64 steps), never one of the
// two reserved values.
std::int64_t mix_fingerprint(std::initializer_list<std::uint64_t> parts) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (const std::uint64_t part : parts) {
        h ^= part;
        h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
        h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
        h ^= h >> 31;
    }
    const auto value = static_cast<std::int64_t>(h >> 1);  // not negative, so it reads back as it was written
    return value <= FINGERPRINT_NONE ? value + 2 : value;
}

}  // namespace

std::int64_t file_fingerprint(std::string_view path) {
#ifdef _WIN32
    const auto p = fs_path(path);
    std::error_code ec;
    const auto status = fs::status(p, ec);
    if (status.type() == fs::file_type::not_found) return FINGERPRINT_NONE;
    if (ec) return FINGERPRINT_UNKNOWN;
    if (status.type() != fs::file_type::regular) return FINGERPRINT_NONE;
    const auto size = fs::file_size(p, ec);
    if (ec) return FINGERPRINT_UNKNOWN;
    const auto modified = fs::last_write_time(p, ec);
    if (ec) return FINGERPRINT_UNKNOWN;
    return mix_fingerprint({static_cast<std::uint64_t>(size),
                            static_cast<std::uint64_t>(modified.time_since_epoch().count())});
#else
    // A report looks at every day file of the year: the path goes to stat() as it is, not
    // through a std::filesystem::path that splits it into parts first.
    const std::string p(path);
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR ? FINGERPRINT_NONE : FINGERPRINT_UNKNOWN;
    if (!S_ISREG(st.st_mode)) return FINGERPRINT_NONE;
    // The change time moves with every write and every rename over the file, also when a
    // sync service gives the new file the old one's modification time.
    return mix_fingerprint({static_cast<std::uint64_t>(st.st_size), static_cast<std::uint64_t>(st.st_mtim.tv_sec),
                            static_cast<std::uint64_t>(st.st_mtim.tv_nsec), static_cast<std::uint64_t>(st.st_ctim.tv_sec),
                            static_cast<std::uint64_t>(st.st_ctim.tv_nsec), static_cast<std::uint64_t>(st.st_ino)});
#endif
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
        const auto used = read_whole(path, buffer);
        if (!used) return std::nullopt;
        return std::string_view(buffer.data(), *used);
    } catch (...) {
        return std::nullopt;  // a size no allocation can hold
    }
}

bool replace_file(std::string_view path, std::string_view bytes, bool* folder_flushed) {
    try {
        return platform::replace_file(fs_path(path), bytes, folder_flushed);
    } catch (...) {
        return false;
    }
}

WriteResult write_file(std::string_view path, std::string_view bytes) {
    if (!make_folder_of(path)) return WriteResult::folder_failed;
    return replace_file(path, bytes) ? WriteResult::written : WriteResult::file_failed;
}

}  // namespace file_io
