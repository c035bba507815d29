// The main window opened on a report of the test's own day files, for the tests that look
// at it on a real display.
#pragma once

#include "viewer/widget_make.hpp"

#include "tests/support/wx_test_env.hpp"
#include "tests/viewer/event_wait.hpp"
#include "tests/viewer/model/model_fixture.hpp"

#include <wx/frame.h>

#include <filesystem>
#include <memory>
#include <string>

inline Placement rect_of(const wxWindow* w) {
    const wxRect r = w->GetRect();
    return {r.x, r.y, r.width, r.height};
}

inline std::string text_of(const ClickLabel* label) { return label->GetLabel().utf8_string(); }

class MainWindow : public ModelFixture {
protected:
    void SetUp() override {
        REQUIRE_TOOLKIT();
        ModelFixture::SetUp();
        std::filesystem::copy(std::filesystem::path(VEXMORA_SOURCE_DIR) / "assets" / "picture", "picture",
                              std::filesystem::copy_options::recursive);
    }
    void TearDown() override {
        if (!test_support::toolkit_ready()) return;
        gui_.reset();
        if (frame_) frame_->Destroy();
        test_support::run_event_loop_until_idle();
        data_.reset();
        ModelFixture::TearDown();
    }

    GUI_design& open(const Date& base = {2024, 1, 10}) {
        frame_ = new wxFrame(nullptr, wxID_ANY, "Vexmora  1.0.100");
        frame_->SetClientSize(1280, 720);
        frame_->Show();
        data_ = std::make_unique<DataSet>(today_, base);
        gui_ = std::make_unique<GUI_design>(*data_, frame_, [this] { return today_; });
        return *gui_;
    }

    // Delivers the worker's hand-off and waits until the window is idle again.
    void wait_idle() {
        ASSERT_TRUE(test_support::deliver_while(gui_->process_flag)) << "the rebuild did not finish";
    }

    Date today_{2024, 1, 10};
    wxFrame* frame_ = nullptr;
    std::unique_ptr<DataSet> data_;
    std::unique_ptr<GUI_design> gui_;
};
