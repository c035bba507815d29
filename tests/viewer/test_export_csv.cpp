// The CSV command's save dialog and file, and the manual of a fresh install.
#include "tests/viewer/export_fixture.hpp"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

// ---- The CSV command ----

// What the save dialog asked.
struct SaveDialogSeen {
    std::string title, wildcard, filename;
    long style = 0;
    wxWindow* owner = nullptr;
    explicit SaveDialogSeen(wxFileDialog& d)
        : title(d.GetMessage().utf8_string()),
          wildcard(d.GetWildcard().utf8_string()),
          filename(d.GetFilename().utf8_string()),
          style(d.GetWindowStyle()),
          owner(d.GetParent()) {}
};

// Cancels every modal dialog and remembers the file dialogs among them.
class CancelDialogs : public wxModalDialogHook {
public:
    CancelDialogs() { Register(); }
    ~CancelDialogs() override { Unregister(); }
    std::vector<SaveDialogSeen> seen;
    int shown = 0;

protected:
    int Enter(wxDialog* dialog) override {
        ++shown;
        if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) seen.emplace_back(*file);
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

TEST_F(ExportWindow, CsvCommandAsksWithItsDialogAndCancelWritesNothing) {
    open_main();
    CancelDialogs hook;
    click_icon(Icon::csv);
    ASSERT_EQ(hook.seen.size(), 1u) << "the save dialog was shown";
    EXPECT_EQ(hook.shown, 1);
    EXPECT_EQ(hook.seen[0].title, "名前を付けて保存");
    EXPECT_EQ(hook.seen[0].wildcard, "CSV（コンマ区切り）|*.csv");
    EXPECT_EQ(hook.seen[0].filename, "report1.csv");
    EXPECT_TRUE(hook.seen[0].style & wxFD_SAVE);
    EXPECT_EQ(hook.seen[0].owner, frame_);
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
        EXPECT_NE(entry.path().extension(), ".csv") << "cancel writes nothing";
}

TEST_F(ExportWindow, CsvCommandWritesTheReportUnderTheChosenName) {
    open_main();
    const std::pair<std::string, std::string> answers[] = {
        {"week", "week.csv"}, {"mine.csv", "mine.csv"}, {"notes.txt", "notes.txt"}, {"dot.", "dot.csv"}};
    for (const auto& [name, written] : answers) {
        int asked = 0;
        services_.save_question = [&, answer = (dir_ / name).string()](wxFileDialog& d) {
            ++asked;
            EXPECT_EQ(SaveDialogSeen(d).title, "名前を付けて保存");
            return answer;
        };
        click_icon(Icon::csv);
        ASSERT_EQ(asked, 1);
        EXPECT_EQ(slurp_file(dir_ / written), report_csv(shown())) << name;
    }
}

TEST_F(ExportWindow, ReplacingAFileIsAskedForTheNameThatIsWritten) {
    open_main();
    const std::string old_text = "kept\r\n";
    struct Case {
        const char* what;
        std::vector<std::string> typed;  // the dialog's answers in turn ("" cancels)
        std::deque<int> box_answers;
        int questions;                   // overwrite questions asked by the command
        std::string report_csv;          // what report.csv holds afterwards ("new": the report)
        const char* other_written;       // another file the command wrote, or nullptr
    };
    const Case cases[] = {
        {"extension added, Yes", {"report"}, {wxID_YES}, 1, "new", nullptr},
        {"extension added, No, then cancel", {"report", ""}, {wxID_NO}, 1, old_text, nullptr},
        {"extension added, No, then another name", {"report", "other"}, {wxID_NO}, 1, old_text, "other.csv"},
        {"trailing dot, Yes", {"report."}, {wxID_YES}, 1, "new", nullptr},
        {"the dialog's own name: the dialog asked", {"report.csv"}, {}, 0, "new", nullptr},
        {"no such file", {"fresh"}, {}, 0, old_text, "fresh.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* stale : {"other.csv", "fresh.csv"}) fs::remove(dir_ / stale);
        std::ofstream(dir_ / "report.csv", std::ios::binary) << old_text;
        std::vector<std::string> dialog_names;  // the name in the dialog each time it shows
        std::size_t next = 0;
        services_.save_question = [&](wxFileDialog& d) {
            dialog_names.push_back(d.GetFilename().utf8_string());
            return next < c.typed.size() && !c.typed[next].empty() ? (dir_ / c.typed[next++]).string() : std::string();
        };
        test_support::BoxRecorder boxes;
        boxes.answers = c.box_answers;
        click_icon(Icon::csv);

        ASSERT_EQ(static_cast<int>(boxes.boxes.size()), c.questions);
        for (const auto& box : boxes.boxes) {
            EXPECT_EQ(box.message, "report.csv は既に存在します。\n上書きしますか？");
            EXPECT_EQ(box.title, "名前を付けて保存");
            EXPECT_EQ(box.owner, frame_);
        }
        EXPECT_EQ(dialog_names.size(), c.typed.size());
        // No goes back to the dialog, which then shows the name that would have been written.
        if (dialog_names.size() > 1) {
            EXPECT_EQ(dialog_names[1], "report.csv");
        }
        EXPECT_EQ(slurp_file(dir_ / "report.csv"), c.report_csv == "new" ? report_csv(shown()) : c.report_csv);
        if (c.other_written) {
            EXPECT_EQ(slurp_file(dir_ / c.other_written), report_csv(shown()));
        }
    }
}

TEST_F(ExportWindow, ACsvFileThatCannotBeWrittenEndsQuietly) {
    open_main();
    fs::create_directories(dir_ / "taken.csv");  // a folder where the file would go
    services_.save_question = [&](wxFileDialog&) { return (dir_ / "taken.csv").string(); };
    CancelDialogs hook;
    click_icon(Icon::csv);
    EXPECT_EQ(hook.shown, 0) << "no box follows";
    EXPECT_TRUE(fs::is_directory(dir_ / "taken.csv"));
}

#ifndef _WIN32
// Linux only: the install runs the host's cmake, and only the Linux build reads the browser
// stand-in.
// ---- The manual of a fresh install ----

// The viewer component installed into a scratch folder, the main window built in the
// installed viewer's folder as the program starts there.
class InstalledManual : public ExportWindow {
protected:
    void SetUp() override {
        REQUIRE_TOOLKIT();
        ViewerFolder::SetUp();
        install_log_ = test_support::run_capture({"cmake", "--install", VEXMORA_BINARY_DIR, "--prefix",
                                                  (dir_ / "Installed").string(), "--component", "viewer"},
                                                 std::chrono::seconds(60));
        // The installed viewer's folder is where it runs and finds its files.
        fs::current_path(dir_ / "Installed" / "Vexmora_Reader");
        root_ = DataRoot(dir_ / "Installed" / "Vexmora_Reader");
    }
    std::string install_log_;
};

TEST_F(InstalledManual, TheBookIconOpensTheInstalledManualAsAFileAddress) {
    ASSERT_TRUE(fs::exists(teisu::MANUAL_PATH)) << install_log_;
    test_support::FileManagerStandIn browser(dir_);
    services_.opener.address = [&browser](const std::string& address) { return browser.open_url(address); };
    GUI_design& g = open_main();
    click_icon(Icon::manual);
    const auto argv = browser.wait_arguments();
    ASSERT_TRUE(argv) << "the browser did not start";
    ASSERT_EQ(argv->size(), 1u);
    const std::string url = argv->front();
    EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
    const fs::path manual = path_of_file_url(url);
    EXPECT_TRUE(manual.is_absolute()) << url;
    ASSERT_TRUE(fs::is_regular_file(manual)) << url;
    EXPECT_TRUE(fs::equivalent(manual, dir_ / "Installed" / "Vexmora_Reader" / "manual" / "index.html"));
    const std::string html = slurp_file(manual);
    EXPECT_NE(html.find("<title>Vexmora ユーザーマニュアル</title>"), std::string::npos);
    EXPECT_NE(html.find("id=\"support\""), std::string::npos) << "the support entries' section exists";
    EXPECT_EQ(g.link_support1.address, url + "#support");
}
#endif
