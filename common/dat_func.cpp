/*
 * Reads and writes files as encoded values or lines of text, and keeps the bytes of a damaged file
 * from being lost when a write replaces it. The dat_ readers record each outcome in one set of
 * paths shared by the whole process. Every writer here looks its path up in that set first, copies
 * a noted file's bytes beside it and clears the note, and gives up when the copy fails. The
 * protection therefore depends on a dat_ read coming before the write in the same process.
 */
#include "common/dat_func.hpp"

#include "common/clock.hpp"
#include "platform/utf8.hpp"

#include <filesystem>
#include <mutex>
#include <set>
#include <system_error>

namespace dat_func {
namespace {

namespace fs = std::filesystem;

// The paths whose bytes a store read found damaged and no store write has kept yet, by
// absolute path: the two programs' relative paths and a test's changing folder all meet.
class DamagedFiles {
public:
    // The key is worked out before the lock is taken, so the mutex covers the set alone.
    void note(std::string_view path, bool damaged) {
        const auto key = key_of(path);
        std::lock_guard lock(mutex_);
        if (damaged) paths_.insert(key);
        else paths_.erase(key);
    }
    bool noted(std::string_view path) {
        const auto key = key_of(path);
        std::lock_guard lock(mutex_);
        return paths_.count(key) != 0;
    }

private:
    // Normalising works on the text alone: from /x/Reader, "../dat/a.dat" becomes /x/dat/a.dat,
    // and symbolic links are not resolved. A relative path is tied to the folder current at the
    // time of the call.
    static std::string key_of(std::string_view path) {
        std::error_code ec;
        const fs::path p = file_io::fs_path(path);
        const fs::path absolute = fs::absolute(p, ec);
        const auto text = (ec ? p : absolute).lexically_normal().generic_u8string();
        return std::string(text.begin(), text.end());
    }

    std::mutex mutex_;
    std::set<std::string> paths_;
};

DamagedFiles& damaged_files() {
    static DamagedFiles files;
    return files;
}

// Links are not followed, so a dangling link counts as something. So does a path whose status
// cannot be read, since only a definite "not found" gives false.
bool something_at(std::string_view path) {
    std::error_code ec;
    const auto status = fs::symlink_status(file_io::fs_path(path), ec);
    return status.type() != fs::file_type::not_found;
}

// With `note` false the record stays as it is, whatever the read finds. Bytes that are not valid
// UTF-8 count as damaged, not just unreadable ones.
std::optional<std::vector<std::string>> read_lines(std::string_view path, bool note) {
    auto bytes = file_io::read_file(path);
    if (!bytes) {
        if (note) note_read(path, unread_outcome(path));
        return std::nullopt;
    }
    if (!utf8::is_valid(*bytes)) {
        if (note) note_read(path, ReadOutcome::damaged);
        return std::nullopt;
    }
    if (note) note_read(path, ReadOutcome::read);
    return split_lines(*bytes);
}

// Whether a copy kept beside `path` already holds exactly `bytes`: one copy of each
// content is enough, however often a write over the file is tried.
bool kept_already(std::string_view path, const std::string& bytes) {
    std::error_code ec;
    const fs::path file = file_io::fs_path(path);
    // A bare file name has an empty parent, which cannot be listed; "." stands in for it.
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string suffix = DAMAGED_SUFFIX;
    const auto prefix = file.filename().u8string() + std::u8string(suffix.begin(), suffix.end());
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto name = it->path().filename().u8string();
        if (!name.starts_with(prefix)) continue;
        std::error_code size_ec;
        // The size is compared first, so only copies of equal length are read in full. An entry
        // that gives no size is passed over.
        if (it->file_size(size_ec) != bytes.size() || size_ec) continue;
        const auto text = it->path().u8string();
        const auto kept = file_io::read_file(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
        if (kept && *kept == bytes) return true;
    }
    return false;
}

// Before a store write replaces a file remembered as damaged: its bytes go beside it.
bool keep_if_noted(std::string_view path) {
    if (!damaged_files().noted(path)) return true;
    const auto time = format_time(system_local_time(), "%Y%m%d-%H%M%S");
    // On failure the note stays, so the next write tries the copy again before it may replace the
    // file.
    if (!time || !keep_beside(path, *time)) return false;
    note_read(path, ReadOutcome::read);
    return true;
}

// The order matters: the damaged bytes must be copied before replace_file puts the new ones in
// their place. A failed copy is reported as file_failed, with the old file left as it was.
WriteResult store_write(std::string_view path, std::string_view bytes) {
    if (!file_io::make_folder_of(path)) return WriteResult::folder_failed;
    if (!keep_if_noted(path)) return WriteResult::file_failed;
    return file_io::replace_file(path, bytes) ? WriteResult::written : WriteResult::file_failed;
}

}  // namespace

void note_read(std::string_view path, ReadOutcome outcome) {
    try {
        // A missing file clears the note just as a good read does: there are no bytes left to
        // keep.
        damaged_files().note(path, outcome == ReadOutcome::damaged);
    } catch (...) {
        // No memory for the note: the file is then replaced as it always was.
    }
}

ReadOutcome unread_outcome(std::string_view path) {
    return something_at(path) ? ReadOutcome::damaged : ReadOutcome::missing;
}

bool keep_beside(std::string_view path, std::string_view time) {
    try {
        const auto bytes = file_io::read_file(path);
        // Nothing at the path means nothing to lose, so the write may go on; something that is
        // there but cannot be read stops it.
        if (!bytes) return !something_at(path);
        if (kept_already(path, *bytes)) return true;
        const std::string base = std::string(path) + DAMAGED_SUFFIX + std::string(time);
        std::string kept = base;
        // Two different contents kept within one second share a time stamp, so later ones get -2,
        // -3 and so on up to -1000, and no earlier copy is overwritten.
        for (int n = 2; something_at(kept); ++n) {
            if (n > 1000) return false;
            kept = base + "-" + std::to_string(n);
        }
        return file_io::replace_file(kept, *bytes);
    } catch (...) {
        return false;
    }
}

// A default of 1.0 accepts a stored 1, but a default of 1 refuses 1.5. Kinds not named here, such
// as null, must match the type exactly.
bool same_kind(const Value& expected, const Value& value) {
    if (expected.is_number_float()) return value.is_number();
    if (expected.is_number_integer()) return value.is_number_integer();
    if (expected.is_string()) return value.is_string();
    if (expected.is_array()) return value.is_array();
    if (expected.is_object()) return value.is_object();
    return expected.type() == value.type();
}

Value dat_read_bin(std::string_view path, const Value& default_value) {
    return dat_read_bin(path, default_value,
                        [&](const Value& v) { return same_kind(default_value, v); });
}

Value dat_read_bin(std::string_view path, const Value& default_value, const ShapeCheck& shape_ok) {
    const auto bytes = file_io::read_file(path);
    if (!bytes) {
        note_read(path, unread_outcome(path));
        return default_value;
    }
    try {
        auto value = value_codec::decode_value(*bytes);
        if (value && shape_ok(*value)) {
            note_read(path, ReadOutcome::read);
            return std::move(*value);
        }
    } catch (...) {
        // A shape check that trips over an unexpected value means the wrong shape.
    }
    // Bytes that do not decode, a refused shape and an exception all end here, so the next write
    // keeps the file's bytes first.
    note_read(path, ReadOutcome::damaged);
    return default_value;
}

WriteResult dat_write_bin(std::string_view path, const Value& value) {
    return store_write(path, value_codec::encode_value(value));
}

std::string dat_read_txt(std::string_view path, std::string_view default_text) {
    auto lines = read_lines(path, true);
    if (!lines) return std::string(default_text);
    // An empty file gives empty text, not the default; lines after the first are dropped.
    return lines->empty() ? std::string() : std::move(lines->front());
}

std::vector<std::string> dat_read_txtlist(std::string_view path,
                                          const std::vector<std::string>& default_lines) {
    auto lines = read_lines(path, true);
    return lines ? std::move(*lines) : default_lines;
}

WriteResult dat_write_txt(std::string_view path, std::string_view text) {
    return store_write(path, text);
}

// Ends a line at \n, \r or \r\n: "a\r\nb\n\nc" gives a, b, an empty line and c. A line end that
// closes the text adds no empty line after it, and empty text gives no lines.
std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

std::vector<std::string> read_txt_to_list(std::string_view path) {
    auto lines = read_lines(path, false);
    return lines ? std::move(*lines) : std::vector<std::string>{};
}

// Unlike store_write, this does not make the folder first.
bool write_txt(std::string_view path, std::string_view text) {
    return keep_if_noted(path) && file_io::replace_file(path, text);
}

std::optional<Value> read_binaryfile(std::string_view path) {
    auto bytes = file_io::read_file(path);
    if (!bytes) return std::nullopt;
    return value_codec::decode_value(*bytes);
}

// When the damaged bytes cannot be kept, `folder_flushed` is left unset, as replace_file is not
// reached.
bool write_binaryfile(std::string_view path, const Value& value, bool* folder_flushed) {
    return keep_if_noted(path) && file_io::replace_file(path, value_codec::encode_value(value), folder_flushed);
}

}  // namespace dat_func
