// The settings window opened from the main window on a report of the test's own day files,
// with the helpers that type into its editor and read what it stored.
#pragma once

#include "viewer/config_window.hpp"
#include "viewer/widget_make.hpp"

#include "tests/support/wx_test_env.hpp"
#include "tests/viewer/box_recorder.hpp"
#include "tests/viewer/event_wait.hpp"
#include "tests/viewer/model/model_fixture.hpp"
#include "viewer/model/cash.hpp"
#include "viewer/teisu.hpp"

#include <wx/frame.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
using test_support::BoxRecorder;

// The rule kinds as the list shows them, by kind number.
inline const std::string kKinds[] = {"EXEファイル", "EXEファイル（パス含む）", "ウィンドウタイトル - 前方一致",
                                     "ウィンドウタイトル - 後方一致"};
inline const std::string kKind0 = kKinds[0];
inline const std::string kKind2 = kKinds[2];
inline const std::string kKind3 = kKinds[3];

inline Value stored(const char* path) { return binaryset::read_binaryfile(path).value_or(Value("missing")); }

// The kind number of a kind text the list shows.
inline std::int64_t kind_number(const std::string& text) {
    for (std::int64_t k = 0; k < 4; ++k)
        if (kKinds[k] == text) return k;
    ADD_FAILURE() << "no kind shows as " << text;
    return 0;
}

// The rule a row of texts shows.
inline AppNameRule rule_of(const RuleRow& row) {
    return {static_cast<RuleKind>(kind_number(row[0])), row[1], row[2]};
}

inline void make_cache() {
    std::filesystem::create_directories(teisu::PATH_CASH);
    std::ofstream(std::string(teisu::PATH_CASH) + "/20240101_app") << "x";
}

inline std::vector<std::string> listbox_items(const HistoryList* list) { return list->items(); }

using test_support::notices_of;


class SettingsWindow : public ModelFixture {
protected:
    void SetUp() override {
        REQUIRE_TOOLKIT();
        ModelFixture::SetUp();
        std::filesystem::copy(std::filesystem::path(VEXMORA_SOURCE_DIR) / "assets" / "picture", "picture", std::filesystem::copy_options::recursive);
        write_day({2024, 1, 9}, run_of(9, 0, 30, "code.exe", "main.cpp - Code"));
    }
    void TearDown() override {
        if (!test_support::toolkit_ready()) return;
        cash::set_before_write({});
        gui_.reset();
        if (frame_) frame_->Destroy();
        test_support::run_event_loop_until_idle();
        data_.reset();
        ModelFixture::TearDown();
    }

    GUI_design& open_main() {
        frame_ = new wxFrame(nullptr, wxID_ANY, "Vexmora  1.0.100");
        frame_->SetClientSize(1280, 720);
        frame_->Show();
        data_ = std::make_unique<DataSet>(today_, today_);
        gui_ = std::make_unique<GUI_design>(*data_, frame_, [this] { return today_; });
        return *gui_;
    }

    ConfigWindow& open_settings() {
        GUI_design& g = gui_ ? *gui_ : open_main();
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        g.can_icons[0]->GetEventHandler()->ProcessEvent(click);
        EXPECT_TRUE(g.root_config);
        return *g.root_config;
    }

    void wait_idle() {
        ASSERT_TRUE(test_support::deliver_while(gui_->process_flag)) << "the rebuild did not finish";
    }

    static void type_rule(ConfigWindow& w, int kind, const std::string& word, const std::string& name) {
        w.rdo[kind]->SetValue(true);
        w.radio_v = kind;
        w.radio_click();
        w.ent_rdo[kind]->ChangeValue(wxString::FromUTF8(word));
        w.ent_name->ChangeValue(wxString::FromUTF8(name));
    }

    static void press(wxButton* button) {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }

    Date today_{2024, 1, 10};
    wxFrame* frame_ = nullptr;
    std::unique_ptr<DataSet> data_;
    std::unique_ptr<GUI_design> gui_;
};
