#include "logger/main.hpp"

#include "common/dat_func.hpp"
#include "common/daylog.hpp"
#include "common/file_io.hpp"
#include "logger/calklib.hpp"
#include "logger/teisu.hpp"
#include "platform/exe_name.hpp"
#include "platform/utf8.hpp"

std::pair<std::string, std::string> pathget(platform::WindowHandle window) {
    if (!window) return {};
    const auto pid = platform::window_process_id(window);
    if (!pid) return {};
    // The system gives the path as it stands on the disk: on Linux any bytes (a folder
    // named in Shift_JIS from a Windows archive), on Windows maybe a lone surrogate. Both
    // readers refuse a day file with text that is not UTF-8, so the path is made UTF-8
    // here; the separators are ASCII, so the exe stays its last component.
    std::string path = utf8::sanitize(platform::process_executable_path(pid));
    if (path.empty()) return {};
    std::string exe = platform::exe_of(path);
    return {std::move(path), std::move(exe)};
}

WindowSample foreground_sample() {
    const auto window = platform::foreground_window();
    WindowSample sample;
    if (window) sample.title = platform::window_title(window);
    std::tie(sample.path, sample.exe) = pathget(window);
    return sample;
}

LogWindow::LogWindow(Clock clock, Probe probe) : clock_(std::move(clock)), probe_(std::move(probe)) {
    // The file is made to hold just the prefix in use; a failure changes nothing.
    dir = daylog::settle_log_prefix(teisu::DAT_LOGDIR_PATH, teisu::DAT_LOGDIR_DEF);
    load_day(clock_());
}

void LogWindow::load_day(const LocalTime& now) {
    date = calklib::today_str(teisu::DATE_PATTERN, now);
    const std::string day_file = dir + calklib::today_str(teisu::TOTALFILENAME_B, now);
    calklib::DayFile loaded = calklib::read_day_file(day_file);
    logdata_b2 = std::move(loaded.day);
    unkept_file_ = loaded.whole ? std::string() : day_file;
}

bool LogWindow::settle_unkept(const std::string& day_file, const LocalTime& now) {
    // A read that failed for a moment (the file held by a virus scanner, a backup or a
    // sync program) reads whole now, and the day goes on with nothing copied aside.
    calklib::DayFile again = calklib::read_day_file(day_file);
    if (!again.whole && !calklib::keep_damaged(day_file, calklib::today_str(teisu::DAMAGED_TIME, now)))
        return false;
    // The file's records first, then the ones sampled since, as a restart would give them.
    Value merged = std::move(again.day);
    for (const auto& [stamp, record] : logdata_b2.items()) merged[stamp] = record;
    logdata_b2 = std::move(merged);
    unkept_file_.clear();
    return true;
}

bool LogWindow::loopwin() {
    const LocalTime now = clock_();
    const std::string day = calklib::today_str(teisu::DATE_PATTERN, now);
    const std::string stamp = calklib::today_str(teisu::LOGSTAMP_TIME, now);
    // Past midnight, or back into a day already logged (a clock corrected after boot, a
    // change of time zone): that date's file is continued, never started over.
    if (day != date) load_day(now);

    WindowSample sample = probe_();
    Value record = daylog::make_log_record(utf8::sanitize(sample.path), utf8::sanitize(sample.exe),
                                           calklib::encord_check(sample.title), teisu::LOG_INTERVAL);
    logdata_b2[stamp] = record;

    // From here a failure ends the sample; the record stays in memory for the next write.
    if (!file_io::make_folder_of(dir)) return false;
    calklib::logdata_to_txt(dir + calklib::today_str(teisu::TOTALFILENAME_T, now),
                            Value::object({{stamp, record}}));
    const std::string day_file = dir + calklib::today_str(teisu::TOTALFILENAME_B, now);
    if (day_file == unkept_file_ && !settle_unkept(day_file, now)) return false;
    return calklib::write_binaryfile(day_file, logdata_b2);
}
