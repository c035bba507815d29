// Hostile day files, read by the viewer's reader and by the logger's start-up read: a real
// day followed by 100 MB of zeros (sparse), and a full day (1,440 records) whose title of the
// last record is not UTF-8. Both read as empty days; this shows what that costs. Also a
// day with a record for every second, which reads whole.
#include "common/daylog.hpp"
#include "logger/calklib.hpp"
#include "viewer/model/binaryset.hpp"
#include "viewer/teisu.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path bench_file(const char* name) { return fs::temp_directory_path() / name; }

void write_file(const fs::path& path, const std::string& bytes, std::uint64_t size) {
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    if (size > bytes.size()) fs::resize_file(path, size);
}

std::string full_day(bool broken_last_title) {
    Value day = Value::object();
    for (int minute = 0; minute < 1440; ++minute) {
        char stamp[9];
        std::snprintf(stamp, sizeof stamp, "%02d:%02d:00", minute / 60, minute % 60);
        day[stamp] = daylog::make_log_record("C:\\Program Files\\Office\\WINWORD.EXE", "WINWORD.EXE",
                                             "設計書_v" + std::to_string(minute % 50) + ".docx - Word", 60);
    }
    std::string bytes = value_codec::encode_value(day);
    if (broken_last_title) {
        // "Word" at the end of the last title becomes "Wor\xff".
        const auto pos = bytes.rfind("Word");
        bytes[pos + 3] = '\xff';
    }
    return bytes;
}

void set_up(benchmark::State& state, const fs::path& path, bool hundred_megabytes) {
    if (hundred_megabytes) {
        Value day = Value::object();
        day["09:00:00"] = daylog::make_log_record("/usr/bin/editor", "editor", "Notes", 60);
        write_file(path, value_codec::encode_value(day), 100ull << 20);
    } else {
        write_file(path, full_day(true), 0);
    }
    state.counters["file_bytes"] = static_cast<double>(fs::file_size(path));
}

void BM_ViewerReadsHostileDay(benchmark::State& state) {
    const bool big = state.range(0) != 0;
    const auto path = bench_file(big ? "vexmora-bench-hostile-100mb" : "vexmora-bench-hostile-utf8");
    set_up(state, path, big);
    for (auto _ : state) {
        TextPool texts;
        const DayRead day = read_logfile(path.string(), teisu::ALL_LABEL, SearchType::app, {}, {}, texts);
        if (day.total != 0) state.SkipWithError("a hostile day was not empty");
        benchmark::DoNotOptimize(day.total);
    }
    fs::remove(path);
}
BENCHMARK(BM_ViewerReadsHostileDay)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_LoggerStartReadsHostileDay(benchmark::State& state) {
    const bool big = state.range(0) != 0;
    const auto path = bench_file(big ? "vexmora-bench-hostile-100mb-l" : "vexmora-bench-hostile-utf8-l");
    set_up(state, path, big);
    for (auto _ : state) {
        const Value day = calklib::read_binaryfile(path.string());
        if (!day.empty()) state.SkipWithError("a hostile day was not empty");
        benchmark::DoNotOptimize(day.size());
    }
    fs::remove(path);
}
BENCHMARK(BM_LoggerStartReadsHostileDay)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A full day of 1,440 distinct windows under an NG list as long as a hostile ngset.dat
// makes it: each distinct window is looked up in the list once, which must not cost a walk
// over the whole list.
void BM_ViewerReadsDayUnderLongNgList(benchmark::State& state) {
    const auto path = bench_file("vexmora-bench-long-ng");
    Value distinct = Value::object();
    for (int minute = 0; minute < 1440; ++minute) {
        char stamp[9];
        std::snprintf(stamp, sizeof stamp, "%02d:%02d:00", minute / 60, minute % 60);
        distinct[stamp] = daylog::make_log_record("C:\\Apps\\viewer.exe", "viewer.exe",
                                                  "page " + std::to_string(minute), 60);
    }
    write_file(path, value_codec::encode_value(distinct), 0);
    NgList ng;
    for (std::int64_t i = 0; i < state.range(0); ++i) ng.push_back("app" + std::to_string(i) + ".exe");
    state.counters["ng_names"] = static_cast<double>(ng.size());
    for (auto _ : state) {
        TextPool texts;
        const DayRead day = read_logfile(path.string(), teisu::ALL_LABEL, SearchType::app, ng, {}, texts);
        if (day.samples.size() != 1440) state.SkipWithError("the day did not read whole");
        benchmark::DoNotOptimize(day.total);
    }
    fs::remove(path);
}
BENCHMARK(BM_ViewerReadsDayUnderLongNgList)->Arg(3)->Arg(200000)->Unit(benchmark::kMillisecond);

// A day with a record for every second, 86,400 stamps where a real day has at most 1,440:
// the read must stay linear in the number of keys. Written directly as a map32, since
// building it through the value model would itself be quadratic.
void BM_LoggerStartReadsEverySecond(benchmark::State& state) {
    const auto path = bench_file("vexmora-bench-every-second");
    constexpr std::uint32_t kStamps = 86400;
    std::string bytes = "\xdf";
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((kStamps >> shift) & 0xFF);
    const std::string record =
        value_codec::encode_value(daylog::make_log_record("/usr/bin/editor", "editor", "Notes", 1));
    for (std::uint32_t second = 0; second < kStamps; ++second) {
        char stamp[9];
        std::snprintf(stamp, sizeof stamp, "%02u:%02u:%02u", second / 3600, second / 60 % 60, second % 60);
        bytes += static_cast<char>(0xa0 | 8);
        bytes.append(stamp, 8);
        bytes += record;
    }
    write_file(path, bytes, 0);
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
    for (auto _ : state) {
        const Value day = calklib::read_binaryfile(path.string());
        if (day.size() != kStamps) state.SkipWithError("the day did not read whole");
        benchmark::DoNotOptimize(day.size());
    }
    fs::remove(path);
}
BENCHMARK(BM_LoggerStartReadsEverySecond)->Unit(benchmark::kMillisecond);

}  // namespace
