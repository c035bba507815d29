// The logger's named constants.
#pragma once

#include "common/file_names.hpp"

#include <cstddef>

namespace teisu {

// The executable's file name, as the process list shows it.
#ifdef _WIN32
inline constexpr const char* APP_NAME = "Vexmora_Logging.exe";
#else
inline constexpr const char* APP_NAME = "Vexmora_Logging";
#endif

inline constexpr int LOG_INTERVAL = 60;  // seconds between samples, and each record's timespan

inline constexpr const char* DAT_LOGDIR_PATH = daylog::LOGDIR_PATH;
inline constexpr const char* DAT_LOGDIR_DEF = daylog::LOGDIR_DEF;
// The away option: minutes without input after which ticks write nothing (common/idleset).
inline constexpr const char* DAT_IDLESET_PATH = idleset::DAT_IDLESET_PATH;
// What counts as present all the same: the listed programs, and the display-keep rule.
inline constexpr const char* DAT_PRESENTSET_PATH = presentset::DAT_PRESENTSET_PATH;
inline constexpr const char* DAT_KEEPSET_PATH = presentset::DAT_KEEPSET_PATH;
inline constexpr const char* TOTALFILENAME_B = daylog::DAY_FILE_PATTERN;
inline constexpr const char* TOTALFILENAME_T = "%Y%m%d-log.txt";
inline constexpr const char* LOGSTAMP_TIME = "%H:%M:%S";
inline constexpr const char* DATE_PATTERN = "%Y%m%d";
// The longest title a record keeps, in bytes of UTF-8: a console can set titles of 64 KB
// and more, which would otherwise stand in every record of the day and be rewritten every
// minute.
inline constexpr std::size_t TITLE_MAX_BYTES = 2048;
// Writes in a row whose folder flush failed after the rename before the tray shows that
// the log cannot be kept.
inline constexpr int FOLDER_FLUSH_FAILS_SHOWN = 3;
// A day file the logger could not take whole is kept beside it under its own name plus
// this and the time of keeping, before the logger first replaces it.
inline constexpr const char* DAMAGED_SUFFIX = ".damaged-";
inline constexpr const char* DAMAGED_TIME = "%H%M%S";

inline constexpr const char* ICONPATH_COL = "icon_color.png";
inline constexpr const char* ICONPATH_MON = "icon_mono.png";
inline constexpr const char* TOOLTIP_RUN = "ロギング……";
inline constexpr const char* TOOLTIP_STOP = "停止中……";
// Logging on, but the last write did not reach the disk: nothing is being recorded.
inline constexpr const char* TOOLTIP_FAILING = "記録できません（保存先に書き込めません）";
inline constexpr const char* TOOLTIP_AWAY = "ロギング……（離席中）";  // logging on, ticks skipped for want of input

// The start-up entry: a shell shortcut on Windows, an XDG autostart file on Linux.
#ifdef _WIN32
inline constexpr const char* STARTUP_LINK_NAME = "Vexmora_Logging - shortcut.lnk";
#else
inline constexpr const char* STARTUP_LINK_NAME = "Vexmora_Logging.desktop";
#endif

inline constexpr const char* ERROR_TITLE = "エラー";
inline constexpr const char* ALREADY_RUNNING_SUFFIX = "は既に起動しています。";
// Another session's logger (a second desktop, local or remote) writes the same log folder.
inline constexpr const char* FOLDER_TAKEN_PREFIX = "ログの保存先「";
inline constexpr const char* FOLDER_TAKEN_SUFFIX = "」はほかのセッションで記録中です。";

// Tray menu entries, by command id.
inline constexpr int MENU_STOP = 1;
inline constexpr int MENU_START = 2;
inline constexpr int MENU_EXIT = 3;
inline constexpr const char* MENU_STOP_LABEL = "ログの停止";
inline constexpr const char* MENU_START_LABEL = "ログの開始";
inline constexpr const char* MENU_EXIT_LABEL = "終了";

}  // namespace teisu
