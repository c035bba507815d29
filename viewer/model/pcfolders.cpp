#include "viewer/model/pcfolders.hpp"

#include "common/dat_func.hpp"
#include "common/daylog.hpp"
#include "common/file_io.hpp"
#include "viewer/model/binaryset.hpp"
#include "common/case_fold.hpp"
#include "viewer/model/cash.hpp"
#include "viewer/model/teisu_model.hpp"

#include <filesystem>
#include <system_error>

namespace pcfolders {
namespace {

bool ends_with_separator(const std::string& text) {
    return !text.empty() && (text.back() == '/' || text.back() == '\\');
}

bool is_prefix(const std::string& text) {
    return !text.empty() && text.size() <= teisu::PCFOLDER_BYTES_MAX && ends_with_separator(text);
}

bool is_pcfolder_value(const Value& value) {
    if (!value.is_array() || value.size() > teisu::PCFOLDERS_MAX) return false;
    for (const auto& item : value)
        if (!item.is_string() || !is_prefix(item.get_ref<const std::string&>())) return false;
    return true;
}

// The folder a prefix names, as one comparable text: absolute, "." and ".." resolved
// without touching the disk (an offline drive must not stall a build), no trailing
// separator; case does not count on Windows.
std::string folder_key(const std::string& prefix) {
    std::error_code ec;
    std::filesystem::path p = file_io::fs_path(prefix);
    const auto absolute = std::filesystem::absolute(p, ec);
    if (!ec) p = absolute;
    p = p.lexically_normal();
    const auto u8 = p.generic_u8string();
    std::string key(u8.begin(), u8.end());
    while (key.size() > 1 && key.back() == '/') key.pop_back();
#ifdef _WIN32
    key = casefold(key);
#endif
    return key;
}

// One folder of the list as it is compared with the others: its text, and the folder
// itself while it is there.
struct FolderIdentity {
    std::string key;
    std::filesystem::path path;
};

FolderIdentity identity_of(const std::string& prefix) { return {folder_key(prefix), file_io::fs_path(prefix)}; }

bool same_folder(const FolderIdentity& a, const FolderIdentity& b) {
    if (a.key == b.key) return true;
    // The same device and file (the OS's file id on Windows): false, and no error kept,
    // when either is missing or cannot be looked at.
    std::error_code ec;
    const bool same = std::filesystem::equivalent(a.path, b.path, ec);
    return !ec && same;
}

}  // namespace

std::vector<std::string> read_pcfolders() {
    const Value v = dat_func::dat_read_bin(teisu::DAT_PCFOLDERS_PATH, Value::array(), is_pcfolder_value);
    return v.get<std::vector<std::string>>();
}

bool is_pcfolder_list(const std::vector<std::string>& prefixes) {
    if (prefixes.size() > teisu::PCFOLDERS_MAX) return false;
    for (const auto& p : prefixes)
        if (!is_prefix(p)) return false;
    return true;
}

bool write_pcfolders(const std::vector<std::string>& prefixes) {
    if (!is_pcfolder_list(prefixes)) return false;
    if (dat_func::dat_write_bin(teisu::DAT_PCFOLDERS_PATH, Value(prefixes)) == dat_func::WriteResult::folder_failed)
        return false;
    // The cache's entries were summed over the old list: none may count for the new one.
    cash::clear_cache();
    return true;
}

std::string folder_prefix(const std::string& folder) {
    std::string out = folder;
#ifdef _WIN32
    for (auto& c : out)
        if (c == '\\') c = '/';
#endif
    if (out.empty()) return out;
    while (ends_with_separator(out)) out.pop_back();
    return out + "/";  // a root ("/" or "C:\") comes back as its own prefix
}

std::string pc_name(const std::string& prefix) {
    std::string folder = prefix;
    while (ends_with_separator(folder)) folder.pop_back();
    const auto split = folder.find_last_of("/\\");
    std::string name = split == std::string::npos ? folder : folder.substr(split + 1);
    return name.empty() ? prefix : name;
}

std::string day_file_pattern(const std::string& prefix) {
    std::string out;
    for (char c : prefix) {
        out += c;
        if (c == '%') out += '%';  // a folder name may hold "%"
    }
    return out + teisu::LOGFILE_STYLE;
}

std::vector<LogFolder> log_folders(const std::string& own, const std::vector<std::string>& listed) {
    std::vector<LogFolder> out{{own, pc_name(own)}};
    if (listed.empty()) return out;  // one PC: not even the working folder is looked up
    std::vector<FolderIdentity> met{identity_of(own)};
    for (const auto& prefix : listed) {
        FolderIdentity folder = identity_of(prefix);
        bool seen = false;
        for (const auto& m : met) seen = seen || same_folder(m, folder);
        if (seen) continue;
        met.push_back(std::move(folder));
        out.push_back({prefix, pc_name(prefix)});
    }
    return out;
}

std::string own_prefix() {
    if constexpr (teisu::DEBUGMODE) return teisu::DEBUG_LOG_DIR;
    return daylog::read_log_prefix(teisu::DAT_LOGDIR_PATH, teisu::DAT_LOGDIR_DEF);
}

Clash folder_clash(const std::string& own, const std::vector<std::string>& listed, const std::string& prefix) {
    const FolderIdentity folder = identity_of(prefix);
    if (same_folder(identity_of(own), folder)) return {FolderClash::own, 0};
    for (std::size_t i = 0; i < listed.size(); ++i)
        if (same_folder(identity_of(listed[i]), folder)) return {FolderClash::listed, i};
    return {};
}

bool folder_readable(const std::string& prefix) {
    std::error_code ec;
    std::filesystem::directory_iterator it(file_io::fs_path(prefix), ec);
    return !ec;
}

}  // namespace pcfolders
