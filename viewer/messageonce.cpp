#include "viewer/messageonce.hpp"

#include "viewer/fonts.hpp"
#include "viewer/teisu.hpp"
#include "viewer/ui_scale.hpp"
#include "viewer/utf8.hpp"
#include "viewer/wrap_text.hpp"

#include <wx/app.h>
#include <wx/popupwin.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The notice owns its timer, so several notices live side by side without sharing state.
class Notice : public wxPopupWindow {
public:
    Notice(wxWindow* parent, int time) : wxPopupWindow(parent, wxBORDER_NONE), timer_(this) {
        Bind(wxEVT_TIMER, &Notice::on_timer, this);
        timer_.StartOnce(time);
        open().push_back(this);
    }
    ~Notice() override { std::erase(open(), this); }

    // The notices on screen, oldest first.
    static std::vector<Notice*>& open() {
        static std::vector<Notice*> notices;
        return notices;
    }

    void end() {
        // Not deleted inside an event of its own: hidden now, deleted when idle.
        timer_.Stop();
        std::erase(open(), this);
        Hide();
        wxTheApp->ScheduleForDestruction(this);
    }

private:
    void on_timer(wxTimerEvent&) { end(); }

    wxTimer timer_;
};

// The box's height for a text of `text_height` px, and the text's top in it.
std::pair<int, int> box_height(int text_height) {
    const int normal = ui_scale::px(teisu::MESSAGEBOX_HEIGHT), top = ui_scale::px(teisu::MESSAGEBOX_TEXT_TOP);
    const int margin = ui_scale::px(teisu::MESSAGEBOX_GROWN_MARGIN);
    // A text with room below it stands where every notice has it.
    if (top + text_height + margin <= normal) return {normal, top};
    const int height = std::max(normal, text_height + 2 * margin);
    return {height, (height - text_height) / 2};
}

wxStaticText* notice_label(wxWindow* parent, const std::string& txt) {
    auto* label = new wxStaticText(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                   wxALIGN_CENTRE_HORIZONTAL);
    label->SetFont(make_font(teisu::MESSAGEBOX_FONT));
    label->SetForegroundColour(wxColour(teisu::MESSAGEBOX_FG));
    label->SetBackgroundColour(wxColour(teisu::MESSAGEBOX_BG));
    // One pixel less than the limit: text_extent adds a spare one to the widest line.
    label->SetLabelText(wrap_text(label, u8(txt), ui_scale::px(teisu::MESSAGEBOX_WRAP) - 1));
    return label;
}

}  // namespace

bool notice_fits(wxWindow* owner, const std::string& txt) {
    // Measured on a label like the notice's own, never shown.
    auto* label = notice_label(owner, txt);
    label->Hide();
    const int text_height = text_extent(label).y;
    label->Destroy();
    return box_height(text_height).first <= ui_scale::px(teisu::MESSAGEBOX_MAX_HEIGHT);
}

wxWindow* disp_on(wxWindow* owner, int xp, int yp, int time, const std::string& txt) {
    // A popup (override-redirect on X): no frame, no focus, exactly where asked.
    auto* notice = new Notice(wxGetTopLevelParent(owner), time);
    notice->SetBackgroundColour(wxColour(teisu::MESSAGEBOX_BG));
    const int width = ui_scale::px(teisu::MESSAGEBOX_WIDTH);
    auto* label = notice_label(notice, txt);
    const wxSize text_size = text_extent(label);
    const auto [height, top] = box_height(text_size.y);
    notice->SetSize(xp, yp, width, height);
    label->SetSize((width - text_size.x) / 2, top, text_size.x, text_size.y);

    notice->Show();
    return notice;
}

NoticesHidden::NoticesHidden() {
    for (Notice* notice : Notice::open())
        if (notice->IsShown()) {
            notice->Hide();
            hidden_.push_back(notice);
        }
}

NoticesHidden::~NoticesHidden() {
    // Each keeps its own timer; one that ran out while hidden is gone from the list.
    for (wxWindow* w : hidden_) {
        const auto& open = Notice::open();
        if (std::find(open.begin(), open.end(), w) != open.end()) w->Show();
    }
}
