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

LogWindow::LogWindow(Clock clock, Probe probe, Claim claim)
    : clock_(std::move(clock)), probe_(std::move(probe)), claim_(std::move(claim)) {
    const LocalTime now = clock_();
    prefix_settled_ = read_prefix();
    if (refused_) return;
    if (prefix_settled_) {
        load_day(now);
    } else {
        // Which folder the days go to is not known yet: nothing is loaded, and the day is
        // read from the right folder before the first write.
        date = calklib::today_str(teisu::DATE_PATTERN, now);
        day_time_ = now;
        logdata_b2 = Value::object();
    }
}

bool LogWindow::read_prefix() {
    // logdir.dat held by a scanner or a sync program for a moment is no empty setting:
    // the default folder would get days that belong elsewhere.
    if (!file_io::read_file(teisu::DAT_LOGDIR_PATH) &&
        dat_func::unread_outcome(teisu::DAT_LOGDIR_PATH) == dat_func::ReadOutcome::damaged) {
        dir = teisu::DAT_LOGDIR_DEF;
        return false;
    }
    dir = daylog::read_log_prefix(teisu::DAT_LOGDIR_PATH, teisu::DAT_LOGDIR_DEF);
    // One writer per folder: a logger of another session writes this one already.
    if (claim_ && !claim_(file_io::folder_part(dir))) {
        refused_ = true;
        return true;
    }
    // The file is made to hold just the prefix in use, written only when it does not
    // already; a failure changes nothing.
    daylog::settle_log_prefix(teisu::DAT_LOGDIR_PATH, teisu::DAT_LOGDIR_DEF);
    return true;
}

bool LogWindow::settle_prefix() {
    if (!read_prefix()) return false;
    prefix_settled_ = true;
    // The day sampled so far is read from its file before the first write, as at a start.
    unkept_file_ = dir + calklib::today_str(teisu::TOTALFILENAME_B, day_time_);
    return true;
}

void LogWindow::load_day(const LocalTime& now) {
    date = calklib::today_str(teisu::DATE_PATTERN, now);
    day_time_ = now;
    const std::string day_file = dir + calklib::today_str(teisu::TOTALFILENAME_B, now);
    // Looked at before it is read: a change in between is then taken for one after.
    known_ = platform::file_stamp(file_io::fs_path(day_file));
    calklib::DayFile loaded = calklib::read_day_file(day_file);
    logdata_b2 = std::move(loaded.day);
    unkept_file_ = loaded.whole && loaded.reached ? std::string() : day_file;
}

bool LogWindow::settle_unkept(const std::string& day_file, const LocalTime& now) {
    // A read that failed for a moment (the file held by a virus scanner, a backup or a
    // sync program, its folder on a share not mounted yet) reads whole now, and the day
    // goes on with nothing copied aside.
    calklib::DayFile again = calklib::read_day_file(day_file);
    if (!again.reached) return false;
    if (!again.whole && !calklib::keep_damaged(day_file, calklib::today_str(teisu::DAMAGED_TIME, now)))
        return false;
    // The file's records first, then the ones sampled since, as a restart would give them.
    logdata_b2 = calklib::merge_days(std::move(again.day), logdata_b2);
    unkept_file_.clear();
    return true;
}

bool LogWindow::loopwin() {
    if (refused_) return false;
    return loopwin(probe_());
}

bool LogWindow::loopwin(WindowSample sample) {
    if (refused_) return false;
    const LocalTime now = clock_();
    const std::string day = calklib::today_str(teisu::DATE_PATTERN, now);
    if (day != date) {
        // Records of the day left behind that never reached its file go to it before
        // anything else: a write that failed at 23:59 loses no minute at midnight.
        if (dirty_) earlier_.push_back({day_time_, std::move(logdata_b2)});
        dirty_ = false;
        // Past midnight, or back into a day already logged (a clock corrected after boot,
        // a change of time zone): that date's file is continued, never started over.
        if (prefix_settled_) {
            load_day(now);
        } else {
            date = day;
            day_time_ = now;
            logdata_b2 = Value::object();
        }
    }

    Value record = daylog::make_log_record(
        utf8::sanitize(sample.path), utf8::sanitize(sample.exe),
        calklib::bound_text(calklib::encord_check(sample.title), teisu::TITLE_MAX_BYTES), teisu::LOG_INTERVAL);
    // A time the day already holds (the clock set back, the hour repeated when summer
    // time ends) gets the next free second: a second pass never replaces the first.
    const auto stamp = calklib::free_stamp(logdata_b2, calklib::today_str(teisu::LOGSTAMP_TIME, now));
    if (!stamp) return false;
    logdata_b2[*stamp] = record;
    dirty_ = true;

    // From here a failure ends the sample; the record stays in memory for the next write.
    if (!prefix_settled_ && !settle_prefix()) return false;
    if (refused_) return false;
    if (!file_io::make_folder_of(dir)) return false;
    calklib::logdata_to_txt(dir + calklib::today_str(teisu::TOTALFILENAME_T, now),
                            Value::object({{*stamp, record}}));
    const bool earlier_written = write_earlier(now);
    // A flush that fails once in a while (a share that answers late) is no news; one that
    // keeps failing means the disk may not keep what it took, and the user is told.
    return write_current(now) && earlier_written && unflushed_writes_ < teisu::FOLDER_FLUSH_FAILS_SHOWN;
}

bool LogWindow::write_current(const LocalTime& now) {
    const std::string day_file = dir + calklib::today_str(teisu::TOTALFILENAME_B, day_time_);
    // A file that is not what this logger last read or wrote (a sync service restoring
    // it, another PC pointed at this folder) is read, and its records go first.
    const bool changed = day_file == unkept_file_ || platform::file_stamp(file_io::fs_path(day_file)) != known_;
    if (changed && !settle_unkept(day_file, now)) return false;
    bool flushed = true;
    if (!calklib::write_binaryfile(day_file, logdata_b2, &flushed)) return false;
    // The bytes landed: they are not written again (nor a damaged file kept again)
    // whatever the flush said.
    unflushed_writes_ = flushed ? 0 : unflushed_writes_ + 1;
    known_ = platform::file_stamp(file_io::fs_path(day_file));
    dirty_ = false;
    return true;
}

bool LogWindow::write_earlier(const LocalTime& now) {
    bool all = true;
    for (auto it = earlier_.begin(); it != earlier_.end();) {
        const std::string day_file = dir + calklib::today_str(teisu::TOTALFILENAME_B, it->when);
        // Always read first: this logger has not looked at that file since the day ended.
        calklib::DayFile file = calklib::read_day_file(day_file);
        const bool ready = file.reached &&
                           (file.whole || calklib::keep_damaged(day_file, calklib::today_str(teisu::DAMAGED_TIME, now)));
        if (ready && calklib::write_binaryfile(day_file, calklib::merge_days(std::move(file.day), it->records))) {
            it = earlier_.erase(it);
        } else {
            all = false;
            ++it;
        }
    }
    return all;
}

bool LogWindow::last_write() {
    if (refused_ || (!dirty_ && earlier_.empty())) return true;
    const LocalTime now = clock_();
    if (!prefix_settled_ && (!settle_prefix() || refused_)) return false;
    if (!file_io::make_folder_of(dir)) return false;
    const bool earlier_written = write_earlier(now);
    return (!dirty_ || write_current(now)) && earlier_written;
}
