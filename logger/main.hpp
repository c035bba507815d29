// The sampler: once a minute, the foreground window's title and executable go into the
// day files. No window and no toolkit here, so it can be driven by tests directly.
#pragma once

#include "common/clock.hpp"
#include "common/value.hpp"
#include "platform/platform.hpp"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What one look at the foreground window saw, before any cleaning.
struct WindowSample {
    std::string title;
    std::string path;
    std::string exe;
};

// The executable path and its file name for a window; both empty on any failure.
std::pair<std::string, std::string> pathget(platform::WindowHandle window);

// Reads the foreground window once: its title and the executable of the same window.
WindowSample foreground_sample();

class LogWindow {
public:
    using Probe = std::function<WindowSample()>;
    // Asked once the log folder is known: true when this logger may write it (no other
    // logger of the machine holds it).
    using Claim = std::function<bool(const std::string& folder)>;

    // Reads the log-directory prefix and writes it straight back, then loads today's
    // binary day file (the records that count; a file not taken whole, or in a folder not
    // there, is read again before the first write, and copied aside if it still is not
    // whole). A logdir.dat that cannot be read is read again before the first write.
    explicit LogWindow(Clock clock = system_local_time, Probe probe = foreground_sample, Claim claim = {});

    // Another logger holds the log folder: this one writes nothing, ever.
    bool refused() const { return refused_; }

    // Takes one sample and writes it to both day files. At a change of date the new
    // date's file is loaded as at start, whether the clock went forward or back. False
    // when the binary day file could not be written (the sample then stays in memory for
    // the next write), or when the writes landed but their folder's flush has failed for
    // FOLDER_FLUSH_FAILS_SHOWN of them in a row: the minutes may not survive a power cut.
    bool loopwin();
    // The same with a look already taken (the away option looks before it decides).
    bool loopwin(WindowSample sample);
    // One look at the foreground window, as a sample takes it.
    WindowSample look() const { return probe_(); }

    // The last write before the logger ends (the tray's exit, a log-off, a shut-down):
    // records not yet in their day files are written there. True when none are left.
    bool last_write();

    std::string dir;   // log-directory prefix, read once at start
    std::string date;  // yyyymmdd of the day in memory
    Value logdata_b2;  // that day's records, stamp to record, in sampling order

private:
    // Reads the prefix and writes it back; false, with nothing written, when logdir.dat is
    // there but cannot be read now.
    bool read_prefix();
    // Before the first write after a start whose logdir.dat could not be read: reads it
    // again. False while it still cannot be read: no day may be written anywhere.
    bool settle_prefix();
    // Makes the date of `now` the day in memory, continuing that date's binary day file.
    void load_day(const LocalTime& now);
    // Before a write over a day file that was not read whole, or that is not as this
    // logger last read or wrote it: reads it again, keeps its bytes beside it if it still
    // is not whole, and puts its records before the ones sampled since. False when its
    // bytes could not be kept, or its folder is not there: nothing may replace it.
    bool settle_unkept(const std::string& day_file, const LocalTime& now);

    // Writes the day in memory to its file; false when it could not.
    bool write_current(const LocalTime& now);
    // Writes the records of earlier days that have not reached their files, each merged
    // into its file as it stands; false when any is left.
    bool write_earlier(const LocalTime& now);

    struct Unwritten {
        LocalTime when;  // a moment of that day, for its file's name
        Value records;
    };

    Clock clock_;
    Probe probe_;
    Claim claim_;
    bool refused_ = false;
    std::string unkept_file_;  // the day file loaded but not read whole, not yet replaced
    std::optional<platform::FileStamp> known_;  // the day file as this logger last read or wrote it
    bool prefix_settled_ = false;
    LocalTime day_time_{};         // a moment of the day in memory, for its file's name
    bool dirty_ = false;           // the day in memory holds records its file does not
    int unflushed_writes_ = 0;     // writes in a row that landed without their folder's flush
    std::vector<Unwritten> earlier_;  // earlier days' records that have not reached their files  // logdir.dat read (or missing), so `dir` is the user's
};
