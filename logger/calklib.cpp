#include "logger/calklib.hpp"

#include "common/dat_func.hpp"
#include "common/daylog.hpp"
#include "common/file_io.hpp"
#include "logger/teisu.hpp"
#include "platform/platform.hpp"
#include "platform/utf8.hpp"

#include <cstdio>
#include <filesystem>
#include <vector>

namespace calklib {

namespace {

// Anything at the path, or a path that cannot be looked at, may hold bytes to keep.
bool something_at(std::string_view path) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(file_io::fs_path(path), ec);
    return status.type() != std::filesystem::file_type::not_found;
}

}  // namespace

DayFile read_day_file(std::string_view path) {
    DayFile out;
    const auto bytes = file_io::read_file(path);
    if (!bytes) {
        out.whole = !something_at(path);
        // Only a missing file in a folder that is there is a day not begun yet.
        std::error_code ec;
        const std::string folder = file_io::folder_part(path);
        out.reached = out.whole && std::filesystem::is_directory(file_io::fs_path(folder.empty() ? "." : folder), ec);
        return out;
    }
    const daylog::DayScan scan = daylog::scan_day(*bytes);
    out.whole = scan.whole();
    if (scan.records.empty()) return out;
    // The scan decides which records count; the codec gives them whole. Both read the
    // same mapping (a repeated stamp in its first place), so the records that count are
    // its first entries.
    auto value = value_codec::decode_value(*bytes);
    if (!value || !value->is_object() || value->size() < scan.records.size()) {
        out.whole = false;
        return out;
    }
    auto& entries = value->get_ref<Value::object_t&>();
    while (entries.size() > scan.records.size()) entries.pop_back();
    out.day = std::move(*value);
    return out;
}

Value read_binaryfile(std::string_view path) { return read_day_file(path).day; }

bool keep_damaged(std::string_view path, std::string_view time) {
    // The store keeps every data file the same way; a day file is one more of them.
    return dat_func::keep_beside(path, time);
}

bool write_binaryfile(std::string_view path, const Value& value, bool* folder_flushed) {
    return dat_func::write_binaryfile(path, value, folder_flushed);
}

void logdata_to_txt(std::string_view path, const Value& records) {
    for (const auto& [stamp, record] : records.items()) {
        std::string line = stamp;
        line += ',';
        line += record.value(daylog::KEY_EXE, "");
        line += ',';
        line += record.value(daylog::KEY_TITLE, "");
        platform::append_line_system_codepage(std::string(path), line);
    }
}

std::string encord_check(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {  // every ASCII character is in code page 932
            out += text[pos++];
            continue;
        }
        const auto cp = utf8::next(text, pos);
        if (cp && platform::cp932_representable(*cp)) utf8::append(out, *cp);
    }
    return out;
}

std::string bound_text(std::string text, std::size_t max_bytes) {
    if (text.size() <= max_bytes) return text;
    std::size_t cut = max_bytes;
    // Back over continuation bytes to the first byte of the character that does not fit.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    return text;
}

std::optional<std::string> free_stamp(const Value& day, const std::string& stamp) {
    if (!day.contains(stamp)) return stamp;
    const int at = daylog::stamp_seconds(stamp);
    if (at < 0) return std::nullopt;
    // One pass over the day for the seconds taken, so a day already crowded with repeats
    // costs no search per second.
    std::vector<bool> taken(86'400, false);
    for (const auto& [key, _] : day.items())
        if (const int second = daylog::stamp_seconds(key); second >= 0) taken[static_cast<std::size_t>(second)] = true;
    const auto text = [](int s) {
        char out[9];
        std::snprintf(out, sizeof out, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
        return std::string(out);
    };
    for (int s = at + 1; s < 86'400; ++s)
        if (!taken[static_cast<std::size_t>(s)]) return text(s);
    for (int s = at - 1; s >= 0; --s)
        if (!taken[static_cast<std::size_t>(s)]) return text(s);
    return std::nullopt;
}

Value merge_days(Value theirs, const Value& ours) {
    if (!theirs.is_object()) theirs = Value::object();
    for (const auto& [stamp, record] : ours.items()) {
        const auto found = theirs.find(stamp);
        if (found != theirs.end() && *found == record) continue;  // ours, already written
        if (const auto free = free_stamp(theirs, stamp)) theirs[*free] = record;
    }
    return theirs;
}

std::string today_str(std::string_view pattern, const LocalTime& now) {
    // The logger's patterns are its own constants, all of known fields.
    return format_time(now, pattern).value_or("");
}

}  // namespace calklib
