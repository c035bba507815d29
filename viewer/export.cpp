#include "viewer/export.hpp"
#include "viewer/guilib.hpp"

#include "common/dat_func.hpp"
#include "common/file_io.hpp"
#include "platform/platform.hpp"
#include "viewer/model/dib.hpp"
#include "viewer/model/report_csv.hpp"
#include "viewer/teisu.hpp"
#include "viewer/utf8.hpp"

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/clipbrd.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <span>
#include <thread>

namespace fs = std::filesystem;

std::string csv_save_path(wxFileDialog& dialog, const SaveQuestion& question) {
    for (;;) {
        const std::string chosen = question ? question(dialog) : std::string();
        const std::string path = report_csv_filename(chosen);
        if (path.empty() || path == chosen) return path;
        std::error_code error;
        if (!fs::exists(file_io::fs_path(path), error)) return path;
        const wxString name = wxFileName(u8(path)).GetFullName();
        const int answer = message_box(dialog.GetParent(), name + u8(export_teisu::OVERWRITE_QUESTION),
                                       u8(csv_teisu::SAVEDIALOG_TITLE),
                                       wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
        if (answer == wxYES) return path;
        dialog.SetPath(u8(path));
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

void twitter_share(double wait, std::string_view tag, const std::vector<std::string>& tx, std::string_view url,
                   bool imageflag, const ShareActions& actions) {
    // A browser that did not start is not reported; the paste still follows.
    if (actions.open) actions.open(share_address(tag, tx, url));
    if (!imageflag) return;
    if (actions.wait) actions.wait(wait);
    else wait_seconds(wait);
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
    {
        wxClipboardLocker lock;
        if (!lock) return false;
        if (!wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(image, 24)))) return false;
    }
    // Handed to a clipboard manager, where one runs, so the picture stays after the viewer ends.
    wxTheClipboard->Flush();
    return true;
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
