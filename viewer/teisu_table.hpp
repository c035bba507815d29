// The timestamp table window's constants.
#pragma once

#include "viewer/teisu_types.hpp"

#include <array>
#include <utility>

namespace teisu {

inline constexpr const char* WINDOWTITLE_TIMESTAMP = "タイムテーブル - Vexmora";
inline constexpr int TABLE_WINDOW_WIDTH = 1280;
inline constexpr int TABLE_WINDOW_HEIGHT = 720;
inline constexpr std::pair<int, int> WINDOWSIZE{TABLE_WINDOW_WIDTH, TABLE_WINDOW_HEIGHT};
// Offset of the window from the main window's client origin on the screen.
inline constexpr std::pair<int, int> TABLE_WINDOW_OFFSET{120, 80};
inline constexpr const char* TABLE_BG_COLOR = "#e0e0e0";
inline constexpr Rect TABLE_TOP_FRAME_PLACE{10, 10, 1260, 40};
inline constexpr Rect TABLE_FRAME_PLACE{10, 70, 1260, 640};
// The list inside the table area; the scroll bars are the list control's own and lie
// inside this rectangle.
inline constexpr Rect TABLE_LIST_PLACE{0, 0, 1260 - 25, 640 - 25};
inline constexpr const char* EASY_S_TEXT = "簡易表示";
inline constexpr const char* HARD_S_TEXT = "詳細表示";

// Styles of the top bar.
inline constexpr const char* TABLE_TEXT_COLOR = "#575757";
inline constexpr const char* TABLE_MESSAGE_COLOR = "#eb0015";
inline constexpr FontSpec STYLE_TABLE_ON_FONT{"Meiryo", 12, true, true};
inline constexpr FontSpec STYLE_TABLE_OFF_FONT{"Meiryo", 12};
inline constexpr FontSpec STYLE_TABLE_MOVEBTN_FONT{"Meiryo", 12, true};
inline constexpr int STYLE_TABLE_MOVEBTN_CHARS = 2;
inline constexpr FontSpec STYLE_TABLE_TIMESPAN_FONT{"Meiryo", 11, true};
inline constexpr int STYLE_TABLE_TIMESPAN_CHARS = 25;
inline constexpr FontSpec STYLE_TABLE_MESSAGE_FONT{"Meiryo", 13};
inline constexpr int STYLE_TABLE_MESSAGE_CHARS = 30;
inline constexpr FontSpec TIMESTAMP_HEAD_SET{"Meiryo UI", 12};
inline constexpr FontSpec TIMESTAMP_TABLE_SET{"Meiryo UI", 11};

// Top bar places (x, y).
inline constexpr int TYP_X = 30;
inline constexpr int MOVE_X = 770;
inline constexpr std::pair<int, int> TABLE_EASY_LABEL_PLACE{TYP_X, 5};
inline constexpr std::pair<int, int> TABLE_HARD_LABEL_PLACE{TYP_X + 100, 5};
inline constexpr std::pair<int, int> TABLE_MESSAGE_PLACE{290, 5};
inline constexpr std::pair<int, int> TABLE_FIRST_BTN_PLACE{MOVE_X, 5};
inline constexpr std::pair<int, int> TABLE_PREV_BTN_PLACE{MOVE_X + 50, 5};
inline constexpr std::pair<int, int> TABLE_TIMESPAN_PLACE{MOVE_X + 85, 8};
inline constexpr std::pair<int, int> TABLE_NEXT_BTN_PLACE{MOVE_X + 345, 5};
inline constexpr std::pair<int, int> TABLE_LAST_BTN_PLACE{MOVE_X + 395, 5};
inline constexpr std::array<const char*, 4> TABLE_MOVEBTN_TEXTS = {"<<", "<", ">", ">>"};
inline constexpr std::array<int, 4> TABLE_MOVEBTN_PAGES = {-10, -1, 1, 10};

// Columns: heading, width in pixels, anchor ('w' left, 'e' right).
inline constexpr std::array<const char*, 7> headlst = {"日付", "開始時刻", "アプリ", "タイトル",
                                                       "時間[min]", "実行ファイル", "パス"};
inline constexpr std::array<int, 7> headwid = {110, 90, 160, 680, 90, 100, 500};
inline constexpr std::array<char, 7> colanks = {'w', 'w', 'w', 'w', 'e', 'w', 'w'};
inline constexpr std::array<const char*, 6> headlst_easy = {"日付", "開始時刻", "アプリ",
                                                            "時間[min]", "実行ファイル", "パス"};
inline constexpr std::array<int, 6> headwid_easy = {120, 100, 200, 100, 140, 700};
inline constexpr std::array<char, 6> colanks_easy = {'w', 'w', 'w', 'e', 'w', 'w'};

// The PC column, after アプリ in both views, shown only when the rows come from several
// PCs; its copy menu entry stands in the same place.
inline constexpr std::size_t PC_COLUMN = 3;
inline constexpr const char* PC_HEAD = "PC";
inline constexpr int PC_HEADWID = 120;
inline constexpr const char* PC_COPY_ITEM = "PCをコピー";

// Copy menu: a label per column of the view ("日付" + "をコピー", ...), the row's, the table's.
inline constexpr std::array<const char*, 9> popupmenu_items = {
    "日付をコピー",       "開始時刻をコピー", "アプリをコピー", "タイトルをコピー",    "時間[min]をコピー",
    "実行ファイルをコピー", "パスをコピー",     "選択行をコピー", "テーブル全体をコピー"};
inline constexpr std::array<const char*, 8> popupmenu_items_easy = {
    "日付をコピー", "開始時刻をコピー", "アプリをコピー", "時間[min]をコピー",
    "実行ファイルをコピー", "パスをコピー", "選択行をコピー", "テーブル全体をコピー"};
inline constexpr std::array<const char*, 1> popupmenu_noitems = {"テーブル全体をコピー"};
static_assert(popupmenu_items.size() == headlst.size() + 2 && popupmenu_items_easy.size() == headlst_easy.size() + 2);

// Message label by span type.
inline constexpr std::array<std::pair<const char*, const char*>, 3> messages = {
    std::pair{"Week", ""}, {"Month", ""}, {"Year", "期間\"Year\"のデータは表示できません"}};

// Mouse wheel: one row per this much wheel delta.
inline constexpr int TABLE_WHEEL_UNIT = 50;

}  // namespace teisu
