#include "viewer/report_capture.hpp"

#include "viewer/fonts.hpp"
#include "viewer/messageonce.hpp"
#include "viewer/teisu.hpp"
#include "viewer/ui_scale.hpp"
#include "viewer/utf8.hpp"
#include "viewer/widget_make.hpp"

#include <wx/evtloop.h>

#include <chrono>
#include <set>
#include <utility>

namespace {

wxColour colour(const char* hex) { return wxColour(hex); }

// Notes which of the watched windows the toolkit has painted since it was made.
class PaintWatch {
public:
    explicit PaintWatch(std::vector<wxWindow*> windows) : windows_(std::move(windows)) {
        for (wxWindow* w : windows_) w->Bind(wxEVT_PAINT, &PaintWatch::on_paint, this);
    }
    ~PaintWatch() {
        for (wxWindow* w : windows_) w->Unbind(wxEVT_PAINT, &PaintWatch::on_paint, this);
    }
    bool all_painted() const { return painted_.size() == windows_.size(); }

private:
    void on_paint(wxPaintEvent& event) {
        painted_.insert(event.GetEventObject());
        event.Skip();  // the window paints itself as usual
    }
    std::vector<wxWindow*> windows_;
    std::set<wxObject*> painted_;
};

void yield_for_drawing() {
    // No input in the middle of a capture (a rebuild's hand-off is held by the capture
    // itself). The window system's other messages must pass, though: GTK holds back
    // painting until the window manager has answered for the previous frame.
    const long events = wxEVT_CATEGORY_ALL & ~(wxEVT_CATEGORY_USER_INPUT | wxEVT_CATEGORY_THREAD);
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
        loop->YieldFor(events);
    } else {
        wxGUIEventLoop own;
        wxEventLoopActivator active(&own);
        own.YieldFor(events);
    }
}

}  // namespace

void draw_now(wxWindow* top, std::vector<wxWindow*> changed) {
    PaintWatch watch(std::move(changed));
    // No Update() here: painting at once would use the styles from before the colour
    // change, which GTK applies only on its next frame.
    top->Refresh();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    do {
        yield_for_drawing();
        if (watch.all_painted()) break;
        wxMilliSleep(2);
    } while (std::chrono::steady_clock::now() < deadline);
    yield_for_drawing();
    top->Update();
}

bool GUI_design::screenshot_get() {
    // The capture runs an event loop for the window system's messages; a rebuild's
    // hand-off, posted to this thread, must not land in it, so it waits until the window
    // looks as before.
    const HandOffHold hold;
    // A notice of an earlier copy lies inside the region: it is not part of the report.
    const NoticesHidden notices;
    const wxPoint origin = root->ClientToScreen(wxPoint(0, 0));
    const wxColour before = middle_frame->GetBackgroundColour();
    ClickLabel* logo = nullptr;

    // Undone however the capture ends, so the window never keeps the capture's look.
    struct Restore {
        GUI_design& g;
        const wxColour& before;
        ClickLabel*& logo;
        ~Restore() {
            if (logo) logo->Destroy();
            g.middle_frame->SetBackgroundColour(before);
            g.bottom_frame->SetBackgroundColour(before);
            draw_now(g.root, {g.middle_frame, g.bottom_frame});
        }
    } restore{*this, before, logo};

    // Always in the capture colours.
    middle_frame->SetBackgroundColour(colour(teisu::CONTROLFLAMECOLOR));
    bottom_frame->SetBackgroundColour(colour(teisu::CONTROLFLAMECOLOR));
    const auto& set = teisu::SCREENSHOT_LOGO_LABELSET;
    logo = new ClickLabel(root, u8(set.text));
    wxFont font = make_font(set.font);
    font.MakeItalic();
    logo->SetFont(font);
    logo->SetForegroundColour(colour(set.foreground));
    logo->SetBackgroundColour(colour(set.background));
    logo->SetSize(wxRect(ui_scale::px(teisu::SCREENSHOT_LOGO_X, teisu::SCREENSHOT_LOGO_Y), logo->GetBestSize()));
    logo->Raise();
    draw_now(root, {middle_frame, bottom_frame, logo});
#ifdef __WXMSW__
    // Windows lets the frames under the label, which do not clip their siblings, paint
    // over it after it has painted: it paints once more, alone.
    draw_now(logo, {logo});
#endif

    // The report region as it is on screen, at the window's scale.
    const wxPoint from = origin + ui_scale::px(teisu::SCREENSHOT_XS, teisu::SCREENSHOT_YS);
    const wxPoint to = origin + ui_scale::px(teisu::SCREENSHOT_XE, teisu::SCREENSHOT_YE);
    return screen_shot(from.x, from.y, to.x, to.y, services_.clipboard_put);
}

void GUI_design::reportimage_to_clipboad(wxWindow* root_window) {
    if (!screenshot_get()) return;
    const wxPoint origin = root_window->ClientToScreen(wxPoint(0, 0));
    const wxPoint at = origin + ui_scale::px(teisu::MESSAGEBOX_PX, teisu::MESSAGEBOX_PY);
    disp_on(root_window, at.x, at.y, teisu::MESSAGETIME, teisu::COPYMESSAGE);
}

void GUI_design::twitter_post(const DataSet& d) {
    const HandOffHold hold;  // the text describes the report in the picture
    if (!screenshot_get()) return;  // no browser and no keystroke without the image
    // Read (and written back) only once the picture is on the clipboard, as the share goes on.
    twitter_share(session.read_share_wait().seconds, teisu::APPLYTITLE, share_lines(d), "", true, services_.share_actions);
}
