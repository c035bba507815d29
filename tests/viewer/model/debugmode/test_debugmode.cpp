// The viewer's diagnostic mode: day files from ../test/log/, read errors and step
// timings on the console, logdir.dat written back unchanged.
#include "viewer/model/dataset.hpp"

#include "tests/viewer/model/model_fixture.hpp"

#include <gtest/gtest.h>

class DebugMode : public ModelFixture {};

TEST_F(DebugMode, ReadsTheTestLogsAndReportsWhatItCouldNotRead) {
    ASSERT_TRUE(teisu::DEBUGMODE);
    // Both log folders get a file for the same date but with different programs, so the key list
    // checked below tells which folder was read: real.exe would show up if ../log/ had been used.
    write_day({2024, 1, 8}, run_of(9, 0, 30, "real.exe", "t"));
    dat_func::dat_write_bin(at("../test/log/20240108-log_bin"), day_value(run_of(9, 0, 6, "test.exe", "t")));
    std::filesystem::create_directories(at("../test/log"));
    // A map of one entry whose 8-byte stamp has no record after it, so the bytes run out in the
    // middle of the day. The literal is split because \xa8 would otherwise take the stamp's
    // leading digits as part of the escape.
    test_support::spit(at("../test/log/20240109-log_bin"), "\x81\xa8"
                                                           "09:00:10");  // cut short

    testing::internal::CaptureStdout();
    const DataSet ds = build_report({2024, 1, 10}, {2024, 1, 10});
    std::fflush(stdout);
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(ds.key, std::vector<std::string>{"test.exe"});
    EXPECT_EQ(ds.logstyle, "../test/log/%Y%m%d-log_bin");
    EXPECT_EQ(test_support::slurp(at("../dat/logdir.dat")), "../log/");
    EXPECT_NE(out.find("READ_ERROR " + at("../test/log/20240109-log_bin")), std::string::npos) << out;
    EXPECT_NE(out.find("calculate_appdata: "), std::string::npos) << out;
    EXPECT_NE(out.find("DataSet: "), std::string::npos) << out;
}
