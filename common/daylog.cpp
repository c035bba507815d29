#include "common/daylog.hpp"

namespace daylog {

std::string exe_of(std::string_view path) {
    const auto pos = path.find_last_of("/\\");
    return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

Value make_log_record(std::string_view path, std::string_view exe, std::string_view title,
                      std::int64_t timespan) {
    Value record = Value::object();
    record[KEY_PATH] = std::string(path);
    record[KEY_EXE] = std::string(exe);
    record[KEY_TITLE] = std::string(title);
    record[KEY_TIMESPAN] = timespan;
    return record;
}

bool is_log_record(const Value& value) {
    if (!value.is_object() || value.size() != 4) return false;
    for (const char* key : {KEY_PATH, KEY_EXE, KEY_TITLE}) {
        const auto it = value.find(key);
        if (it == value.end() || !it->is_string()) return false;
    }
    const auto it = value.find(KEY_TIMESPAN);
    return it != value.end() && it->is_number_integer();
}

bool is_day_log(const Value& value) {
    if (!value.is_object()) return false;
    for (const auto& [stamp, record] : value.items()) {
        if (!is_log_record(record)) return false;
    }
    return true;
}

}  // namespace daylog
