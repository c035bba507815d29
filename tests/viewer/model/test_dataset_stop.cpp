// A build told to stop: it ends between days with BuildStopped, reads no further day and
// writes no year total.
#include "common/dat_func.hpp"
#include "tests/support/open_watch.hpp"
#include "tests/viewer/model/model_fixture.hpp"
#include "viewer/model/dataset.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

class DataSetStop : public ModelFixture {};

TEST_F(DataSetStop, AStoppedBuildReadsNoDayAndWritesNoYearTotal) {
    for (Date d{2024, 1, 1}; d < Date{2024, 3, 1}; d = add_days(d, 1))
        write_day(d, run_of(9, 0, 30, "code.exe", "main.cpp - Code"));
    struct Case {
        SpanType span;
        Date base;
    };
    for (const Case c : {Case{SpanType::week, {2024, 1, 10}}, Case{SpanType::month, {2024, 2, 10}},
                         Case{SpanType::year, {2024, 2, 10}}}) {
        SCOPED_TRACE(span_label(c.span));
        const std::atomic<bool> stop{true};
#ifdef __linux__
        test_support::OpenWatch watch(fs::path(at("../log")));
        ASSERT_TRUE(watch.ok());
#endif
        EXPECT_THROW(build_report(Date{2024, 2, 28}, c.base, c.span, teisu::ALL_LABEL, SearchType::app, &stop),
                     BuildStopped);
#ifdef __linux__
        EXPECT_TRUE(watch.opened().empty()) << "read " << *watch.opened().begin();
#endif
        EXPECT_FALSE(fs::exists(at(teisu::PATH_CASH))) << "no year total from a stopped build";
    }
    // The same build, not stopped, reads its days and keeps its year total.
    const std::atomic<bool> go{false};
    const DataSet whole =
        build_report(Date{2024, 2, 28}, Date{2024, 2, 10}, SpanType::year, teisu::ALL_LABEL, SearchType::app, &go);
    EXPECT_GT(whole.total, 0.0);
    EXPECT_TRUE(fs::exists(at(teisu::PATH_CASH)));
}

#ifdef __linux__
// Set while the build reads: it stops at its next look, long before the year's end, whether
// it is reading the period's days, the days of the year total, or several PCs' folders.
TEST_F(DataSetStop, AStopDuringTheBuildEndsItBetweenDays) {
    // Long titles make each day slow enough to decode that the stop lands early.
    const std::string title(1000, 'x');
    for (Date d{2024, 1, 1}; d < Date{2025, 1, 1}; d = add_days(d, 1)) {
        write_day(d, run_of(0, 0, 200, "code.exe", title));
        ASSERT_EQ(dat_func::dat_write_bin(at("../laptop/" + *format_date(d, "%Y%m%d") + "-log_bin"),
                                          day_value(run_of(0, 0, 200, "mail.exe", title))),
                  dat_func::WriteResult::written);
    }
    struct Case {
        const char* what;
        SpanType span;
        std::vector<std::string> other_pcs;
        std::size_t opened_before_stop;  // this PC's files opened when the stop is set
    };
    const Case cases[] = {
        {"the period's days", SpanType::year, {}, 1},
        {"the period's days of two PCs", SpanType::year, {"../laptop/"}, 1},
        // A week's seven days, then the year total counted from nothing.
        {"the year total's days", SpanType::week, {}, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(at(teisu::PATH_CASH));
        std::vector<Value> listed;
        for (const auto& pc : c.other_pcs) listed.emplace_back(pc);
        dat_func::dat_write_bin(at(teisu::DAT_PCFOLDERS_PATH), Value(listed));
        std::atomic<bool> stop{false};
        test_support::OpenWatch watch(fs::path(at("../log")));
        ASSERT_TRUE(watch.ok());
        // What was opened once the flag is set, however late a loaded machine lets the
        // stopper run: the bound below counts only what the build read after it.
        std::size_t opened_at_stop = 0;
        std::thread stopper([&] {
            while (watch.opened().size() < c.opened_before_stop) std::this_thread::yield();
            stop = true;
            opened_at_stop = watch.opened().size();
        });
        EXPECT_THROW(
            build_report(Date{2025, 1, 10}, Date{2024, 6, 1}, c.span, teisu::ALL_LABEL, SearchType::app, &stop),
            BuildStopped);
        stopper.join();
        EXPECT_LT(watch.opened().size(), opened_at_stop + 80) << "the build went on reading after the stop";
        EXPECT_FALSE(fs::exists(at(teisu::PATH_CASH))) << "no year total from a stopped build";
    }
}
#endif
