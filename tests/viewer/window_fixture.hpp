// What every main-window test shares: a scratch Vexmora/ folder with the viewer's
// pictures, the main window opened on a report of the test's own day files, and the
// clicks that drive it. Each window's fixture adds its own helpers on top.
#pragma once

#include "viewer/teisu.hpp"
#include "viewer/widget_make.hpp"

#include "tests/support/wx_test_env.hpp"
#include "tests/viewer/event_wait.hpp"
#include "tests/viewer/viewer_folder.hpp"

#include <wx/button.h>
#include <wx/frame.h>

#include <filesystem>
#include <memory>

class ViewerWindow : public ViewerFolder {
protected:
    void SetUp() override {
        REQUIRE_TOOLKIT();
        ViewerFolder::SetUp();
        std::filesystem::copy(std::filesystem::path(VEXMORA_SOURCE_DIR) / "assets" / "picture", "picture",
                              std::filesystem::copy_options::recursive);
    }
    void TearDown() override {
        if (!test_support::toolkit_ready()) return;
        gui_.reset();
        if (frame_) frame_->Destroy();
        test_support::run_event_loop_until_idle();
        session_.reset();
        ViewerFolder::TearDown();
    }

    // The main window on a report of `base`'s week, as the viewer starts it; with
    // `background`, the frame is painted in it as the viewer's own frame is.
    GUI_design& open_window(const Date& base, const char* background = nullptr) {
        frame_ = new wxFrame(nullptr, wxID_ANY, "Vexmora  1.0.100");
        frame_->SetClientSize(1280, 720);
        if (background) frame_->SetBackgroundColour(wxColour(background));
        frame_->Show();
        session_ = std::make_unique<Session>(start_session(today_, base));
        gui_ = std::make_unique<GUI_design>(*session_, frame_, [this] { return today_; }, forwarding_services());
        return *gui_;
    }

    void click_icon(Icon icon) {
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        gui_->icon(icon)->GetEventHandler()->ProcessEvent(click);
    }

    // The settings window from the gear icon, the main window opened on today first if
    // it is not open yet.
    ConfigWindow& open_settings() {
        if (!gui_) open_window(today_);
        click_icon(Icon::config);
        EXPECT_TRUE(gui_->root_config);
        return *gui_->root_config;
    }

    // Delivers the worker's hand-off and waits until the window is idle again.
    void wait_idle() {
        ASSERT_TRUE(test_support::deliver_while(gui_->process_flag)) << "the rebuild did not finish";
    }

    static void press(wxButton* button) {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }

    // The report on show.
    const DataSet& shown() const { return session_->shown(); }

    // Services that call the test's current stand-ins in services_ (the real ones until a
    // test puts its own there), so that a test can change them after the window is made.
    Services forwarding_services() {
        Services forward;
        forward.report_builder = [this](const Date& today, const DataRoot& root, const ReportRequest& request,
                                        const Settings& settings, const std::atomic<bool>* stop) {
            return services_.report_builder(today, root, request, settings, stop);
        };
        forward.clipboard_put = [this](const wxImage& image) { return services_.clipboard_put(image); };
        forward.save_question = [this](wxFileDialog& dialog) { return services_.save_question(dialog); };
        forward.share_actions.open = [this](const std::string& address) {
            return services_.share_actions.open ? services_.share_actions.open(address) : false;
        };
        forward.share_actions.wait = [this](double seconds) {
            if (services_.share_actions.wait) services_.share_actions.wait(seconds);
            else wait_seconds(seconds);
        };
        forward.share_actions.paste = [this] {
            if (services_.share_actions.paste) services_.share_actions.paste();
            else send_paste_keys();
        };
        forward.opener.folder = [this](const std::string& folder) { return services_.opener.folder(folder); };
        forward.opener.address = [this](const std::string& address) { return services_.opener.address(address); };
        return forward;
    }
    Services services_;

    Date today_{2024, 1, 10};
    wxFrame* frame_ = nullptr;
    std::unique_ptr<Session> session_;
    std::unique_ptr<GUI_design> gui_;
};
