#include "common/idleset.hpp"

#include "common/dat_func.hpp"
#include "common/file_io.hpp"

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace idleset {

bool is_on(const Value& value) {
    // An unsigned count past the signed range reads as negative here, so out of range too.
    if (!value.is_number_integer()) return false;
    const auto minutes = value.get<std::int64_t>();
    return minutes >= MINUTES_MIN && minutes <= MINUTES_MAX;
}

int read_minutes(std::string_view path) {
    // The logger reads this every minute: a file longer than any MessagePack integer is
    // damaged and is not read at all, however large it is.
    std::error_code error;
    const auto size = std::filesystem::file_size(file_io::fs_path(path), error);
    if (!error && size > MAX_BYTES) {
        dat_func::note_read(path, dat_func::ReadOutcome::damaged);
        return OFF;
    }
    // A stored OFF is a setting like any other, not damage.
    const auto setting = [](const Value& v) { return is_on(v) || (v.is_number_integer() && v == Value(OFF)); };
    const Value value = dat_func::dat_read_bin(path, Value(OFF), setting);
    return is_on(value) ? static_cast<int>(value.get<std::int64_t>()) : OFF;
}

Value minutes_value(int minutes) {
    return Value(minutes >= MINUTES_MIN && minutes <= MINUTES_MAX ? minutes : OFF);
}

}  // namespace idleset
