// The one whole-file writer of both programs: the store, the day files and the Linux
// start-up entry all replace their files through it, with one rule for what may be replaced.
#include "platform/platform.hpp"

#include <atomic>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace platform {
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

bool replace_file(const fs::path& target, std::string_view bytes) {
    try {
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

}  // namespace platform
