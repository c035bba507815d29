// The data-file store shared by both programs: small binary and text files, read and
// written whole, with a default for every read that does not succeed.
#pragma once

#include "common/file_io.hpp"
#include "common/value.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dat_func {

using file_io::WriteResult;
using ShapeCheck = std::function<bool(const Value&)>;

// True when `value` is of the same kind as `expected` (text, integer, decimal, list,
// mapping); a decimal number also accepts an integer.
bool same_kind(const Value& expected, const Value& value);

// The value of the binary data file at `path`; a copy of `default_value` when there is
// no regular file, it cannot be read or decoded, or its value fails `shape_ok`
// (by default: same_kind as the default).
Value dat_read_bin(std::string_view path, const Value& default_value);
Value dat_read_bin(std::string_view path, const Value& default_value, const ShapeCheck& shape_ok);

// Makes the folder part of `path` with its parents, then replaces the file's content.
// Only folder_failed is meant for the caller; a file that cannot be written is ignored
// by the store's callers (the result says so for those who care).
WriteResult dat_write_bin(std::string_view path, const Value& value);

// The first line of the text file; the empty text for an empty file; `default_text` when
// there is no regular file or it is not UTF-8.
std::string dat_read_txt(std::string_view path, std::string_view default_text);

// All lines of the text file; a copy of `default_lines` when it cannot be read.
std::vector<std::string> dat_read_txtlist(std::string_view path,
                                          const std::vector<std::string>& default_lines);

// Makes the folder part, then writes `text` exactly as given (no line end added).
WriteResult dat_write_txt(std::string_view path, std::string_view text);

// Lines end at LF, CR LF or a lone CR; the line end is not part of the line, and a
// final line end does not start another line. A byte-order mark stays in line 1.
std::vector<std::string> split_lines(std::string_view text);

// Damaged files are kept. A store read that gives the default for bytes it could not use
// (not for a missing file) remembers the path, and the next store write of that path
// (dat_write_bin, dat_write_txt, write_txt, write_binaryfile) first copies the bytes
// beside the file as path + DAMAGED_SUFFIX + "YYYYMMDD-HHMMSS" (with "-2", "-3", ... when
// that name is taken). When the copy cannot be made, the write replaces nothing. Safe
// from any thread: the viewer reads on its worker and writes on its GUI thread.
inline constexpr const char* DAMAGED_SUFFIX = ".damaged-";

enum class ReadOutcome { read, missing, damaged };

// What a read of `path` found, for readers with checks of their own beyond the store's.
void note_read(std::string_view path, ReadOutcome outcome);

// The outcome of a read that got no bytes: missing when nothing is at `path`, damaged
// when something is that could not be read.
ReadOutcome unread_outcome(std::string_view path);

// Copies the bytes at `path` to path + DAMAGED_SUFFIX + `time` (or the first free name
// with "-2", "-3", ...). True when they are kept, or nothing is at `path` any more.
bool keep_beside(std::string_view path, std::string_view time);

// The lower layer: no defaults, no folders made. Its reads remember nothing; its writes
// keep a file remembered as damaged first.
std::vector<std::string> read_txt_to_list(std::string_view path);  // empty when unreadable
bool write_txt(std::string_view path, std::string_view text);
std::optional<Value> read_binaryfile(std::string_view path);
// `folder_flushed` as platform::replace_file tells it.
bool write_binaryfile(std::string_view path, const Value& value, bool* folder_flushed = nullptr);

}  // namespace dat_func
