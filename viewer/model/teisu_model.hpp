// The report model's named constants: search, spans, grouping, data files, the
// year-total cache and the table's formats. The windows' constants (viewer/teisu.hpp)
// include these.
#pragma once

#include "common/file_names.hpp"

#include <array>

namespace teisu {

// Diagnostic mode: prints read errors and step timings, reads day files from
// DEBUG_LOG_DIR. Off as delivered; the build option VEXMORA_DEBUGMODE turns it on.
#ifdef VEXMORA_DEBUGMODE
inline constexpr bool DEBUGMODE = true;
#else
inline constexpr bool DEBUGMODE = false;
#endif
inline constexpr const char* DEBUG_LOG_DIR = "../test/log/";

// Search.
inline constexpr const char* ALL_LABEL = "- -ALL DATA- -";
inline constexpr const char* APP_S_TEXT = "アプリ";
inline constexpr const char* KEY_S_TEXT = "キーワード";
inline constexpr const char* KEYWORDS_SPLIT = "|";
inline constexpr const char* TITLE_SPLIT_CHARA = " - ";

// Spans.
inline constexpr const char* WEEK_TYPE = "Week";
inline constexpr const char* MONTH_TYPE = "Month";
inline constexpr const char* YEAR_TYPE = "Year";
inline constexpr const char* GRAPHLABEL_WEEK = "%#m/%#d";
inline constexpr const char* GRAPHLABEL_MONTH = "%#d";
inline constexpr const char* GRAPHLABEL_YEAR = "%b";
struct LabelSteps {
    int month_step;
    int day_step;
    int label_step;
};
inline constexpr LabelSteps GRAPHLABEL_WEEK_SCALE{0, 1, 1};
inline constexpr LabelSteps GRAPHLABEL_MONTH_SCALE{0, 1, 3};
inline constexpr LabelSteps GRAPHLABEL_YEAR_SCALE{1, 0, 1};

// Grouping.
inline constexpr int CLRLIMIT = 7;
inline constexpr int CLRNUM = CLRLIMIT + 1;
inline constexpr double OTHERLIMIT = 0.005;
inline constexpr double CALC_UNIT = 3600.0;
inline constexpr const char* OTHER_LABEL = "Others";

// Comparison totals, in the order the report shows them.
inline constexpr const char* TODAY_LABEL = "今日";
inline constexpr const char* YESTERDAY_LABEL = "昨日";
inline constexpr const char* THISYEAR_LABEL = "年累計";

// Data files, relative to the viewer's working directory.
inline constexpr const char* DAT_LOGDIR_PATH = daylog::LOGDIR_PATH;
inline constexpr const char* DAT_LOGDIR_DEF = daylog::LOGDIR_DEF;
inline constexpr const char* DAT_NG_PATH = "../dat/ngset.dat";
inline constexpr std::array<const char*, 3> DAT_NG_DEF = {"LockApp.exe", "explorer.exe", "ShellExperienceHost.exe"};
inline constexpr const char* DAT_APPSET_PATH = "../dat/appset.dat";
inline constexpr const char* DAT_SUGGEST_PATH = "../dat/suggest.dat";
// Other PCs' log folders, read together with this PC's; none by default.
inline constexpr const char* DAT_PCFOLDERS_PATH = "../dat/pcfolders.dat";
inline constexpr std::size_t PCFOLDERS_MAX = 16;
inline constexpr std::size_t PCFOLDER_BYTES_MAX = 32767;
// A PC's name as the user gives it: a MessagePack text of at most PCNAME_BYTES_MAX bytes,
// in pcfolders.dat beside each other PC's folder, and this PC's own in pcname.dat.
inline constexpr const char* DAT_PCNAME_PATH = "../dat/pcname.dat";
inline constexpr std::size_t PCNAME_BYTES_MAX = 256;
// The share's wait before the paste, in seconds.
inline constexpr const char* DAT_TWTIME_PATH = "../dat/twtime.dat";
inline constexpr const char* DAT_TWTIME_DEF = "3.5";
inline constexpr const char* SET_SUGGESTAPP_KEY = "suggest_app";
inline constexpr const char* SET_SUGGEST_KEY = "suggest";
inline constexpr int LIST_MAX = 50;
inline constexpr const char* LOGFILE_STYLE = daylog::DAY_FILE_PATTERN;

// Year-total cache.
inline constexpr const char* PATH_CASH = "cashdata/y-time";
// Day digests, one file per log folder and year; they hold no setting, so clearing the
// year-total cache leaves them.
inline constexpr const char* PATH_DIGEST = "cashdata/digest";
inline constexpr const char* EN_WORD_APP = "app";
inline constexpr const char* EN_WORD_KEY = "key";

// Every number of hours the report shows or writes: one digit after the point.
inline constexpr const char* DECPOINT = "{:.1f}";

// Timestamp table.
inline constexpr const char* TABLE_DATE = "%Y/%m/%d";
inline constexpr const char* DECPOINT1 = "{:.1f}  ";
inline constexpr int TABLE_ROWMAX = 200;  // rows on one page

// Hours' unit beside the chart's figures and in the share's lines, and that of the
// report file.
inline constexpr const char* UNIT = "hr";
inline constexpr const char* UNIT_B = "hours";

}  // namespace teisu
