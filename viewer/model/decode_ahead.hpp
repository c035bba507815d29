// Decoding day files ahead: the part of reading a day that touches nothing shared, so
// that a second thread can do it while the first takes the days before in.
#pragma once

#include "common/daylog.hpp"
#include "common/file_io.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A decoded day: the file's bytes, the records that count as views into them, and which
// of a record's texts equal those of the record before.
struct DecodedDay {
    file_io::ReadBuffer buffer;
    bool present = false;
    // file_io::file_fingerprint of the file, taken before its bytes were read (a file that
    // changes meanwhile is seen as changed at the next look); FINGERPRINT_UNKNOWN when a
    // file that is there could not be read.
    std::int64_t fingerprint = file_io::FINGERPRINT_UNKNOWN;
    daylog::DayScan scan;
    // The hash of each text that differs from the record before's, in the order the
    // texts are taken in: path, exe, title of each record.
    std::vector<std::size_t> hashes;
};

// Reads and decodes the day file at `path` into `out`, reusing its buffer.
void decode_day(const std::string& path, DecodedDay& out, daylog::DayScanner& scanner);

// How many decoded days wait at most (each holds its file's bytes).
inline constexpr std::size_t DECODE_WINDOW = 8;

// Fewer files than this are read on the calling thread: a day of a few PCs (today's
// total) costs less to read than a thread costs to start.
inline constexpr std::size_t AHEAD_MIN_FILES = 4;

enum class DecodeOutcome {
    taken,      // every day was given to `take`
    stopped,    // the stop flag was seen set between two days; the later days were not taken
    no_thread,  // no second thread could be started; nothing was taken
};

// Decodes `paths` on this thread and one more, and gives each decoded day to `take` in
// the order of `paths`, on this thread. One second thread serves the whole list, however
// long. `stop`, when given, is read before each day is claimed or taken: once it is set
// no further day is opened or taken.
DecodeOutcome decode_in_order(const std::vector<const std::string*>& paths, daylog::DayScanner& scanner,
                              const std::function<void(std::size_t, const DecodedDay&)>& take,
                              const std::atomic<bool>* stop = nullptr);
