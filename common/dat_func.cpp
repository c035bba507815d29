#include "common/dat_func.hpp"

#include "platform/utf8.hpp"

namespace dat_func {
namespace {

std::optional<std::vector<std::string>> read_lines(std::string_view path) {
    auto bytes = file_io::read_file(path);
    if (!bytes || !utf8::is_valid(*bytes)) return std::nullopt;
    return split_lines(*bytes);
}

}  // namespace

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
    try {
        auto value = read_binaryfile(path);
        if (value && shape_ok(*value)) return std::move(*value);
    } catch (...) {
        // A shape check that trips over an unexpected value means the wrong shape.
    }
    return default_value;
}

WriteResult dat_write_bin(std::string_view path, const Value& value) {
    return file_io::write_file(path, value_codec::encode_value(value));
}

std::string dat_read_txt(std::string_view path, std::string_view default_text) {
    auto lines = read_lines(path);
    if (!lines) return std::string(default_text);
    return lines->empty() ? std::string() : std::move(lines->front());
}

std::vector<std::string> dat_read_txtlist(std::string_view path,
                                          const std::vector<std::string>& default_lines) {
    auto lines = read_lines(path);
    return lines ? std::move(*lines) : default_lines;
}

WriteResult dat_write_txt(std::string_view path, std::string_view text) {
    return file_io::write_file(path, text);
}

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
    auto lines = read_lines(path);
    return lines ? std::move(*lines) : std::vector<std::string>{};
}

bool write_txt(std::string_view path, std::string_view text) {
    return file_io::replace_file(path, text);
}

std::optional<Value> read_binaryfile(std::string_view path) {
    auto bytes = file_io::read_file(path);
    if (!bytes) return std::nullopt;
    return value_codec::decode_value(*bytes);
}

bool write_binaryfile(std::string_view path, const Value& value) {
    return file_io::replace_file(path, value_codec::encode_value(value));
}

}  // namespace dat_func
