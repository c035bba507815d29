// A scratch Vexmora/ folder with the viewer's working directory, and helpers that write
// day files and settings the way the logger and the settings window do.
#pragma once

#include "common/dat_func.hpp"
#include "common/value.hpp"
#include "viewer/model/binaryset.hpp"
#include "viewer/model/date.hpp"

#include "tests/support/build_report.hpp"
#include "tests/support/scratch.hpp"

#include <filesystem>
#include <string>
#include <vector>

struct Sample {
    std::string stamp;
    std::string exe;
    std::string title;
    std::string path = {};  // defaults to "C:\\Apps\\" + exe
    std::int64_t timespan = 60;
};

inline Value day_value(const std::vector<Sample>& samples) {
    Value day = Value::object();
    for (const auto& s : samples) {
        Value record = Value::object();
        record["path"] = s.path.empty() && !s.exe.empty() ? "C:\\Apps\\" + s.exe : s.path;
        record["exe"] = s.exe;
        record["title"] = s.title;
        record["timespan"] = s.timespan;
        day[s.stamp] = record;
    }
    return day;
}

class ModelFixture : public test_support::ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        old_cwd_ = std::filesystem::current_path();
        std::filesystem::create_directories(dir_ / "Vexmora_Reader");
        std::filesystem::current_path(dir_ / "Vexmora_Reader");
    }
    void TearDown() override {
        std::filesystem::current_path(old_cwd_);
        ScratchDir::TearDown();
    }

    std::string day_path(const Date& d) { return "../log/" + *format_date(d, "%Y%m%d") + "-log_bin"; }
    void write_day(const Date& d, const std::vector<Sample>& samples) {
        ASSERT_EQ(dat_func::dat_write_bin(day_path(d), day_value(samples)), dat_func::WriteResult::written);
    }
    void write_rules(const RuleList& rules) {
        dat_func::dat_write_bin("../dat/appset.dat", binaryset::rules_to_value(rules));
    }
    void write_ng(const std::vector<std::string>& ng) { dat_func::dat_write_bin("../dat/ngset.dat", Value(ng)); }

    std::filesystem::path old_cwd_;
};

// `n` samples of one window from hh:mm:10 on, one a minute.
inline std::vector<Sample> run_of(int hour, int minute, int n, const std::string& exe, const std::string& title) {
    std::vector<Sample> out;
    for (int i = 0; i < n; ++i) {
        const int m = hour * 60 + minute + i;
        char stamp[16];
        std::snprintf(stamp, sizeof stamp, "%02d:%02d:10", m / 60 % 24, m % 60);
        out.push_back({stamp, exe, title});
    }
    return out;
}

inline std::vector<Sample> concat(std::initializer_list<std::vector<Sample>> parts) {
    std::vector<Sample> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
