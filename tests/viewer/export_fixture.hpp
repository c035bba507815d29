// The main window opened for the export commands on a real display, and what those tests
// read back: the clipboard's picture, pixels of the screen, the share's steps, files.
#pragma once

#include "viewer/export.hpp"

#include "tests/support/file_manager_stand_in.hpp"
#include "tests/support/file_url_path.hpp"
#include "tests/support/process.hpp"
#include "tests/viewer/box_recorder.hpp"
#include "tests/viewer/window_fixture.hpp"
#include "viewer/model/report_csv.hpp"
#include "viewer/teisu.hpp"

#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/popupwin.h>
#include <wx/stattext.h>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <wx/msw/dib.h>
#include <wx/msw/wrapwin.h>
#endif

#include <chrono>
#include <cmath>
#include <deque>
#include <fstream>
#include <future>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

inline std::string slurp_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

using test_support::notices_of;

// Children of the main window that show the brand label's text.
inline int brand_labels_in(wxWindow* window) {
    int n = 0;
    for (wxWindow* child : window->GetChildren())
        if (child->GetLabel() == "Vexmora-soft") ++n;
    return n;
}

// The picture on the clipboard as other programs paste it. On Windows the packed bitmap
// is read with the system's own calls and turned into an image by the toolkit's DIB code:
// the toolkit's clipboard reading (through OLE) finds none under Wine.
inline wxImage clipboard_image() {
#ifdef _WIN32
    if (!OpenClipboard(nullptr)) return {};
    wxImage image;
    if (const HANDLE data = GetClipboardData(CF_DIB)) {
        if (const auto* info = static_cast<const BITMAPINFO*>(GlobalLock(data))) {
            if (const HBITMAP bitmap = wxDIB::ConvertToBitmap(info)) {
                image = wxDIB(bitmap).ConvertToImage();
                DeleteObject(bitmap);
            }
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return image;
#else
    wxClipboardLocker lock;
    if (!lock) return {};
    wxBitmapDataObject data;
    if (!wxTheClipboard->GetData(data)) return {};
    return data.GetBitmap().ConvertToImage();
#endif
}

inline bool pixel_is(const wxImage& image, int x, int y, const wxColour& c) {
    return image.GetRed(x, y) == c.Red() && image.GetGreen(x, y) == c.Green() && image.GetBlue(x, y) == c.Blue();
}

// Pixels in the rectangle [x0, x1) × [y0, y1) that are not `c`.
inline int pixels_other_than(const wxImage& image, int x0, int y0, int x1, int y1, const wxColour& c) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!pixel_is(image, x, y, c)) ++n;
    return n;
}

// What the share did, in order.
struct ShareLog {
    std::vector<std::string> steps;
    std::vector<std::string> addresses;
    std::vector<double> waits;
    std::chrono::steady_clock::time_point opened, pasted;

    // The share's steps, recorded; the address is handed on to `browser` when one is
    // given, and the wait really waits when `really_wait` is set.
    ShareActions actions(std::function<bool(const std::string&)> browser, bool really_wait) {
        ShareActions a;
        a.open = [this, browser](const std::string& address) {
            steps.push_back("open");
            addresses.push_back(address);
            opened = std::chrono::steady_clock::now();
            return browser ? browser(address) : true;
        };
        a.wait = [this, really_wait](double seconds) {
            steps.push_back("wait");
            waits.push_back(seconds);
            if (really_wait) wait_seconds(seconds);
        };
        a.paste = [this] {
            steps.push_back("paste");
            pasted = std::chrono::steady_clock::now();
        };
        return a;
    }
};

class ExportWindow : public ViewerWindow {
protected:
    void SetUp() override {
        ViewerWindow::SetUp();
        if (IsSkipped()) return;
        write_day({2024, 1, 9}, concat({run_of(9, 0, 90, "code.exe", "main.cpp - Code"),
                                        run_of(11, 0, 45, "a&b+c.exe", "x")}));
    }

    // The main window painted as the viewer paints it, settled in front, for the
    // tests that read the screen.
    GUI_design& open_main() {
        open_window(today_, teisu::MAINBACKCOLOR);
        test_support::settle(*frame_);
        frame_->Raise();
        test_support::run_event_loop_until_idle();
        return *gui_;
    }

    // The capture region as the screen shows it now.
    wxImage region_now() {
        const wxPoint o = frame_->ClientToScreen(wxPoint(0, 0));
        return screen_read(o.x + 285, o.y + 130, o.x + 1275, o.y + 635);  // the report region
    }
};
