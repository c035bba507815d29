// Text in the system's code page on Linux: code page 932 through iconv, and lines
// appended in UTF-8, which is what a Linux desktop uses.

#include "platform/platform.hpp"

#include "platform/utf8.hpp"

#include <fcntl.h>
#include <iconv.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

namespace platform {

namespace {

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Code page 932. glibc's table also maps some characters one way only (U+301C and
// U+00A5, for instance), the best-fit substitutes Windows leaves out; so a character
// counts only when it comes back unchanged from the round trip.

struct Cp932Converter {
    iconv_t to = reinterpret_cast<iconv_t>(-1);
    iconv_t from = reinterpret_cast<iconv_t>(-1);
    Cp932Converter() {
        to = iconv_open("CP932", "UTF-8");
        from = iconv_open("UTF-8", "CP932");
    }
    ~Cp932Converter() {
        if (to != reinterpret_cast<iconv_t>(-1)) iconv_close(to);
        if (from != reinterpret_cast<iconv_t>(-1)) iconv_close(from);
    }
    bool usable() const {
        return to != reinterpret_cast<iconv_t>(-1) && from != reinterpret_cast<iconv_t>(-1);
    }
    Cp932Converter(const Cp932Converter&) = delete;
    Cp932Converter& operator=(const Cp932Converter&) = delete;
};

bool convert_whole(iconv_t cd, const std::string& in, std::string& out) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char buffer[16];
    char* in_ptr = const_cast<char*>(in.data());
    std::size_t in_left = in.size();
    char* out_ptr = buffer;
    std::size_t out_left = sizeof buffer;
    if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1) ||
        in_left != 0) {
        return false;
    }
    // A stateful converter may still owe bytes.
    if (iconv(cd, nullptr, nullptr, &out_ptr, &out_left) == static_cast<std::size_t>(-1)) {
        return false;
    }
    out.assign(buffer, static_cast<std::size_t>(out_ptr - buffer));
    return true;
}


}  // namespace

bool cp932_representable(char32_t code_point) {
    try {
        if (!utf8::is_scalar_value(code_point)) return false;
        std::string text;
        utf8::append(text, code_point);
        thread_local Cp932Converter converter;
        if (!converter.usable()) {
            // Without the table only ASCII is known to pass unchanged.
            return code_point < 0x80;
        }
        std::string encoded;
        std::string back;
        return convert_whole(converter.to, text, encoded) &&
               convert_whole(converter.from, encoded, back) && back == text;
    } catch (...) {
        return false;
    }
}

// The system code page of a Linux desktop is UTF-8, so a line that is valid UTF-8 is
// written as it is.
bool append_line_system_codepage(const std::string& path, const std::string& line) {
    try {
        if (!utf8::is_valid(line)) return false;
        // Never through a link planted at the file's name; the user's alone, as the day file.
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        // One write call, so the line and its end land together.
        const off_t before = ::lseek(fd, 0, SEEK_END);
        const bool ok = write_all(fd, line + "\r\n");
        // A full disk can take part of the line; cut it off again, or the next line
        // would be glued to the torn one.
        if (!ok && before >= 0) (void)::ftruncate(fd, before);
        return ::close(fd) == 0 && ok;
    } catch (...) {
        return false;
    }
}

std::optional<std::string> system_codepage_to_utf8(std::string_view) { return std::nullopt; }

}  // namespace platform
