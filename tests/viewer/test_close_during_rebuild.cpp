// Closing the main window while a rebuild reads its days: the build stops at once instead
// of reading the rest of the period, so the program can end.
#include "tests/support/open_watch.hpp"
#include "tests/viewer/main_window_fixture.hpp"

#include <gtest/gtest.h>

#include <future>

#ifdef __linux__
TEST_F(MainWindow, ClosingDuringARebuildStopsItBeforeItReadsFurther) {
    for (Date d{2024, 1, 1}; d <= Date{2024, 1, 10}; d = add_days(d, 1))
        write_day(d, run_of(9, 0, 30, "code.exe", "main.cpp - Code"));
    GUI_design& g = open();
    // The program's own build, held until the window has closed.
    std::promise<void> release;
    auto released = release.get_future().share();
    services_.report_builder = [inner = services_.report_builder, released](const Date& t, const DataRoot& root,
                                                                            const ReportRequest& r, const Settings& s,
                                                                            const std::atomic<bool>* stop) {
        released.wait();
        return inner(t, root, r, s, stop);
    };
    g.scalebtn_click(SpanType::year);
    ASSERT_TRUE(g.process_flag);

    test_support::OpenWatch watch(std::filesystem::path("../log"));
    ASSERT_TRUE(watch.ok());
    frame_->Close();
    frame_ = nullptr;  // destroys itself
    release.set_value();
    gui_.reset();  // waits for the worker
    EXPECT_TRUE(watch.opened().empty()) << "the build read on after the window closed, e.g. "
                                        << *watch.opened().begin();
    test_support::run_event_loop_until_idle();
}
#endif
