#include "common/file_io.hpp"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace file_io {
namespace {

bool target_writable(const fs::path& target) {
    std::error_code ec;
    const auto st = fs::status(target, ec);
    if (st.type() == fs::file_type::not_found) return true;
    if (ec || st.type() != fs::file_type::regular) return false;
    // Mode bits, not access(): a read-only file must stay unchanged even for root,
    // who could rename over it.
    constexpr auto write_bits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((st.permissions() & write_bits) == fs::perms::none) return false;
#ifndef _WIN32
    if (::access(target.c_str(), W_OK) != 0) return false;
#endif
    return true;
}

fs::path temp_path_for(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
#ifdef _WIN32
    const auto pid = static_cast<unsigned long>(::GetCurrentProcessId());
#else
    const auto pid = static_cast<unsigned long>(::getpid());
#endif
    const std::string suffix = ".tmp-" + std::to_string(pid) + "-" + std::to_string(counter.fetch_add(1));
    return target.parent_path() /
           fs::path(u8"." + target.filename().u8string() + std::u8string(suffix.begin(), suffix.end()));
}

bool rename_over(const fs::path& from, const fs::path& to) {
#ifdef _WIN32
    return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
#else
    return ::rename(from.c_str(), to.c_str()) == 0;
#endif
}

}  // namespace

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
        const auto target = fs_path(path);
        if (!target_writable(target)) return false;
        const auto temp = temp_path_for(target);
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            if (!out) return false;
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            out.flush();
            if (!out) {
                out.close();
                std::error_code ec;
                fs::remove(temp, ec);
                return false;
            }
        }
        if (!rename_over(temp, target)) {
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}

WriteResult write_file(std::string_view path, std::string_view bytes) {
    if (!make_folder_of(path)) return WriteResult::folder_failed;
    return replace_file(path, bytes) ? WriteResult::written : WriteResult::file_failed;
}

}  // namespace file_io
