// A scratch Vexmora/ folder with the viewer's folder Vexmora_Reader/, given to the model as
// its root (the process's working folder stays where it is), and helpers that write day
// files and settings the way the logger and the settings window do.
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
        std::filesystem::create_directories(dir_ / "Vexmora_Reader");
        root_ = DataRoot(dir_ / "Vexmora_Reader");
    }

    // `name` (relative to the viewer's folder, as the model's constants are) where it is.
    std::string at(const std::string& name) const { return root_.at(name); }
    // A day file's name as the default log folder's pattern makes it, and where it is.
    static std::string day_name(const Date& d) { return "../log/" + *format_date(d, "%Y%m%d") + "-log_bin"; }
    std::string day_path(const Date& d) const { return at(day_name(d)); }
    void write_day(const Date& d, const std::vector<Sample>& samples) {
        ASSERT_EQ(dat_func::dat_write_bin(day_path(d), day_value(samples)), dat_func::WriteResult::written);
    }
    void write_rules(const RuleList& rules) {
        dat_func::dat_write_bin(at("../dat/appset.dat"), binaryset::rules_to_value(rules));
    }
    void write_ng(const std::vector<std::string>& ng) { dat_func::dat_write_bin(at("../dat/ngset.dat"), Value(ng)); }

    // The reports of this folder, as the viewer builds them.
    DataSet build_report(const Date& today, const Date& day, SpanType span = SpanType::week,
                         const std::string& key = teisu::ALL_LABEL, SearchType type = SearchType::app,
                         const std::atomic<bool>* stop = nullptr, bool digests = false) const {
        return test_support::build_report(root_, today, day, span, key, type, stop, digests);
    }
    Session start_session(const Date& today, const Date& day, SpanType span = SpanType::week,
                          const std::string& key = teisu::ALL_LABEL, SearchType type = SearchType::app) const {
        return test_support::start_session(root_, today, day, span, key, type);
    }

    DataRoot root_{std::filesystem::path("/")};  // set for each test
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
