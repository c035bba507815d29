// The logger's file helpers: its plain read and write of the binary day file, the text
// day file's line, and the cleaning of titles.
#pragma once

#include "common/clock.hpp"
#include "common/value.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace calklib {

// Today's binary day file as the logger continues it: the records that count by the rule
// both programs share (common/daylog.hpp), each kept whole, further keys included.
// `whole` is false when a file is there of which something is left out (it cannot be
// read or decoded, a record ended the reading, or a stamp stood twice): its bytes must
// be kept before the file is replaced.
// `reached` is false when nothing could be read and the folder cannot be seen to lack the
// file (the folder itself is not there: a share not yet mounted, a disk not plugged in):
// that is no new day, and the file must be read again before anything replaces it.
struct DayFile {
    Value day = Value::object();
    bool whole = true;
    bool reached = true;
};
DayFile read_day_file(std::string_view path);

// The records of read_day_file alone: an empty mapping when nothing counts.
Value read_binaryfile(std::string_view path);

// Keeps a copy of the file at `path` beside it, named path + DAMAGED_SUFFIX + `time`
// (then "-2", "-3", ... while that name is taken), which no reader takes for a day file.
// True when the copy is written or there is no file to keep.
bool keep_damaged(std::string_view path, std::string_view time);

// Replaces the whole file; false when it cannot be written (the caller ends the sample).
// `folder_flushed` tells whether its folder's flush after the rename went well.
bool write_binaryfile(std::string_view path, const Value& value, bool* folder_flushed = nullptr);

// Appends one line per entry of `records` (stamp to record) to the text day file:
// stamp, ",", exe, ",", title, CR LF, in the system code page. Failures lose the line.
void logdata_to_txt(std::string_view path, const Value& records);

// The text without the characters that code page 932 cannot represent (and without
// any invalid byte sequence); every other character is kept as it was.
std::string encord_check(std::string_view text);

// The text cut to at most `max_bytes`, at a character boundary of its UTF-8.
std::string bound_text(std::string text, std::size_t max_bytes);

// The stamp a new record of `day` takes for a sample at `stamp`: the stamp itself when
// it is free, else the next free second of the day, else the last free one before it (a
// second pass through the same time, as at a change from summer time, keeps both passes).
// Nothing when the day has no free second at all.
std::optional<std::string> free_stamp(const Value& day, const std::string& stamp);

// The records of `theirs` (a day file as it stands), then those of `ours` that it does not
// hold: a record of ours under a stamp of theirs that holds another record moves to a free
// stamp. No record of either is replaced.
Value merge_days(Value theirs, const Value& ours);

// The local date (or time) of `now` in the given pattern.
std::string today_str(std::string_view pattern = "%Y%m%d", const LocalTime& now = system_local_time());

}  // namespace calklib
