// The settings window opened from the main window on a report of the test's own day files,
// with the helpers that type into its editor and read what it stored.
#pragma once

#include "viewer/config_window.hpp"
#include "viewer/model/cash.hpp"
#include "viewer/teisu.hpp"
#include "viewer/utf8.hpp"

#include "tests/viewer/box_recorder.hpp"
#include "tests/viewer/window_fixture.hpp"

#include <filesystem>
#include <fstream>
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

class SettingsWindow : public ViewerWindow {
protected:
    void SetUp() override {
        ViewerWindow::SetUp();
        if (IsSkipped()) return;
        write_day({2024, 1, 9}, run_of(9, 0, 30, "code.exe", "main.cpp - Code"));
    }
    void TearDown() override {
        cash::set_before_write({});
        ViewerWindow::TearDown();
    }

    GUI_design& open_main() { return open_window(today_); }

    static void type_rule(ConfigWindow& w, int kind, const std::string& word, const std::string& name) {
        w.rdo[kind]->SetValue(true);
        w.radio_v = kind;
        w.radio_click();
        w.ent_rdo[kind]->ChangeValue(u8(word));
        w.ent_name->ChangeValue(u8(name));
    }
};
