#include "logger/calklib.hpp"

#include "common/dat_func.hpp"
#include "common/daylog.hpp"
#include "platform/platform.hpp"
#include "platform/utf8.hpp"

namespace calklib {

Value read_binaryfile(std::string_view path) {
    auto value = dat_func::read_binaryfile(path);
    if (value && daylog::is_day_log(*value)) return std::move(*value);
    return Value::object();
}

bool write_binaryfile(std::string_view path, const Value& value) {
    return dat_func::write_binaryfile(path, value);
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

std::string today_str(std::string_view pattern, const LocalTime& now) {
    return format_local_time(now, pattern);
}

}  // namespace calklib
