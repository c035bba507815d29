#include "common/file_io.hpp"

#include "platform/platform.hpp"

#include <fstream>
#include <system_error>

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
        const auto p = fs_path(path);
        std::error_code ec;
        if (!fs::is_regular_file(p, ec)) return std::nullopt;
        std::ifstream in(p, std::ios::binary);
        if (!in) return std::nullopt;
        // One read into a buffer of the file's size; the loop only runs on when the
        // file grew meanwhile.
        std::string bytes;
        const auto size = fs::file_size(p, ec);
        bytes.resize(ec ? 0 : static_cast<std::size_t>(size));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        if (in.bad()) return std::nullopt;
        if (in) {
            char buffer[65536];
            while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
                bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
            if (in.bad()) return std::nullopt;
        }
        return bytes;
    } catch (...) {
        return std::nullopt;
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
