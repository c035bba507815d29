#include "viewer/export.hpp"

#include "common/dat_func.hpp"
#include "common/file_io.hpp"
#include "platform/platform.hpp"
#include "viewer/model/calklib.hpp"
#include "viewer/model/dib.hpp"
#include "viewer/model/report_csv.hpp"
#include "viewer/teisu.hpp"

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/clipbrd.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <numeric>
#include <span>
#include <thread>

namespace fs = std::filesystem;

std::vector<std::string> share_lines(const DataSet& data) {
    std::vector<std::string> lines{data.graph_title_jp, data.searchkey};
    const std::size_t count = std::min(data.apps.size(), static_cast<std::size_t>(teisu::CLRNUM));
    for (std::size_t i = 0; i < count; ++i) {
        // Summed unrounded; only the written text is rounded.
        lines.push_back(data.apps[i] + " : " + calklib::one_decimal(data.entry_hours(i)) + teisu::UNIT);
    }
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

std::string share_address(std::string_view tag, const std::vector<std::string>& tx, std::string_view url) {
    std::string text;
    for (std::size_t i = 0; i < tx.size(); ++i) {
        if (i > 0) text += export_teisu::ENT;
        text += ng_word_replace(tx[i]);
    }
    std::string address = export_teisu::TWITTER_LINK.tag;
    address += tag;
    address += export_teisu::TWITTER_LINK.text;
    address += text;
    address += export_teisu::TWITTER_LINK.url;
    address += url;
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
        return ShareWait{export_teisu::WAIT_TIME_DEFAULT, shortest_decimal(export_teisu::WAIT_TIME_DEFAULT)};
    };
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const auto first = first_line.find_first_not_of(blanks);
    if (first == std::string_view::npos) return fallback();
    std::string_view number = first_line.substr(first, first_line.find_last_not_of(blanks) - first + 1);
    // from_chars takes no '+'; a sign after it ("+-1") stays an error.
    if (number.size() > 1 && number.front() == '+' && number[1] != '-' && number[1] != '+') number.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) return fallback();
    if (!std::isfinite(value) || value < 0 || value > export_teisu::WAIT_TIME_MAX) return fallback();
    if (value == 0) value = 0;
    return ShareWait{value, shortest_decimal(value)};
}

std::string file_url(std::string_view absolute_path) {
    std::string path(absolute_path);
#ifdef _WIN32
    std::replace(path.begin(), path.end(), '\\', '/');
#endif
    if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');  // "C:/…" → "/C:/…"
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           std::string_view("-._~/:").find(ch) != std::string_view::npos;
        if (plain) {
            url += ch;
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

std::string csv_save_path(wxFileDialog& dialog, const SaveQuestion& question) {
    for (;;) {
        const std::string chosen = question ? question(dialog) : std::string();
        const std::string path = report_csv_filename(chosen);
        if (path.empty() || path == chosen) return path;
        std::error_code error;
        if (!fs::exists(file_io::fs_path(path), error)) return path;
        const wxString name = wxFileName(wxString::FromUTF8(path)).GetFullName();
        const int answer = wxMessageBox(name + wxString::FromUTF8(export_teisu::OVERWRITE_QUESTION),
                                        wxString::FromUTF8(csv_teisu::SAVEDIALOG_TITLE),
                                        wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, dialog.GetParent());
        if (answer == wxYES) return path;
        dialog.SetPath(wxString::FromUTF8(path));
    }
}

std::string manual_default_address() {
    std::error_code error;
    const fs::path manual = fs::absolute(fs::path(teisu::MANUAL_PATH), error);
    const std::u8string text = (error ? fs::path(teisu::MANUAL_PATH) : manual).lexically_normal().u8string();
    return file_url(std::string(text.begin(), text.end()));
}

std::string link_manual_read() {
    return dat_func::dat_read_txt(teisu::DAT_MANUAL_PATH, manual_default_address());
}

Link link_support_read(const char* path, const Link& fallback) {
    const std::vector<std::string> lines = dat_func::dat_read_txtlist(path, {});
    if (lines.size() < 2 || lines[0].empty() || lines[1].empty()) return fallback;
    return Link{lines[0], lines[1]};
}

bool web_jump(const std::string& link) { return platform::open_url(link); }

void wait_seconds(double seconds) {
    // Spent on the calling thread, as the share means to; a day at most, so the
    // conversion to the clock's ticks cannot overflow.
    if (!(seconds > 0)) return;
    std::this_thread::sleep_for(std::chrono::duration<double>(std::min(seconds, 86400.0)));
}

void send_paste_keys() {
    // ctrl down, v down, v up, ctrl up, to whichever window has the keyboard focus.
    wxUIActionSimulator keys;
    keys.KeyDown('V', wxMOD_CONTROL);
    keys.KeyUp('V', wxMOD_CONTROL);
}

void twitter_share(std::string_view tag, const std::vector<std::string>& tx, std::string_view url, bool imageflag,
                   const ShareActions& actions) {
    // The file then holds the wait in use, for the user to change.
    const ShareWait wait = share_wait(dat_func::dat_read_txt(teisu::DAT_TWTIME_PATH, teisu::DAT_TWTIME_DEF));
    dat_func::dat_write_txt(teisu::DAT_TWTIME_PATH, wait.text);

    // A browser that did not start is not reported; the paste still follows.
    if (actions.open) actions.open(share_address(tag, tx, url));
    if (!imageflag) return;
    if (actions.wait) actions.wait(wait.seconds);
    else wait_seconds(wait.seconds);
    if (actions.paste) actions.paste();
    else send_paste_keys();
}

bool clipboard_put_image(const wxImage& image) {
    if (!image.IsOk()) return false;
#ifdef __WXMSW__
    const auto w = image.GetWidth(), h = image.GetHeight();
    const std::vector<std::uint8_t> packed = dib::packed_dib(
        w, h, std::span<const std::uint8_t>(image.GetData(), static_cast<std::size_t>(w) * h * 3));
    return !packed.empty() && platform::set_clipboard_dib(packed);
#else
    wxClipboardLocker lock;
    if (!lock) return false;
    return wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(image, 24)));
#endif
}

wxImage screen_read(int xs, int ys, int xe, int ye) {
    // From the window system itself: the toolkit's screen device context may hand back
    // a copy it read earlier, before the capture colours were drawn.
    const int w = xe - xs, h = ye - ys;
    std::vector<std::uint8_t> rgb;
    if (w <= 0 || h <= 0 || !platform::capture_screen(xs, ys, w, h, rgb)) return {};
    wxImage image(w, h, false);
    if (!image.IsOk()) return {};
    std::copy(rgb.begin(), rgb.end(), image.GetData());
    return image;
}

bool screen_shot(int xs, int ys, int xe, int ye, const ClipboardPut& put) {
    const wxImage image = screen_read(xs, ys, xe, ye);
    if (!image.IsOk()) return false;
    return put ? put(image) : clipboard_put_image(image);
}
