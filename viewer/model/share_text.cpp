/*
 * Turns a report into the share's text and address, and settles the wait kept in a file.
 * share_lines gives plain lines, which share_address cleans, encodes and joins; query_encode and
 * file_url use one encoder and differ in the bytes it leaves plain. share_wait judges a line
 * without touching files, and share_wait_file puts the read before it and the rewrite after it.
 */
#include "viewer/model/share_text.hpp"

#include "common/dat_func.hpp"
#include "viewer/model/calklib.hpp"
#include "viewer/model/teisu_model.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

std::vector<std::string> share_lines(const DataSet& data) {
    std::vector<std::string> lines{data.graph_title_jp, data.searchkey};
    const std::size_t count = std::min(data.apps.size(), static_cast<std::size_t>(teisu::CLRNUM));
    for (std::size_t i = 0; i < count; ++i) {
        // Summed unrounded; only the written text is rounded.
        lines.push_back(data.apps[i] + " : " + calklib::one_decimal(data.entry_hours(i)) + teisu::UNIT);
    }
    // share_address puts ENT between lines only, so this empty last line is what makes the shared
    // text end with a line feed.
    lines.emplace_back();
    return lines;
}

std::string ng_word_replace(std::string_view line) {
    // All of them are ASCII, which never occurs inside a UTF-8 sequence: byte by byte is safe.
    std::string out;
    out.reserve(line.size());
    for (const char c : line) {
        if (export_teisu::NG_WORD_LIST.find(c) != std::string_view::npos) out += export_teisu::ALT_WORD;
        else out += c;
    }
    return out;
}

namespace {

// Appends `text` to `out` percent-encoded: letters, digits, "-._~" and the bytes of
// `also_plain` stay as they are, every other byte becomes %XX.
void percent_encode(std::string_view text, std::string_view also_plain, std::string& out) {
    static constexpr char hex[] = "0123456789ABCDEF";
    for (const char ch : text) {
        // Unsigned, because a negative char would give a negative index into hex. The byte 0xE3
        // gives 14 and 3, written "%E3".
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           std::string_view("-._~").find(ch) != std::string_view::npos ||
                           also_plain.find(ch) != std::string_view::npos;
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
}

}  // namespace

std::string query_encode(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    percent_encode(value, {}, out);
    return out;
}

std::string share_address(std::string_view tag, const std::vector<std::string>& tx, std::string_view url) {
    std::string text;
    for (std::size_t i = 0; i < tx.size(); ++i) {
        if (i > 0) text += export_teisu::ENT;
        // Cleaned before encoding: the other way round, the "%" of every escape would itself be
        // replaced. ENT is added outside both steps and so stays intact.
        text += query_encode(ng_word_replace(tx[i]));
    }
    std::string address = export_teisu::TWITTER_LINK.tag;
    address += query_encode(tag);
    address += export_teisu::TWITTER_LINK.text;
    address += text;
    address += export_teisu::TWITTER_LINK.url;
    address += query_encode(url);
    return address;
}

std::string shortest_decimal(double value) {
    if (value == 0) value = 0;  // no "-0.0"
    char buffer[400];           // the longest fixed form of a double fits
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc()) return calklib::one_decimal(value);
    std::string text(buffer, end);
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

ShareWait share_wait(std::string_view first_line) {
    const auto fallback = [] {
        return ShareWait{export_teisu::WAIT_TIME_DEFAULT, shortest_decimal(export_teisu::WAIT_TIME_DEFAULT), false};
    };
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const auto first = first_line.find_first_not_of(blanks);
    if (first == std::string_view::npos) return fallback();
    std::string_view number = first_line.substr(first, first_line.find_last_not_of(blanks) - first + 1);
    // from_chars takes no '+'; a sign after it ("+-1") stays an error.
    if (number.size() > 1 && number.front() == '+' && number[1] != '-' && number[1] != '+') number.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // The whole text has to be used up: "3.5s" stops at the "s" and gives the default.
    if (error != std::errc() || end != number.data() + number.size()) return fallback();
    // from_chars also reads "inf" and "nan"; a NaN would pass both comparisons, so it needs the
    // finite test.
    if (!std::isfinite(value) || value < 0 || value > export_teisu::WAIT_TIME_MAX) return fallback();
    // "-0" gets through the range test, as -0.0 is not below 0; this makes it plain zero.
    if (value == 0) value = 0;
    return ShareWait{value, shortest_decimal(value)};
}

ShareWait share_wait_file(std::string_view path, std::string_view default_text) {
    const ShareWait wait = share_wait(dat_func::dat_read_txt(path, default_text));
    if (!wait.usable && dat_func::unread_outcome(path) == dat_func::ReadOutcome::damaged)
        dat_func::note_read(path, dat_func::ReadOutcome::damaged);
    // Written for a usable wait too, which brings the text into one form: " +5 " becomes "5.0".
    dat_func::dat_write_txt(path, wait.text);
    return wait;
}

std::string file_url(std::string_view absolute_path) {
    std::string path(absolute_path);
#ifdef _WIN32
    std::replace(path.begin(), path.end(), '\\', '/');
#endif
    if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');  // "C:/…" → "/C:/…"
    std::string url = "file://";
    percent_encode(path, "/:", url);
    return url;
}
