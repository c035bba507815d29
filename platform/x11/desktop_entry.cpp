#include "platform/x11/desktop_entry.hpp"

#include "platform/utf8.hpp"

#include <vector>

namespace platform::x11 {

namespace {

bool writable_text(std::string_view text) {
    if (!utf8::is_valid(text)) return false;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && c != '\n' && c != '\t' && c != '\r') || b == 0x7F) return false;
    }
    return true;
}

// Escaping of every string value. Readers strip blanks around the value, so a space at
// either end is written as \s.
std::string escape_value(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case ' ':
                out += (i == 0 || i + 1 == text.size()) ? "\\s" : " ";
                break;
            default: out += c;
        }
    }
    return out;
}

bool unescape_value(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return false;
        switch (text[i]) {
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 's': out += ' '; break;
            default: return false;
        }
    }
    return true;
}

// One argument of Exec= before the value escaping: %% for a literal %, and the whole
// argument in double quotes when it holds a character a shell-like parser would act on.
std::string quote_exec_argument(std::string_view arg) {
    constexpr std::string_view reserved = " \t\n\r\"'\\><~|&;$*?#()`";
    std::string percent_safe;
    for (const char c : arg) {
        percent_safe += c;
        if (c == '%') percent_safe += '%';
    }
    if (!arg.empty() && arg.find_first_of(reserved) == std::string_view::npos) return percent_safe;
    std::string out = "\"";
    for (const char c : percent_safe) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

bool split_exec(std::string_view text, std::vector<std::string>& args) {
    args.clear();
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        if (i == text.size()) return true;
        std::string arg;
        if (text[i] == '"') {
            ++i;
            bool closed = false;
            while (i < text.size()) {
                const char c = text[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < text.size()) {
                    const char next = text[i];
                    if (next == '"' || next == '`' || next == '$' || next == '\\') {
                        arg += next;
                        ++i;
                        continue;
                    }
                }
                arg += c;
            }
            if (!closed) return false;
            if (i < text.size() && text[i] != ' ' && text[i] != '\t') return false;
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t') {
                if (text[i] == '"') return false;
                arg += text[i++];
            }
        }
        args.push_back(std::move(arg));
    }
}

// The program argument may hold no field code, only %% for a literal %.
bool unescape_percent(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            if (i + 1 == text.size() || text[i + 1] != '%') return false;
            ++i;
        }
        out += text[i];
    }
    return true;
}

}  // namespace

std::optional<std::string> desktop_entry_text(const std::string& display_name,
                                              const std::string& target,
                                              const std::string& working_directory) {
    if (target.empty() || !writable_text(display_name) || !writable_text(target) ||
        !writable_text(working_directory)) {
        return std::nullopt;
    }
    std::string text = "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Name=" + escape_value(display_name) + "\n";
    text += "Exec=" + escape_value(quote_exec_argument(target)) + "\n";
    text += "Path=" + escape_value(working_directory) + "\n";
    text += "Terminal=false\n";
    text += "X-GNOME-Autostart-enabled=true\n";
    return text;
}

bool parse_desktop_entry(std::string_view text, StartupEntry& entry) {
    std::string group;
    std::optional<std::string> exec_value;
    std::string path_value;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            if (close == std::string_view::npos) return false;
            group = std::string(line.substr(1, close - 1));
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) return false;
        if (group != "Desktop Entry") continue;
        std::string_view key = line.substr(0, eq);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.remove_suffix(1);
        std::string_view raw = line.substr(eq + 1);
        while (!raw.empty() && (raw.front() == ' ' || raw.front() == '\t')) raw.remove_prefix(1);
        if (key != "Exec" && key != "Path") continue;
        std::string value;
        if (!unescape_value(raw, value)) return false;
        if (key == "Exec") {
            exec_value = std::move(value);
        } else {
            path_value = std::move(value);
        }
    }
    if (!exec_value) return false;
    std::vector<std::string> args;
    if (!split_exec(*exec_value, args) || args.empty()) return false;
    std::string program;
    if (!unescape_percent(args.front(), program) || program.empty()) return false;
    entry.target = std::move(program);
    entry.working_directory = std::move(path_value);
    return true;
}

}  // namespace platform::x11
