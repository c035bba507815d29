#include "common/presentset.hpp"

#include "common/dat_func.hpp"
#include "common/file_io.hpp"
#include "platform/utf8.hpp"

#include <filesystem>
#include <system_error>

namespace presentset {
namespace {

// The logger reads these every minute: a file longer than any value they may hold is
// damaged and is not read at all, however large it is.
bool oversized(std::string_view path, std::uintmax_t max_bytes) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file_io::fs_path(path), error);
    if (error || size <= max_bytes) return false;
    dat_func::note_read(path, dat_func::ReadOutcome::damaged);
    return true;
}

}  // namespace

bool is_name(std::string_view name) {
    return !name.empty() && name.size() <= NAME_BYTES_MAX && utf8::is_valid(name);
}

bool is_names_value(const Value& value) {
    if (!value.is_array() || value.size() > NAMES_MAX) return false;
    for (const auto& item : value)
        if (!item.is_string() || !is_name(item.get_ref<const std::string&>())) return false;
    return true;
}

std::vector<std::string> read_names(std::string_view path) {
    if (oversized(path, MAX_BYTES)) return {};
    const Value value = dat_func::dat_read_bin(path, Value::array(), is_names_value);
    std::vector<std::string> names;
    names.reserve(value.size());
    for (const auto& item : value) names.push_back(item.get<std::string>());
    return names;
}

bool read_keep(std::string_view path) {
    if (oversized(path, KEEP_MAX_BYTES)) return KEEP_DEFAULT;
    const Value value = dat_func::dat_read_bin(path, Value(KEEP_DEFAULT), [](const Value& v) { return v.is_boolean(); });
    return value.get<bool>();
}

}  // namespace presentset
