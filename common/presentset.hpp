// What else counts as present while the away option is on, kept in two files the viewer
// writes and the logger reads at every tick: the programs whose minutes count as present
// while in front (dat/presentset.dat, a list of program file names as the day files record
// them), and whether a program that keeps the display on makes an idle minute present
// (dat/keepset.dat, true or false).
#pragma once

#include "common/file_names.hpp"
#include "common/value.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace presentset {

inline constexpr std::size_t NAMES_MAX = 64;
inline constexpr std::size_t NAME_BYTES_MAX = 260;  // a Windows path's length
// The longest file a full list can be: each name with its 3-byte text header, the
// array's 3-byte header. Anything longer is not read at all.
inline constexpr std::uintmax_t MAX_BYTES = NAMES_MAX * (NAME_BYTES_MAX + 3) + 3;
inline constexpr bool KEEP_DEFAULT = true;
inline constexpr std::uintmax_t KEEP_MAX_BYTES = 1;

// True for a name the list may hold: 1 to NAME_BYTES_MAX bytes of UTF-8.
bool is_name(std::string_view name);

// True when `value` is a list this file may hold: at most NAMES_MAX names.
bool is_names_value(const Value& value);

// The names stored at `path`; none for a missing file, and none for anything else that
// is not such a list (a 65th name, a name of 261 bytes, an empty name, a value of
// another kind, damaged bytes, a file longer than MAX_BYTES). Reads only: the store
// keeps a damaged file's bytes beside it before the viewer's next write replaces them.
std::vector<std::string> read_names(std::string_view path);

// Whether the display-keep rule is on: KEEP_DEFAULT for a missing or damaged file.
bool read_keep(std::string_view path);

}  // namespace presentset
