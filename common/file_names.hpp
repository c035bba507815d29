// Where the files that both programs use are, from either program's working directory,
// and what the day files are called. In a header of their own, without the value model,
// so that each program's constants can name them.
#pragma once

namespace daylog {

// The log-directory prefix's setting file, and the prefix when it gives none.
inline constexpr const char* LOGDIR_PATH = "../dat/logdir.dat";
inline constexpr const char* LOGDIR_DEF = "../log/";
// A day file's name: its date in this pattern, behind the prefix.
inline constexpr const char* DAY_FILE_PATTERN = "%Y%m%d-log_bin";

}  // namespace daylog

namespace idleset {

// The logger's away option, which the viewer sets.
inline constexpr const char* DAT_IDLESET_PATH = "../dat/idleset.dat";

}  // namespace idleset

namespace presentset {

// The programs whose minutes count as present while in front, and whether a program
// that keeps the display on makes an idle minute present; the viewer sets both.
inline constexpr const char* DAT_PRESENTSET_PATH = "../dat/presentset.dat";
inline constexpr const char* DAT_KEEPSET_PATH = "../dat/keepset.dat";

}  // namespace presentset
