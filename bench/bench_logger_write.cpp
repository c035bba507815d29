// One sample's write late in a full day: the binary day file rewritten whole with 1,440
// records, plus the text line. Target: at most 2 ms of work, also for the whole tick with
// the away option's setting read (and, while it is on, the idle source asked), beside the
// two waits for the disk that make the write survive a power cut (the new file flushed,
// then its folder after the rename). BM_DiskFlush measures one such wait on the disk
// the benchmark runs on; a spinning disk takes about 10 ms for one, so a tick there stays
// near 25 ms: well under a second of each minute.
#include "common/dat_func.hpp"
#include "common/idleset.hpp"
#include "logger/away.hpp"
#include "logger/main.hpp"

#include <benchmark/benchmark.h>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// A logger's folders with a day of 1,440 samples written, worked from as the logger does.
class FullDay {
public:
    FullDay() {
        fs::remove_all(root_);
        fs::create_directories(root_ / "Vexmora_Logging");
        old_cwd_ = fs::current_path();
        fs::current_path(root_ / "Vexmora_Logging");
        log = std::make_unique<LogWindow>([this] { return now_; },
                                          [this] {
                                              return WindowSample{
                                                  "設計書_v" + std::to_string(++title_no_ % 50) + ".docx - Word",
                                                  "C:\\Program Files\\Microsoft Office\\root\\Office16\\WINWORD.EXE",
                                                  "WINWORD.EXE"};
                                          });
        for (int minute = 0; minute < 1440; ++minute) {
            now_.hour = minute / 60, now_.minute = minute % 60;
            log->loopwin();
        }
    }
    // One more sample at the day's last minute. A taken stamp moves to a free second, so
    // the record the last sample added goes first and the day stays at 1,440.
    bool sample() {
        auto& day = log->logdata_b2;
        if (day.size() >= 1440) day.erase(std::prev(day.end()));
        return log->loopwin();
    }
    fs::path day_file() const { return root_ / "log" / "20261216-log_bin"; }
    ~FullDay() {
        log.reset();
        fs::current_path(old_cwd_);
        fs::remove_all(root_);
    }
    void counters(benchmark::State& state) const {
        state.counters["records"] = static_cast<double>(log->logdata_b2.size());
        state.counters["file_bytes"] = static_cast<double>(fs::file_size(root_ / "log" / "20261216-log_bin"));
    }

    std::unique_ptr<LogWindow> log;

private:
    fs::path root_ = fs::temp_directory_path() / "vexmora-bench-logger";
    fs::path old_cwd_;
    LocalTime now_{2026, 12, 16, 0, 0, 7};
    int title_no_ = 0;
};

}  // namespace

static void BM_SampleWriteFullDay(benchmark::State& state) {
    FullDay day;
    for (auto _ : state) day.sample();
    day.counters(state);
}
BENCHMARK(BM_SampleWriteFullDay)->Unit(benchmark::kMillisecond);

// The look each write takes at the day file for a change made under the logger (a sync
// service, another PC): one stat when nothing changed, which is every tick of a lone
// logger.
static void BM_DayFileChangeCheck(benchmark::State& state) {
    FullDay day;
    const auto file = day.day_file();
    int found = 0;
    for (auto _ : state) found += platform::file_stamp(file).has_value();
    if (found != state.iterations()) state.SkipWithError("the day file was not found");
    day.counters(state);
}
BENCHMARK(BM_DayFileChangeCheck)->Unit(benchmark::kMicrosecond);

// A sample whose day file changed since the last write: the file is read and its records
// merged before the write. Each round the file's time is moved, as a sync service's copy
// would move it.
static void BM_SampleWriteAfterChange(benchmark::State& state) {
    FullDay day;
    const auto file = day.day_file();
    for (auto _ : state) {
        state.PauseTiming();
        fs::last_write_time(file, fs::last_write_time(file) - std::chrono::seconds(1));
        state.ResumeTiming();
        if (!day.sample()) state.SkipWithError("a sample was not written");
    }
    day.counters(state);
}
BENCHMARK(BM_SampleWriteAfterChange)->Unit(benchmark::kMillisecond);

// The whole tick: the setting read, then the sample. Arg 0: the option off (no setting
// file, so the idle source is not asked); arg 1: on at 5 minutes, with the user at the
// desk, so the source is asked and the sample written.
static void BM_TickFullDay(benchmark::State& state) {
    FullDay day;
    const bool option_on = state.range(0) == 1;
    if (option_on) dat_func::dat_write_bin("../dat/idleset.dat", Value(5));
    const IdleSource at_desk = [] { return std::optional<platform::InputIdle>(platform::InputIdle{1'000, false}); };
    int logged = 0;
    for (auto _ : state) {
        auto& records = day.log->logdata_b2;
        if (records.size() >= 1440) records.erase(std::prev(records.end()));
        logged += timer_tick(true, *day.log, at_desk) == TickResult::logged;
    }
    if (logged != state.iterations()) state.SkipWithError("a tick did not log");
    day.counters(state);
}
BENCHMARK(BM_TickFullDay)->ArgName("option_on")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The extra read of each tick alone: the setting file present (on) or missing (off).
static void BM_AwaySettingRead(benchmark::State& state) {
    const auto root = fs::temp_directory_path() / "vexmora-bench-idleset";
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string path = (root / "idleset.dat").string();
    if (state.range(0) == 1) dat_func::dat_write_bin(path, Value(5));
    int minutes = 0;
    for (auto _ : state) benchmark::DoNotOptimize(minutes = idleset::read_minutes(path));
    state.counters["minutes"] = minutes;
    fs::remove_all(root);
}
BENCHMARK(BM_AwaySettingRead)->ArgName("file")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The system's idle source alone, as the tick asks it while the option is on (on Linux one
// round trip to the X server; without a display it answers nothing at once).
static void BM_IdleSource(benchmark::State& state) {
    int answered = 0;
    for (auto _ : state) answered += platform::input_idle().has_value();
    state.counters["answered"] = answered == state.iterations() ? 1 : 0;
}
BENCHMARK(BM_IdleSource)->Unit(benchmark::kMicrosecond);

#ifndef _WIN32
// One wait for the disk alone: a day file's worth of bytes rewritten in place and flushed,
// as the write does for its new file (the folder's flush costs about as much).
static void BM_DiskFlush(benchmark::State& state) {
    const auto root = fs::temp_directory_path() / "vexmora-bench-flush";
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string bytes(state.range(0), 'x');
    const int fd = ::open((root / "day").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) state.SkipWithError("cannot open a file");
    for (auto _ : state) {
        if (::pwrite(fd, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0) {
            state.SkipWithError("write or flush failed");
            break;
        }
    }
    if (fd >= 0) ::close(fd);
    fs::remove_all(root);
}
BENCHMARK(BM_DiskFlush)->ArgName("bytes")->Arg(200'000)->Unit(benchmark::kMillisecond);
#endif
