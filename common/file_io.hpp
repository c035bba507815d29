// Whole-file reads and writes shared by the store and the day files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace file_io {

// Paths are UTF-8 text everywhere in the programs; this is the one place that turns
// them into filesystem paths (on Windows a plain std::string would mean the ANSI code page).
std::filesystem::path fs_path(std::string_view utf8_path);

// Everything before the last "/" or "\" of a path; empty when it has neither.
std::string folder_part(std::string_view path);

// Makes the folder part of `path` with any missing parents. True when it exists
// afterwards (or there is no folder part).
bool make_folder_of(std::string_view path);

// The whole content of the regular file at `path`; nullopt when there is no regular
// file there or it cannot be read.
std::optional<std::string> read_file(std::string_view path);

// What tells one state of a file from another without reading it: a number made of its
// size and its modification and change times. FINGERPRINT_UNKNOWN when the file could
// not be looked at; FINGERPRINT_NONE when there is no regular file at the path. Any
// other state gives neither.
inline constexpr std::int64_t FINGERPRINT_UNKNOWN = 0;
inline constexpr std::int64_t FINGERPRINT_NONE = 1;
std::int64_t file_fingerprint(std::string_view path);

// A buffer that whole-file reads reuse: it grows to the largest file read into it and
// is never cleared, so reading many files costs neither an allocation nor zeroing each.
class ReadBuffer {
public:
    // Room for at least `size` bytes; the bytes held so far are kept.
    char* reserve(std::size_t size);
    char* data() { return data_.get(); }
    std::size_t capacity() const { return capacity_; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t capacity_ = 0;
};

// As read_file, into `buffer`: the view is valid until the buffer's next use.
std::optional<std::string_view> read_file_into(std::string_view path, ReadBuffer& buffer);

enum class WriteResult { written, folder_failed, file_failed };

// Replaces the whole content of the file at `path` (whose folder must exist) by writing
// a temporary file beside it and renaming it over the target, so a reader sees either
// the old content or the new, never a part. An existing target that is not a regular
// writable file is left unchanged and the write fails.
bool replace_file(std::string_view path, std::string_view bytes, bool* folder_flushed = nullptr);

// Makes the folder part, then replace_file.
WriteResult write_file(std::string_view path, std::string_view bytes);

}  // namespace file_io
