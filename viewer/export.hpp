// What leaves the viewer: the browser, the clipboard, synthetic keystrokes and the screen,
// and the plain texts the share command builds for them.
#pragma once

#include "viewer/model/dataset.hpp"

#include <wx/filedlg.h>
#include <wx/image.h>

#include <functional>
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
// Follows the file name in the question before a save replaces a file the save dialog
// did not ask about.
inline constexpr const char* OVERWRITE_QUESTION = " は既に存在します。\n上書きしますか？";

}  // namespace export_teisu

// ---- Plain texts (no window, no outside effect) ----

// The share's lines: the title, the search key, "name : 12.5hr" for each application in
// report order (at most CLRNUM), and a final empty line.
std::vector<std::string> share_lines(const DataSet& data);

// `line` with every character of NG_WORD_LIST replaced by ALT_WORD; nothing else changes.
std::string ng_word_replace(std::string_view line);

// The composer's address: TWITTER_LINK.tag, the hashtag, TWITTER_LINK.text, the lines
// cleaned by ng_word_replace and joined with ENT, TWITTER_LINK.url and `url`.
std::string share_address(std::string_view tag, const std::vector<std::string>& tx, std::string_view url);

// The wait before the paste as read from the first line of the wait file, and the text
// the file is rewritten with. A decimal number with blanks around it is taken; anything
// else, a negative number, one above WAIT_TIME_MAX or one that is not finite gives
// WAIT_TIME_DEFAULT.
struct ShareWait {
    double seconds;
    std::string text;
};
ShareWait share_wait(std::string_view first_line);

// The shortest decimal text that reads back as `value`, always with a fractional part
// (5 → "5.0", 3.50 → "3.5"). `value` must be finite.
std::string shortest_decimal(double value);

// The file: address of an absolute path (UTF-8), each byte other than letters, digits,
// "-._~/:" percent-encoded; Windows paths get forward slashes and a leading "/".
std::string file_url(std::string_view absolute_path);

// ---- The CSV save ----

// Shows the save dialog and gives the name the user chose, or the empty text on cancel.
using SaveQuestion = std::function<std::string(wxFileDialog& dialog)>;

// The path the CSV report is written to: the dialog's answer with the default extension
// (report_csv_filename), or the empty text when the user cancelled. The dialog asks before
// replacing the file it was given; when the extension makes that another file and the
// other one exists, the same question is asked here for it (the dialog's owner owns the
// box), and No goes back to the dialog with the full name in it.
std::string csv_save_path(wxFileDialog& dialog, const SaveQuestion& question);

// ---- Links ----

struct Link {
    std::string label;
    std::string address;
};
// The manual's address when no link file names one: the installed manual as a file:
// address, resolved against the working directory.
std::string manual_default_address();
// Line 1 of set/linkmanual; the default when the file is missing (an empty file gives an
// empty address).
std::string link_manual_read();
// Label and address from lines 1 and 2 of a support link file. A missing file, or one
// without both a label and an address, gives `fallback`: a menu entry needs both.
Link link_support_read(const char* path, const Link& fallback);

// ---- The outside world ----

// Opens the address in the default web browser. False when it could not be started.
bool web_jump(const std::string& link);

// The share's steps that touch the outside, replaceable for tests.
struct ShareActions {
    std::function<bool(const std::string& address)> open = web_jump;
    std::function<void(double seconds)> wait;   // default: sleeps on the calling thread
    std::function<void()> paste;                 // default: sends ctrl+v to the focus
};
void wait_seconds(double seconds);
void send_paste_keys();

// Reads the wait file (rewriting it with the wait in use), opens the composer with the
// address of share_address and, when `imageflag` is set, waits and sends ctrl+v.
void twitter_share(std::string_view tag = {}, const std::vector<std::string>& tx = {}, std::string_view url = {},
                   bool imageflag = false, const ShareActions& actions = {});

// Puts an image on the clipboard: as CF_DIB on Windows, as a bitmap through the toolkit
// elsewhere. False when the clipboard cannot be opened or take it.
using ClipboardPut = std::function<bool(const wxImage& image)>;
bool clipboard_put_image(const wxImage& image);

// What the screen shows in the region (screen coordinates, right and bottom outside) as
// a 24-bit RGB image; an invalid image on failure.
wxImage screen_read(int xs, int ys, int xe, int ye);

// Captures the region and puts it on the clipboard. False when either step fails.
bool screen_shot(int xs, int ys, int xe, int ye, const ClipboardPut& put = clipboard_put_image);
