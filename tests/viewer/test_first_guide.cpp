// What the viewer says at its start: the welcome of a first run, and at every start with
// no logger, that nothing is recorded, with a button that starts the logger from its
// folder. The logger is a stand-in program there that writes where it was started.
#include "viewer/first_guide.hpp"

#include "common/dat_func.hpp"
#include "viewer/teisu.hpp"

#include "tests/support/eventually.hpp"
#include "tests/support/wx_test_env.hpp"
#include "tests/viewer/box_recorder.hpp"
#include "tests/viewer/viewer_folder.hpp"

#include <wx/frame.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FirstGuide : public ViewerFolder {
protected:
    void SetUp() override {
        REQUIRE_TOOLKIT();
        ViewerFolder::SetUp();
        frame_ = new wxFrame(nullptr, wxID_ANY, "Vexmora  1.0.100");
        frame_->Show();
    }
    void TearDown() override {
        if (!test_support::toolkit_ready()) return;
        if (frame_) frame_->Destroy();
        test_support::run_event_loop_until_idle();
        ViewerFolder::TearDown();
    }
    // The stand-in where the logger is installed, beside the viewer's folder.
    void install_logger() {
        fs::create_directories(logger_folder());
        fs::copy_file(CWD_PROBE_PATH, logger_folder() / teisu::LOGGER_APP_NAME, fs::copy_options::overwrite_existing);
    }
    fs::path logger_folder() const { return dir_ / "Vexmora_Logging"; }
    fs::path started_mark() const { return logger_folder() / "started.txt"; }

    wxFrame* frame_ = nullptr;
};

}  // namespace

TEST_F(FirstGuide, WithoutALoggerEveryStartOffersToStartItFromItsFolder) {
    const std::string nolog = std::string(teisu::NOLOG_TITLE), welcome = teisu::WELCOME_TITLE;
    const struct {
        const char* what;
        bool first_run, logger_runs, installed;
        int answer;
        std::vector<std::string> titles;
        bool started;
    } cases[] = {
        {"a later start, logger running: nothing", false, true, true, wxID_YES, {}, false},
        {"a later start, no logger, 記録を開始", false, false, true, wxID_YES, {nolog}, true},
        {"a later start, no logger, 閉じる", false, false, true, wxID_NO, {nolog}, false},
        {"the first start, no logger, 記録を開始", true, false, true, wxID_YES, {welcome, welcome}, true},
        {"the first start, logger running: the welcome only", true, true, true, wxID_YES, {welcome}, false},
        {"no logger where it belongs: a warning", false, false, false, wxID_YES,
         {nolog, teisu::WARNING_TITLE}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A stand-in the case before started may still be ending: Windows keeps its program
        // and its working folder until then.
        ASSERT_TRUE(test_support::eventually([&] {
            std::error_code ec;
            fs::remove_all(logger_folder(), ec);
            return !ec;
        }));
        if (c.installed) install_logger();
        if (c.first_run) {
            fs::remove("../dat/first.dat");
        } else {
            fs::create_directories("../dat");
            dat_func::dat_write_bin(teisu::DAT_FIRST_PATH, Value(teisu::FIRST_MARK));
        }
        test_support::BoxRecorder boxes;
        boxes.answers = {c.answer};
        first_guide(c.logger_runs, frame_);
        EXPECT_EQ(boxes.titles(), c.titles);
        for (const auto& box : boxes.boxes) EXPECT_EQ(box.owner, frame_) << box.title;
        // The notice is the box with two buttons, and they say what they do.
        if (!c.logger_runs) {
            ASSERT_GE(boxes.boxes.size(), c.first_run ? 2u : 1u);
            const auto& notice = boxes.boxes[c.first_run ? 1 : 0];
            EXPECT_EQ(notice.message, c.first_run ? teisu::WELCOME_NOLOG_TEXT : teisu::NOLOG_TEXT);
            EXPECT_EQ(notice.yes_label, teisu::LOGGER_START_LABEL);
            EXPECT_EQ(notice.no_label, teisu::LOGGER_LATER_LABEL);
        }
        if (c.started) {
            ASSERT_TRUE(test_support::eventually([&] { return fs::exists(started_mark()); })) << "not started";
            EXPECT_TRUE(fs::equivalent(fs::u8path(test_support::slurp(started_mark())), logger_folder()))
                << "started elsewhere than its folder: " << test_support::slurp(started_mark());
        } else if (c.installed) {
            // A start is never taken back: had it been made, its mark would come soon.
            EXPECT_FALSE(fs::exists(started_mark()));
        }
        EXPECT_TRUE(fs::exists(teisu::DAT_FIRST_PATH)) << "the first run is marked done";
    }
}

TEST_F(FirstGuide, TheLoggerIsLookedForInItsFolderBesideTheViewers) {
    EXPECT_TRUE(fs::equivalent(fs::u8path(logger_program()).parent_path().parent_path(), dir_));
    EXPECT_EQ(fs::u8path(logger_program()).parent_path().filename(), "Vexmora_Logging");
    EXPECT_EQ(fs::u8path(logger_program()).filename(), teisu::LOGGER_APP_NAME);
}
