#include "viewer/model/data_root.hpp"

#include "common/file_io.hpp"

#include <system_error>

namespace {

std::string utf8_text(const std::filesystem::path& path) {
    const auto u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

}  // namespace

DataRoot::DataRoot(const std::filesystem::path& folder) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(folder, ec);
    folder_ = utf8_text(ec ? folder : absolute);
}

DataRoot DataRoot::working_folder() {
    std::error_code ec;
    const auto here = std::filesystem::current_path(ec);
    return DataRoot(ec ? std::filesystem::path(".") : here);
}

std::string DataRoot::at(std::string_view name) const {
    // "C:x" and "\x" are not absolute on Windows, but they do not name a place under the
    // folder either: they stay as the user wrote them.
    const std::filesystem::path path = file_io::fs_path(name);
    if (path.has_root_name() || path.has_root_directory()) return std::string(name);
    std::string out = folder_;
    if (!out.empty() && out.back() != '/' && out.back() != '\\') out += '/';
    out += name;
    return out;
}
