// The timestamp table window opened beside a plain main frame, on a session of the test's
// own day files. Each table test's fixture says where the frame stands and what the
// session reads.
#pragma once

#include "viewer/table_window.hpp"
#include "viewer/teisu.hpp"

#include "tests/support/wx_test_env.hpp"
#include "tests/viewer/viewer_folder.hpp"

#include <wx/frame.h>
#include <wx/weakref.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The labels of the copy menu's entries, in their order.
inline std::vector<std::string> labels_of(const std::vector<CopyEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.label);
    return out;
}

class TableWindowFixture : public ViewerFolder {
protected:
    // `main_place`: where the main window is moved before it shows; none, where it opens.
    explicit TableWindowFixture(std::optional<wxPoint> main_place = std::nullopt) : main_place_(main_place) {}

    void SetUp() override {
        REQUIRE_TOOLKIT();
        ViewerFolder::SetUp();
        main_ = new wxFrame(nullptr, wxID_ANY, "main");
        main_->SetClientSize(1280, 720);
        if (main_place_) main_->Move(*main_place_);
        main_->Show();
    }
    void TearDown() override {
        if (!test_support::toolkit_ready()) return;
        if (win_) win_->Destroy();
        if (main_) main_->Destroy();
        test_support::run_event_loop_until_idle();
        session_.reset();
        ViewerFolder::TearDown();
    }

    // A session on 2024/01/10; it reads the day files and the other PCs' list as they are now.
    void start_session() {
        session_ = std::make_unique<Session>(test_support::start_session(root_, Date{2024, 1, 10}, Date{2024, 1, 10}));
    }

    // The table window on the session, once its first events are handled.
    TableWindow& open_table() {
        win_ = new TableWindow(*session_, main_);
        test_support::run_event_loop_until_idle();
        return *win_;
    }

    const std::optional<wxPoint> main_place_;
    wxFrame* main_ = nullptr;  // the main window the table opens beside
    wxWeakRef<TableWindow> win_;
    std::unique_ptr<Session> session_;
};
