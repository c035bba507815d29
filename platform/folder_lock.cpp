// The name a log folder's lock goes by: the same for every path that names the folder,
// whoever asks and from wherever.
#include "platform/platform.hpp"

#include <cstdint>
#include <cstdio>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

std::string folder_lock_key(const std::string& folder) {
    std::u8string name(folder.begin(), folder.end());
    if (name.empty()) name = u8".";
    const fs::path given(name);
    std::error_code ec;
    fs::path full = fs::absolute(given, ec);
    if (ec) full = given;
    // Links resolved as far as the folder exists, so "../log" and the path it leads to meet.
    const fs::path canonical = fs::weakly_canonical(full, ec);
    const auto text = (ec ? full.lexically_normal() : canonical.lexically_normal()).generic_u8string();
    std::string key(text.begin(), text.end());
    while (key.size() > 1 && key.back() == '/') key.pop_back();
#ifdef _WIN32
    // Windows names files without regard to case.
    for (char& c : key)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
#endif
    // FNV-1a: the path may be longer than an object's or a file's name may be.
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : key) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
    return out;
}

}  // namespace platform
