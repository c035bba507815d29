// The viewer's named constants: the model's, the shared types, the table window's and the
// settings window's (each in a header of its own), and here the main window's and those
// every window shares.
#pragma once

#include "viewer/model/teisu_model.hpp"
#include "viewer/teisu_config.hpp"
#include "viewer/teisu_table.hpp"
#include "viewer/teisu_types.hpp"

#include <array>
#include <string_view>
#include <utility>

namespace teisu {

// Process names, as the process list shows them.
#ifdef _WIN32
inline constexpr const char* APP_NAME = "Vexmora_Reader.exe";
inline constexpr const char* LOGGER_APP_NAME = "Vexmora_Logging.exe";
#else
inline constexpr const char* APP_NAME = "Vexmora_Reader";
inline constexpr const char* LOGGER_APP_NAME = "Vexmora_Logging";
#endif

// The logger's away option (common/idleset), set on the maintenance tab.
inline constexpr const char* DAT_IDLESET_PATH = idleset::DAT_IDLESET_PATH;
// What counts as present while away (common/presentset), set from the same group.
inline constexpr const char* DAT_PRESENTSET_PATH = presentset::DAT_PRESENTSET_PATH;
inline constexpr const char* DAT_KEEPSET_PATH = presentset::DAT_KEEPSET_PATH;

// ---- Main window layout: (x, y, width, height) relative to the parent ----

inline constexpr Rect TOPLINEFLAME_PLACE{0, 0, 1280, 1};
inline constexpr Rect ICONFLAME_PLACE{280, 1, 1000, 59};
inline constexpr Rect LEFTFLAME_PLACE{0, 1, 280, 719};
inline constexpr Rect MIDDLEFLAME_PLACE{280, 60, 1000, 100};
inline constexpr Rect BOTTOMFLAME_PLACE{280, 160, 1000, 560};

// Icon bar: seven 50 × 45 canvases, 46 px margins, bottom-aligned; 40 × 40 images.
inline constexpr int ICON_CANVAS_W = 50;
inline constexpr int ICON_CANVAS_H = 45;
inline constexpr int ICON_CANVAS_PADX = (1000 / 7 - 50) / 2;
inline constexpr int ICON_IMAGESIZE = 40;
inline constexpr std::array<const char*, 7> ICONPATHS = {"config_mark.png",  "book_mark.png",  "comment_mark.png",
                                                         "twitter_mark.png", "copy_mark.png",  "table_mark.png",
                                                         "import_mark.png"};
inline constexpr std::array<const char*, 7> ICONNAMESLIST = {"設定",
                                                             "オンラインマニュアル",
                                                             "サポート",
                                                             "Twitterに投稿",
                                                             "画面をクリップボードにコピー",
                                                             "タイムテーブルを表示",
                                                             "レポートをCSV出力"};

// Navigation panel, stacked from the top.
inline constexpr Margins SELECTFRAME_MARGINS{20, 15, 65, 10};
inline constexpr Margins SEARCHFRAME_MARGINS{18, 10, 5, 25};
inline constexpr Margins SEPARATOR_MARGINS{15, 15, 10, 10};
inline constexpr Margins NAVI_LABEL_MARGINS{20, 15, 5, 5};
inline constexpr Margins NAVI_LIST_MARGINS{30, 15, 5, 10};
inline constexpr int SEPARATOR_W = 240;
inline constexpr int LIST_H = 8;            // rows shown
inline constexpr int LIST_WIDTH_PX = 235;   // as wide as the panel allows
inline constexpr const char* SELECT_CAPTION = "検索条件：";
inline constexpr std::array<const char*, 2> NAVIFRAME_LABELTEXT_OPEN = {"▼ よく使うアプリ", "▼ よく使うキーワード"};
inline constexpr std::array<const char*, 2> NAVIFRAME_LABELTEXT_CLOSE = {"▶ よく使うアプリ", "▶ よく使うキーワード"};
inline constexpr FontSpec NAVI_CAPTION_FONT{"Meiryo", 12, true};
inline constexpr FontSpec APKEY_ON_FONT{"Meiryo", 12, true, true};
inline constexpr FontSpec APKEY_OFF_FONT{"Meiryo", 12};
inline constexpr FontSpec LIST_FONT{"Meiryo", 11};

// Search field.
inline constexpr int ENTRY_W = 250;
inline constexpr int ENTRY_H = 45;
inline constexpr Rect SEARCH_ENTRY_PLACE{45 / 2 - 2, 2, 250 - 45 - 20 - 14, 45 - 4};
inline constexpr Rect SEARCH_GLASS_PLACE{250 - 22 - 20 + 2 - 18, 2, 20 + 23, 45 - 4};
inline constexpr int SEARCH_IMAGESIZE = 20;
inline constexpr const char* SEARCH_GLASS_FILE = "search_glass.png";
inline constexpr FontSpec ENTRY_FONT{"Meiryo", 11};

// Control bar.
inline constexpr Rect CONTROL_PLACE{20, 10, 960, 80};
inline constexpr const char* MOVE_PREV = "◀";
inline constexpr const char* MOVE_NEXT = "▶";
inline constexpr const char* MOVE_NOW = "▶▶";
inline constexpr FontSpec MOVEBTN_FONT{"Meiryo", 16, true};
inline constexpr int MOVEBTN_CHARS = 3;
inline constexpr FontSpec TSCALEBTN_ON_FONT{"Calibri", 20, true, true};
inline constexpr FontSpec TSCALEBTN_OFF_FONT{"Calibri", 16};
inline constexpr int TSCALEBTN_CHARS = 7;
inline constexpr int TSCALEBTN_LINES = 2;
// (left, right) margins of the bar's widgets, left to right.
inline constexpr std::array<std::pair<int, int>, 7> CONTROL_MARGINS = {
    std::pair{20, 10}, {10, 10}, {10, 10}, {10, 90}, {3, 3}, {3, 3}, {3, 3}};

// Report area.
inline constexpr int REPORT_PADX = 20;
inline constexpr int REPORT_PADY = 10;
inline constexpr int REPORT_NUMX = 4;
inline constexpr int REPORT_NUMY = 10;
inline constexpr GridRequest REPORT_GRID_POTISION_TITLE{0, 0, 2, 1.7};
inline constexpr GridRequest REPORT_GRID_POTISION_TOTAL{2, 0, 1, 1.7};
inline constexpr GridRequest REPORT_GRID_POTISION_SPEC{3, 0, 1, 8.4};
inline constexpr GridRequest REPORT_GRID_POTISION_GRAPH{0, 1.7, 3, 6.7};
inline constexpr GridRequest REPORT_GRID_POTISION_RELAT{0, 8.4, 1, 1.6};
inline constexpr GridRequest REPORT_GRID_POTISION_HIST{1, 8.4, 3, 1.6};
inline constexpr std::array<int, 4> REPORT_BORDER = {3, 1, 1, 1};  // top, left, right, bottom
inline constexpr FontSpec TOP_LABEL_FONT{"Meiryo", 12, true};
inline constexpr Margins TOP_LABEL_MARGINS{10, 10, 5, 0};
inline constexpr FontSpec TI_LOW_FONT{"Arial", 18};
inline constexpr Margins TI_LOW_MARGINS{40, 20, 0, 5};
inline constexpr FontSpec TOTAL_LOW_FONT{"Arial", 22, true};
inline constexpr FontSpec RELATIVE_LOW_FONT{"Arial", 18, true};
inline constexpr Margins VALUE_LOW_MARGINS{20, 20, 0, 5};
inline constexpr const char* REPORT_TOPTEXT_TOTAL = "期間累計";
inline constexpr const char* REPORT_TOPTEXT_SPEC = "分類";
inline constexpr const char* REPORT_TOPTEXT_GRA = "アナリティクス";
inline constexpr const char* REPORT_TOPTEXT_RELAT = "平均";
inline constexpr const char* REPORT_TOPTEXT_HIST = "他期間";
inline constexpr const char* REPORT_TOPTEXT_TIA = "アプリ検索";
inline constexpr const char* REPORT_TOPTEXT_TIK = "キーワード検索";
inline constexpr const char* TITLE_SEPARATOR = "   :   ";

// Other periods.
inline constexpr std::pair<int, int> HISTINNER_PADX{100, 5};
inline constexpr std::pair<int, int> HISTINNER_PADY{12, 5};
inline constexpr int HIST_PADX = 35;
inline constexpr int HIST_PADY = 0;
inline constexpr FontSpec HIST_CAPTION_FONT{"Meiryo", 11};
inline constexpr FontSpec HIST_VALUE_FONT{"Arial", 18, true};
inline constexpr int HIST_VALUE_LEFT = 30;

// Breakdown rows.
inline constexpr std::pair<int, int> APPINNER_PADX{5, 5};
inline constexpr std::pair<int, int> APPINNER_PADY{45, 5};
inline constexpr int APP_PADX = 10;
inline constexpr int APP_PADY = 1;
inline constexpr int APPLABELS_NUMX = 10;
inline constexpr int APPLABELS_NUMY = 42;
inline constexpr GridRequest APPLABELS_GRID_POTISION_COL{0, 0, 1, 36};
inline constexpr GridRequest APPLABELS_GRID_POTISION_TOP{1, 0, 9, 20};
inline constexpr GridRequest APPLABELS_GRID_POTISION_LOW{1, 19, 9, 20};
inline constexpr GridRequest APPLABELS_GRID_POTISION_LINE{0, 38, 10, 1};
inline constexpr FontSpec APP_TOP_FONT{"Yu Gothic UI", 11, true};
inline constexpr FontSpec APP_LOW_FONT{"Arial", 13, true};
inline constexpr int APP_LABEL_PADX = 5;

// Chart widget: below the heading, 5 px margins on every side.
inline constexpr int GRAPH_MARGIN = 5;

// Start-up.
inline constexpr const char* LOAD_MESSAGE = "Loading......";
inline constexpr const char* ERROR_TITLE = "エラー";
inline constexpr const char* ALREADY_RUNNING_SUFFIX = "は既に起動しています。";
inline constexpr const char* WARNING_TITLE = "警告";
inline constexpr const char* FIRST_REPORT_ERROR_TEXT = "レポートを作成できませんでした。";
inline constexpr const char* REBUILD_ERROR_TEXT = "レポートを作成できませんでした。表示中のレポートはそのままです。";
inline constexpr const char* FIRST_MARK = "NotFirst";
inline constexpr const char* NOLOG_TITLE = "ログ収集非実行";
inline constexpr const char* NOLOG_TEXT =
    "現在、ログ収集が行なわれていません（Vexmora_Logging が起動していません）。\n「記録を開始」を押すと、「Vexmora_Logging」フォルダにある Vexmora_Logging を起動します。";
inline constexpr const char* WELCOME_TITLE = "Vexmoraへようこそ";
inline constexpr const char* WELCOME_TEXT =
    "Vexmoraはパソコンの使用ログを収集・表示するアプリケーションです。\n\n初めてVexmoraを起動した場合、まだログが溜まっていないので何もデータが表示されないことがあります。その場合、10分程度パソコンを使用してから再度このアプリを開いてみましょう。";
inline constexpr const char* WELCOME_NOLOG_TEXT =
    "現在、ログ収集が行なわれていません。\n「記録を開始」を押すと、「Vexmora_Logging」フォルダにある Vexmora_Logging を起動してログ収集を開始します。";
// The buttons of both notices, and what a start that failed says.
inline constexpr const char* LOGGER_START_LABEL = "記録を開始";
inline constexpr const char* LOGGER_LATER_LABEL = "閉じる";
inline constexpr const char* LOGGER_START_FAILED_TEXT =
    "Vexmora_Logging を起動できませんでした。\n「Vexmora_Logging」フォルダにある Vexmora_Logging を起動してください。";
// The logger's folder beside the viewer's, where it is started from.
inline constexpr const char* LOGGER_FOLDER_PATH = "../Vexmora_Logging";

// Tooltips of the main window: key, offset from the widget's top-left corner, rest
// time before showing (ms), text ("" = taken from the widget it is attached to).
struct TipSpec {
    const char* key;
    int x, y;
    int wait_enter;
    const char* text;
};
inline constexpr std::array<TipSpec, 14> TOOLCHIP_LIST = {{
    {"apkbtn_app", -20, -50, 300, "アプリ名で検索"},
    {"apkbtn_key", -20, -50, 300, "キーワードで検索"},
    {"search_ent", -20, -90, 500, "アプリ名またはキーワードを入力して検索。\nキーワードは|で区切って複数入力可能。"},
    {"glasbtn", -20, -90, 200, "検索開始"},
    {"applist", 170, -80, 500, "最近使ったアプリの履歴。\nこのリストはマウスホイールで上下にスクロールが可能です。"},
    {"keylist", 170, -80, 500, "最近検索したキーワードの履歴。\nこのリストはマウスホイールで上下にスクロールが可能です。"},
    {"movbtn_l", -10, -50, 300, "前期間"},
    {"movbtn_r", -10, -50, 300, "次期間"},
    {"skipbtn", -10, -50, 300, "最新の期間"},
    {"wmybtn_w", -10, -50, 300, "表示\uff1a週"},
    {"wmybtn_m", -10, -50, 300, "表示\uff1a月"},
    {"wmybtn_y", -10, -50, 300, "表示\uff1a年"},
    {"topicon", -5, -40, 300, ""},
    {"apframe", 30, 70, 300, ""},
}};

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

inline constexpr FontSpec LOAD_MESSAGE_FONT{"Meiryo", 24, true};
inline constexpr FontSpec TOOLCHIP_FONT{"Meiryo UI", 11};
inline constexpr FontSpec MESSAGEBOX_FONT{"Meiryo UI", 13};
inline constexpr FontSpec MENU_FONT{"Meiryo", 11};

// Chart.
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
// A text taller than the box's room grows the box downwards, keeping MESSAGEBOX_GROWN_MARGIN
// above and below the text, up to MESSAGEBOX_MAX_HEIGHT (the window's lower half).
inline constexpr int MESSAGEBOX_GROWN_MARGIN = 20;
inline constexpr int MESSAGEBOX_MAX_HEIGHT = 340;

// ---- Main window: other PCs ----

// After a build that could not read some listed folders, the main window names them in a
// notice: PCS_UNREADABLE_HEAD + the names joined by PCS_UNREADABLE_JOIN. It stays longer
// than a save's notice, as the names are to be read.
inline constexpr const char* PCS_UNREADABLE_HEAD = "ほかのPCのフォルダを読めません: ";
inline constexpr const char* PCS_UNREADABLE_JOIN = "、";
// Past the names that fit the notice: PCS_UNREADABLE_JOIN + PCS_UNREADABLE_MORE_HEAD +
// the number left out + PCS_UNREADABLE_MORE_TAIL.
inline constexpr const char* PCS_UNREADABLE_MORE_HEAD = "ほか ";
inline constexpr const char* PCS_UNREADABLE_MORE_TAIL = " 件";
inline constexpr int PCS_UNREADABLE_TIME = 3000;

// ---- Application entry menu of the report's rows ----

inline constexpr std::array<const char*, 3> COMMAND_APPNAMESET = {"アプリの場所を開く", "アプリの表示名を変更",
                                                                  "このアプリを非表示にする"};
inline constexpr const char* NOFILE_TEXT = "ファイルが存在しません。";
inline constexpr const char* OPENFOLDER_ERROR_TEXT = "ファイルの場所を開けません。";
inline constexpr const char* NG_IMPOSSIBLE_TEXT = "このアプリはNG設定にできません。";
inline constexpr const char* NG_ALREADY_TEXT = "すでにNG設定にされています。";
// The hiding notice reads NG_DONE_HEAD + executable + NG_DONE_TAIL.
inline constexpr const char* NG_DONE_HEAD = "「";
inline constexpr const char* NG_DONE_TAIL = "」をNG設定にしました。";
// A hide that was saved while the year-total cache stayed: NG_DONE_HEAD + executable +
// NG_CACHE_KEPT_TAIL, as a warning.
inline constexpr const char* NG_CACHE_KEPT_TAIL =
    "」をNG設定にしましたが、キャッシュを削除できませんでした。年累計にはこのアプリの時間が残ることがあります。"
    "設定の「その他」から「キャッシュを削除」を試してください。";

// ---- Export, screenshot and links ----

inline constexpr const char* COPYMESSAGE = "コピーしました";
inline constexpr int MESSAGEBOX_PX = WINDOW_WIDTH / 2;
inline constexpr int MESSAGEBOX_PY = WINDOW_HEIGHT / 2;

// Capture region, client coordinates of the main window; right and bottom edges outside.
inline constexpr int SCREENSHOT_XS = 285;
inline constexpr int SCREENSHOT_YS = 130;
inline constexpr int SCREENSHOT_XE = 1275;
inline constexpr int SCREENSHOT_YE = 635;
// The brand label shown in the capture.
struct LogoLabelSet {
    const char* text;
    const char* background;
    const char* foreground;
    FontSpec font;  // italic as well
};
inline constexpr LogoLabelSet SCREENSHOT_LOGO_LABELSET{"Vexmora-soft", CONTROLFLAMECOLOR, MAINBACKCOLOR,
                                                       {"Meiryo", 16, true}};
inline constexpr int SCREENSHOT_LOGO_X = SCREENSHOT_XE - 170;
inline constexpr int SCREENSHOT_LOGO_Y = SCREENSHOT_YS + 3;

// The support menu's style. Only Windows' owner-drawn menus take colours and a font per
// entry; elsewhere the desktop's menu style applies.
struct LinkPopSet {
    const char* background;
    FontSpec font;
    const char* foreground;
    const char* active_background;
};
inline constexpr LinkPopSet LINKPOP_SET{"#fafafa", {"Meiryo UI", 11}, "#575757", "#c0c0c0"};

// The user manual, installed beside the viewer; the default of every link.
inline constexpr const char* MANUAL_PATH = "manual/index.html";
inline constexpr const char* MANUAL_SUPPORT_ANCHOR = "#support";

// Link files, relative to the viewer's working directory: line 1 the manual's address;
// line 1 a menu label and line 2 its address.
inline constexpr const char* DAT_MANUAL_PATH = "set/linkmanual";
inline constexpr const char* DAT_SUP1_PATH = "set/linksup1";
inline constexpr const char* DAT_SUP2_PATH = "set/linksup2";
inline constexpr const char* DAT_SUP1_LABEL = "Twitterで問い合わせ";
inline constexpr const char* DAT_SUP2_LABEL = "ホームページで問い合わせ";

}  // namespace teisu

// The save dialog of the CSV command.
namespace csv_teisu {
inline constexpr const char* SAVEDIALOG_TITLE = "名前を付けて保存";
inline constexpr const char* SAVEDIALOG_FILETYPE_LABEL = "CSV（コンマ区切り）";
inline constexpr const char* SAVEDIALOG_FILETYPE_PATTERN = "*.csv";
inline constexpr const char* SAVEDIALOG_INITIALFILE = "report1.csv";
}  // namespace csv_teisu
