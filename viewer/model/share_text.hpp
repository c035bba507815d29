// The share's plain texts: its lines from a report, the composer's address, the wait
// before the paste as its file gives it, and file: addresses. No window, no outside effect.
#pragma once

#include "viewer/model/dataset.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace export_teisu {

// Pieces of the tweet composer's address.
struct TwitterLink {
    const char* tag;
    const char* text;
    const char* url;
};
inline constexpr TwitterLink TWITTER_LINK{"https://twitter.com/intent/tweet?hashtags=", "&text=", "&url="};
// Joins the share's lines: an encoded line feed.
inline constexpr const char* ENT = "%0A";
// Characters that would end or bend the composer's query; each becomes ALT_WORD.
inline constexpr std::string_view NG_WORD_LIST = "#%{}|\\^&+";
inline constexpr const char* ALT_WORD = " ";
inline constexpr double WAIT_TIME_DEFAULT = 3.5;
// The wait is spent on the GUI thread, which neither redraws nor answers meanwhile: a
// longer one in the file is taken for a damaged file, not for a wish.
inline constexpr double WAIT_TIME_MAX = 60.0;

}  // namespace export_teisu

// The share's lines: the title, the search key, "name : 12.5hr" for each application in
// report order (at most CLRNUM), and a final empty line.
std::vector<std::string> share_lines(const DataSet& data);

// `line` with every character of NG_WORD_LIST replaced by ALT_WORD; nothing else changes.
std::string ng_word_replace(std::string_view line);

// `value` as a query value: every byte other than ASCII letters, digits and "-._~" as %XX
// (UTF-8 text byte by byte). The address then holds nothing a browser's command line could
// split or quote: no blank, quote, angle bracket, tab or line break.
std::string query_encode(std::string_view value);

// The composer's address: TWITTER_LINK.tag, the hashtag, TWITTER_LINK.text, the lines
// cleaned by ng_word_replace, encoded by query_encode and joined with ENT,
// TWITTER_LINK.url and `url`; hashtag and `url` are encoded too.
std::string share_address(std::string_view tag, const std::vector<std::string>& tx, std::string_view url);

// The wait before the paste as read from the first line of the wait file, and the text
// the file is rewritten with. A decimal number with blanks around it is taken; anything
// else, a negative number, one above WAIT_TIME_MAX or one that is not finite gives
// WAIT_TIME_DEFAULT.
struct ShareWait {
    double seconds;
    std::string text;
    bool usable = true;  // false when the line gave the default instead
};
ShareWait share_wait(std::string_view first_line);

// The wait file read (missing gives `default_text`) and rewritten with the wait in use,
// for the user to change. A file whose wait cannot be used is kept beside before the
// rewrite replaces it.
ShareWait share_wait_file(std::string_view path, std::string_view default_text);

// The shortest decimal text that reads back as `value`, always with a fractional part
// (5 → "5.0", 3.50 → "3.5"). `value` must be finite.
std::string shortest_decimal(double value);

// The file: address of an absolute path (UTF-8), each byte other than letters, digits,
// "-._~/:" percent-encoded; Windows paths get forward slashes and a leading "/".
std::string file_url(std::string_view absolute_path);
