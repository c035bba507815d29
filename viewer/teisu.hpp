// The viewer's named constants.
#pragma once

#include <array>
#include <string_view>

namespace teisu {

// Diagnostic mode: prints read errors and step timings, reads day files from
// DEBUG_LOG_DIR. Off as delivered; the build option VEXMORA_DEBUGMODE turns it on.
#ifdef VEXMORA_DEBUGMODE
inline constexpr bool DEBUGMODE = true;
#else
inline constexpr bool DEBUGMODE = false;
#endif
inline constexpr const char* DEBUG_LOG_DIR = "../test/log/";

// Process names, as the process list shows them.
#ifdef _WIN32
inline constexpr const char* APP_NAME = "Vexmora_Reader.exe";
inline constexpr const char* LOGGER_APP_NAME = "Vexmora_Logging.exe";
#else
inline constexpr const char* APP_NAME = "Vexmora_Reader";
inline constexpr const char* LOGGER_APP_NAME = "Vexmora_Logging";
#endif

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
inline constexpr const char* DAT_LOGDIR_PATH = "../dat/logdir.dat";
inline constexpr const char* DAT_LOGDIR_DEF = "../log/";
inline constexpr const char* DAT_NG_PATH = "../dat/ngset.dat";
inline constexpr std::array<const char*, 3> DAT_NG_DEF = {"LockApp.exe", "explorer.exe", "ShellExperienceHost.exe"};
inline constexpr const char* DAT_APPSET_PATH = "../dat/appset.dat";
inline constexpr const char* DAT_SUGGEST_PATH = "../dat/suggest.dat";
inline constexpr const char* SET_SUGGESTAPP_KEY = "suggest_app";
inline constexpr const char* SET_SUGGEST_KEY = "suggest";
inline constexpr int LIST_MAX = 50;
inline constexpr const char* LOGFILE_STYLE = "%Y%m%d-log_bin";

// Year-total cache.
inline constexpr const char* PATH_CASH = "cashdata/y-time";
inline constexpr const char* EN_WORD_APP = "app";
inline constexpr const char* EN_WORD_KEY = "key";

// Timestamp table.
inline constexpr const char* TABLE_DATE = "%Y/%m/%d";
inline constexpr const char* TABLE_TIME = "%H:%M:%S";
inline constexpr const char* DECPOINT1 = "{:.1f}  ";

// ---- Windows of the viewer ----

inline constexpr const char* APPLYTITLE = "Vexmora";
inline constexpr const char* APPVERSION = "1.0.100";
inline constexpr int WINDOW_WIDTH = 1280;
inline constexpr int WINDOW_HEIGHT = 720;
inline constexpr const char* WINDOWICON_PATH = "icon.ico";
inline constexpr const char* PICTURE_PATH = "picture/";
inline constexpr const char* DAT_FIRST_PATH = "../dat/first.dat";
inline constexpr const char* FIRST_TYPE = "Week";

// Colours.
inline constexpr const char* MAINCOLOR = "#ffffff";
inline constexpr const char* MAINBACKCOLOR = "#fafafa";
inline constexpr const char* TOPLINECOLOR = "#aaaaaa";
inline constexpr const char* NAVIFLAMECOLOR = "#e0e0e0";
inline constexpr const char* LISTSELECTCOLOR = "#c0c0c0";
inline constexpr const char* CONTROLFLAMECOLOR = "#067586";
inline constexpr const char* CHARACTERCOLOR = "#575757";
inline constexpr const char* CHARACTERCOLOR2 = "#3c3c3c";
inline constexpr const char* SEARCH_SOLIDCOLOR = "#b0b0b0";
inline constexpr const char* APP_SOLIDCOLOR = "#808080";
inline constexpr const char* REPORTFLAMECOLOR = "#ffffff";
inline constexpr const char* ICON_COLOR_ENTER = "#e6e6e6";
inline constexpr const char* ICON_COLOR_LEAVE = "#fafafa";
inline constexpr const char* CONTROLBTN_COLOR_ENTER = "#178697";
inline constexpr const char* CONTROLBTN_COLOR_LEAVE = "#067586";
inline constexpr std::array<const char*, 10> CLRS = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd",
                                                     "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};

// Fonts: face, points, bold, underline. Windows faces; Linux falls back to the
// metric-compatible or Japanese fonts the set-up installs (see viewer/fonts).
struct FontSpec {
    const char* face;
    int points;
    bool bold = false;
    bool underline = false;
};
inline constexpr FontSpec LOAD_MESSAGE_FONT{"Meiryo", 24, true};
inline constexpr FontSpec TOOLCHIP_FONT{"Meiryo UI", 11};
inline constexpr FontSpec MESSAGEBOX_FONT{"Meiryo UI", 13};
inline constexpr FontSpec MENU_FONT{"Meiryo", 11};

// Chart.
inline constexpr const char* DECPOINT = "{:.1f}";
inline constexpr const char* UNIT = "hr";
inline constexpr const char* UNIT_B = "hours";
inline constexpr int GRAPH_LABEL_SIZE = 11;
struct Adjust {
    double left, right, bottom, top;
};
inline constexpr Adjust GRAPH_ADJUST{0.1, 0.95, 0.15, 0.98};
inline constexpr double GRAPH_BAR_WIDTH = 0.8;
inline constexpr double GRAPH_HEADROOM = 0.05;

// Tooltips.
inline constexpr const char* TOOLCHIP_BG = "#808080";
inline constexpr const char* TOOLCHIP_FG = "#ffffff";
inline constexpr int TOOLCHIP_WLENGTH = 500;
inline constexpr int TOOLCHIP_WAIT_ENTER = 200;
inline constexpr int TOOLCHIP_WAIT_LEAVE = 200;
inline constexpr int TOOLCHIP_PADX = 15;
inline constexpr int TOOLCHIP_PADY = 5;

// Transient notice.
inline constexpr int MESSAGEBOX_WIDTH = 300;
inline constexpr int MESSAGEBOX_HEIGHT = 160;
inline constexpr const char* MESSAGEBOX_BG = "#b0b0b0";
inline constexpr const char* MESSAGEBOX_FG = "#ffffff";
inline constexpr int MESSAGEBOX_TEXT_TOP = 65;
inline constexpr int MESSAGETIME = 1200;

// Edit menu entries: cut, copy, paste.
inline constexpr std::array<const char*, 3> COMMAND = {"切り取り", "コピー", "貼り付け"};

// Transient notice: the width its text wraps at.
inline constexpr int MESSAGEBOX_WRAP = 260;

}  // namespace teisu
