// What leaves the viewer: the browser, the clipboard, synthetic keystrokes and the screen.
// The texts the share builds for them are the model's (share_text.hpp).
#pragma once

#include "viewer/model/dataset.hpp"
#include "viewer/model/share_text.hpp"

#include <wx/filedlg.h>
#include <wx/image.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace export_teisu {

// Follows the file name in the question before a save replaces a file the save dialog
// did not ask about.
inline constexpr const char* OVERWRITE_QUESTION = " は既に存在します。\n上書きしますか？";

}  // namespace export_teisu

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

// Opens the composer with the address of share_address and, when `imageflag` is set,
// waits `wait_seconds` (the session's share wait) and sends ctrl+v.
void twitter_share(double wait_seconds, std::string_view tag = {}, const std::vector<std::string>& tx = {},
                   std::string_view url = {}, bool imageflag = false, const ShareActions& actions = {});

// Puts an image on the clipboard: as CF_DIB on Windows, as a bitmap through the toolkit
// elsewhere. False when the clipboard cannot be opened or take it.
using ClipboardPut = std::function<bool(const wxImage& image)>;
bool clipboard_put_image(const wxImage& image);

// What the screen shows in the region (screen coordinates, right and bottom outside) as
// a 24-bit RGB image; an invalid image on failure.
wxImage screen_read(int xs, int ys, int xe, int ye);

// Captures the region and puts it on the clipboard. False when either step fails.
bool screen_shot(int xs, int ys, int xe, int ye, const ClipboardPut& put = clipboard_put_image);
