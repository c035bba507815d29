/*
 * Decoding runs through one function, which moves the caller's position forward by at least one
 * byte on success and on failure, so the loops that check and repair text come to an end. Repair
 * checks the whole text first and rebuilds it only when that check fails. Encoding is a separate
 * path that appends to the caller's string, and the Latin-1 conversion feeds it one byte at a
 * time. No state is kept between calls.
 */
#include "platform/utf8.hpp"

namespace utf8 {

// `pos` must be below `text.size()`: the lead byte is read without a bounds check, so callers test
// for the end first.
std::optional<char32_t> next(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length;
    char32_t cp;
    // The second byte's range is narrowed for the leads that could otherwise start an
    // overlong form, a surrogate or a value past U+10FFFF, so every check is on one byte.
    unsigned char low = 0x80, high = 0xBF;
    // C0 and C1 could only begin overlong forms of ASCII, so they fall to the last branch with
    // stray continuation bytes and F5 to FF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        ++pos;
        return std::nullopt;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const bool ok = pos + k < text.size() && byte(pos + k) >= low && byte(pos + k) <= high;
        if (!ok) {
            // For E2 82 41 the check fails at k = 2, so two bytes are dropped and 41 is decoded
            // next as "A".
            pos += k;  // the lead and the continuation bytes that still fitted
            return std::nullopt;
        }
        cp = (cp << 6) | (byte(pos + k) & 0x3F);
        // Only the second byte has a narrowed range; later ones take the full 80 to BF.
        low = 0x80, high = 0xBF;
    }
    pos += length;
    return cp;
}

bool is_valid(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        // ASCII runs are by far the most common; skip them without decoding.
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        if (!next(text, pos)) return false;
    }
    return true;
}

void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string sanitize(std::string_view text) {
    if (is_valid(text)) return std::string(text);
    std::string out;
    // The spare two bytes let a single bad byte grow into the three bytes of U+FFFD without a
    // reallocation.
    out.reserve(text.size() + 2);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        if (next(text, pos)) {
            out.append(text.substr(start, pos - start));
        } else {
            out += "\xEF\xBF\xBD";
        }
    }
    return out;
}

std::string latin1_to_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    // Going through unsigned char keeps E9 as U+00E9, written C3 A9; a signed char would turn it
    // into a huge code point.
    for (const char c : text) append(out, static_cast<unsigned char>(c));
    return out;
}

}  // namespace utf8
