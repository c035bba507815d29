#include "viewer/model/pcfolders.hpp"

#include "common/dat_func.hpp"
#include "common/daylog.hpp"
#include "common/file_io.hpp"
#include "platform/utf8.hpp"
#include "viewer/model/binaryset.hpp"
#include "common/case_fold.hpp"
#include "viewer/model/cash.hpp"
#include "viewer/model/teisu_model.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

namespace pcfolders {
namespace {

bool ends_with_separator(const std::string& text) {
    return !text.empty() && (text.back() == '/' || text.back() == '\\');
}

bool is_prefix(const std::string& text) {
    return !text.empty() && text.size() <= teisu::PCFOLDER_BYTES_MAX && ends_with_separator(text);
}

// The file's shape: a list no longer than the limit. Its entries are judged one by one.
bool is_pcfolder_value(const Value& value) { return value.is_array() && value.size() <= teisu::PCFOLDERS_MAX; }

std::optional<PcEntry> entry_of(const Value& item) {
    if (item.is_string()) {
        const auto& prefix = item.get_ref<const std::string&>();
        if (is_prefix(prefix)) return PcEntry{prefix, ""};
        return std::nullopt;
    }
    if (!item.is_array() || item.size() != 2 || !item[0].is_string() || !item[1].is_string()) return std::nullopt;
    const auto& prefix = item[0].get_ref<const std::string&>();
    const auto& name = item[1].get_ref<const std::string&>();
    if (!is_prefix(prefix) || !is_pc_name(name)) return std::nullopt;
    return PcEntry{prefix, name};
}

// A folder name that says only what the folder holds, not whose it is.
bool generic_name(const std::string& name) {
    std::string lower;
    for (char c : name) lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return lower == "log" || lower == "logs";
}

// The folder a prefix names: absolute (a relative one under `root`), "." and ".." resolved
// without touching the disk (an offline drive must not stall a build), no trailing separator.
std::string absolute_text(const DataRoot& root, const std::string& prefix) {
    std::error_code ec;
    std::filesystem::path p = file_io::fs_path(root.at(prefix));
    const auto absolute = std::filesystem::absolute(p, ec);
    if (!ec) p = absolute;
    p = p.lexically_normal();
    const auto u8 = p.generic_u8string();
    std::string key(u8.begin(), u8.end());
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

// The same as one comparable text: case does not count on Windows.
std::string folder_key(const DataRoot& root, const std::string& prefix) {
#ifdef _WIN32
    return casefold(absolute_text(root, prefix));
#else
    return absolute_text(root, prefix);
#endif
}

// One folder of the list as it is compared with the others: its text, and the folder
// itself while it is there.
struct FolderIdentity {
    std::string key;
    std::filesystem::path path;
    bool on_disk = true;  // false for a folder that did not answer: its text alone counts
};

FolderIdentity identity_of(const DataRoot& root, const std::string& prefix, bool on_disk = true) {
    return {folder_key(root, prefix), file_io::fs_path(root.at(prefix)), on_disk};
}

bool same_folder(const FolderIdentity& a, const FolderIdentity& b) {
    if (a.key == b.key) return true;
    if (!a.on_disk || !b.on_disk) return false;
    // The same device and file (the OS's file id on Windows): false, and no error kept,
    // when either is missing or cannot be looked at.
    std::error_code ec;
    const bool same = std::filesystem::equivalent(a.path, b.path, ec);
    return !ec && same;
}

}  // namespace

std::vector<PcEntry> read_pc_entries(const DataRoot& root) {
    // Read and written under the one name, so a damaged file is kept before it is replaced.
    const std::string file = root.at(teisu::DAT_PCFOLDERS_PATH);
    const Value v = dat_func::dat_read_bin(file, Value::array(), is_pcfolder_value);
    std::vector<PcEntry> out;
    for (const auto& item : v)
        if (auto entry = entry_of(item)) out.push_back(std::move(*entry));
    // An entry left out is not lost: the next write keeps the file's bytes beside it.
    if (out.size() != v.size()) dat_func::note_read(file, dat_func::ReadOutcome::damaged);
    return out;
}

std::vector<std::string> read_pcfolders(const DataRoot& root) {
    std::vector<std::string> out;
    for (auto& entry : read_pc_entries(root)) out.push_back(std::move(entry.prefix));
    return out;
}

bool is_pc_name(const std::string& name) {
    if (name.size() > teisu::PCNAME_BYTES_MAX || !utf8::is_valid(name)) return false;
    bool blank = true;
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) return false;
        if (c != ' ') blank = false;
    }
    return !blank;
}

bool is_pcfolder_list(const std::vector<std::string>& prefixes) {
    if (prefixes.size() > teisu::PCFOLDERS_MAX) return false;
    for (const auto& p : prefixes)
        if (!is_prefix(p)) return false;
    return true;
}

namespace {

bool write_entries(const DataRoot& root, const std::vector<PcEntry>& entries, bool clear_cache) {
    if (entries.size() > teisu::PCFOLDERS_MAX) return false;
    Value list = Value::array();
    std::vector<std::string> prefixes;
    for (const auto& e : entries) {
        if (!is_prefix(e.prefix) || (!e.name.empty() && !is_pc_name(e.name))) return false;
        list.push_back(e.name.empty() ? Value(e.prefix) : Value::array({e.prefix, e.name}));
        prefixes.push_back(e.prefix);
    }
    if (dat_func::dat_write_bin(root.at(teisu::DAT_PCFOLDERS_PATH), list) == dat_func::WriteResult::folder_failed)
        return false;
    // The cache's entries were summed over the old list: none may count for the new one.
    if (clear_cache) cash::clear_cache(root);
    return true;
}

}  // namespace

bool write_pc_entries(const DataRoot& root, const std::vector<PcEntry>& entries) {
    return write_entries(root, entries, true);
}

bool rename_pcs(const DataRoot& root, const std::vector<PcEntry>& entries) {
    std::vector<std::string> prefixes;
    for (const auto& e : entries) prefixes.push_back(e.prefix);
    if (read_pcfolders(root) != prefixes) return false;
    return write_entries(root, entries, false);  // a name counts in no figure
}

bool write_pcfolders(const DataRoot& root, const std::vector<std::string>& prefixes) {
    if (!is_pcfolder_list(prefixes)) return false;
    const std::vector<PcEntry> stored = read_pc_entries(root);
    std::vector<PcEntry> entries;
    for (const auto& prefix : prefixes) {
        const auto named = std::find_if(stored.begin(), stored.end(), [&](const PcEntry& e) { return e.prefix == prefix; });
        entries.push_back({prefix, named == stored.end() ? std::string() : named->name});
    }
    return write_pc_entries(root, entries);
}

std::string read_own_name(const DataRoot& root) {
    const Value v = dat_func::dat_read_bin(root.at(teisu::DAT_PCNAME_PATH), Value(""), [](const Value& value) {
        return value.is_string() && (value.get_ref<const std::string&>().empty() || is_pc_name(value.get_ref<const std::string&>()));
    });
    return v.get<std::string>();
}

bool write_own_name(const DataRoot& root, const std::string& name) {
    if (!name.empty() && !is_pc_name(name)) return false;
    return dat_func::dat_write_bin(root.at(teisu::DAT_PCNAME_PATH), Value(name)) !=
           dat_func::WriteResult::folder_failed;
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

std::string pc_name(const DataRoot& root, const std::string& prefix) {
    std::string folder = prefix;
    while (ends_with_separator(folder)) folder.pop_back();
    const auto last_name = [](const std::string& path) {
        const auto split = path.find_last_of("/\\");
        return split == std::string::npos ? path : path.substr(split + 1);
    };
    std::string name = last_name(folder);
    if (generic_name(name)) {
        // Whose log it is shows one folder up; a relative prefix has its parent under
        // the root, looked up by name only.
        std::string parent = folder.substr(0, folder.size() - name.size());
        while (ends_with_separator(parent)) parent.pop_back();
        if (parent.empty() || last_name(parent) == ".." || last_name(parent) == ".") {
            const std::string key = absolute_text(root, prefix);  // its spelling kept
            parent = key.substr(0, key.size() - std::min(key.size(), name.size()));
            while (ends_with_separator(parent)) parent.pop_back();
        }
        const std::string above = last_name(parent);
        if (!above.empty() && above != ".." && above != "." && above.back() != ':') name = above;
    }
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

std::vector<LogFolder> log_folders(const DataRoot& root, const std::string& own,
                                   const std::vector<std::string>& listed) {
    std::vector<PcEntry> entries;
    for (const auto& prefix : listed) entries.push_back({prefix, ""});
    return log_folders(root, own, "", entries);
}

std::vector<LogFolder> log_folders(const DataRoot& root, const std::string& own, const std::string& own_name,
                                   const std::vector<PcEntry>& listed, const std::vector<bool>& answering) {
    // One PC: not a folder is looked at on disk.
    std::vector<LogFolder> out{{own, own_name.empty() ? pc_name(root, own) : own_name}};
    if (listed.empty()) return out;
    std::vector<FolderIdentity> met{identity_of(root, own)};
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const PcEntry& entry = listed[i];
        FolderIdentity folder = identity_of(root, entry.prefix, i >= answering.size() || answering[i]);
        bool seen = false;
        for (const auto& m : met) seen = seen || same_folder(m, folder);
        if (seen) continue;
        met.push_back(std::move(folder));
        out.push_back({entry.prefix, entry.name.empty() ? pc_name(root, entry.prefix) : entry.name, i});
    }
    return out;
}

std::string own_prefix(const DataRoot& root) {
    if constexpr (teisu::DEBUGMODE) return teisu::DEBUG_LOG_DIR;
    return daylog::read_log_prefix(root.at(teisu::DAT_LOGDIR_PATH), teisu::DAT_LOGDIR_DEF);
}

Clash folder_clash(const DataRoot& root, const std::string& own, const std::vector<std::string>& listed,
                   const std::string& prefix) {
    const FolderIdentity folder = identity_of(root, prefix);
    if (same_folder(identity_of(root, own), folder)) return {FolderClash::own, 0};
    for (std::size_t i = 0; i < listed.size(); ++i)
        if (same_folder(identity_of(root, listed[i]), folder)) return {FolderClash::listed, i};
    return {};
}

bool folder_readable(const DataRoot& root, const std::string& prefix) {
    std::error_code ec;
    std::filesystem::directory_iterator it(file_io::fs_path(root.at(prefix)), ec);
    return !ec;
}

}  // namespace pcfolders
