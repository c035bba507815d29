// The settings window's constants: its size and tabs, the rule editor and list, the NG
// tab, the maintenance tab with the away option, and the tab of other PCs.
#pragma once

#include "viewer/model/teisu_model.hpp"
#include "viewer/teisu_types.hpp"

#include <array>
#include <utility>

namespace teisu {

inline constexpr const char* WINDOWTITLE_CONFIG = "設定 - Vexmora";
inline constexpr int CONFIG_WINDOW_WIDTH = 640;
inline constexpr int CONFIG_WINDOW_HEIGHT = 720;
// Offset of the window from the main window's client origin on the screen.
inline constexpr std::pair<int, int> CONFIG_WINDOW_OFFSET{300, 80};
inline constexpr std::array<const char*, 4> TAB_TAGS = {"アプリ名設定", "NG設定", "その他", "ほかのPC"};
inline constexpr FontSpec CONFIG_TAB_FONT{"Meiryo", 11};
inline constexpr FontSpec RDO_ENA_FONT{"Meiryo", 11};
inline constexpr FontSpec RDO_DIS_FONT{"Meiryo", 10};
// The pages' own area: the window less 10 and 50 pixels.
inline constexpr int CONFIG_PAGE_W = CONFIG_WINDOW_WIDTH - 10;
inline constexpr int CONFIG_PAGE_H = CONFIG_WINDOW_HEIGHT - 50;
inline constexpr int CONFIG_PAGE_MARGIN = 5;

inline constexpr const char* EXE_FRAME_EXPLAIN =
    "アプリの表示名と判別条件を設定します。\nここで設定されていないアプリはEXEファイル名がそのまま表示されます。";
inline constexpr const char* ADD_LABEL0_TXT = "設定";
inline constexpr const char* ADD_LABEL1_TXT = "判別条件・判別ワード";
inline constexpr const char* ADD_LABEL2_TXT = "表示名";
inline constexpr const char* ADD_LABEL3_TXT = "設定リスト";
inline constexpr std::array<const char*, 4> ADD_RADIO_TXT = {"EXEファイル", "EXEファイル（パス含む）",
                                                             "ウィンドウタイトル - 前方一致",
                                                             "ウィンドウタイトル - 後方一致"};
inline constexpr const char* TUIKA = "追加";
inline constexpr const char* UPIDO = "上へ移動";
inline constexpr const char* DWIDO = "下へ移動";
inline constexpr const char* SAKJO = "削除";
inline constexpr const char* HOZON = "保存";

inline constexpr FontSpec EXPLAIN_LABEL_FONT{"Meiryo", 11};
inline constexpr FontSpec ADDWINDOW_LABEL_FONT{"Meiryo", 11};
inline constexpr const char* ADDWINDOW_LABEL_COLOR = "#575757";
inline constexpr FontSpec ADDWINDOW_LABEL_BIG_FONT{"Meiryo", 12};
inline constexpr FontSpec ADDWINDOW_ENT_FONT{"Meiryo UI", 10};
inline constexpr int ADDWINDOW_ENT_CHARS = 32;
inline constexpr FontSpec SAVE_BTN_FONT{"Meiryo", 11};
inline constexpr int SAVE_BTN_CHARS = 10;
inline constexpr int CONFIGADD_WINDOW_WIDTH = CONFIG_WINDOW_WIDTH - 60;
inline constexpr const char* ADD_SEPARATOR_COLOR = "#b0b0b0";
inline constexpr int EXPLAIN_WRAP_MARGIN = 40;
inline constexpr Margins EXPLAIN_LABEL_MARGINS{15, 15, 5, 5};

// First tab: frames as (column, row, columns, rows) cells of a 1 × 10 grid.
inline constexpr GridRequest EXE_EXPLAIN_CELL{0, 0, 1, 1.0};
inline constexpr GridRequest EXE_EDITOR_CELL{0, 1.0, 1, 5.0};
inline constexpr GridRequest EXE_LIST_CELL{0.01, 6.0, 0.99, 3.3};
inline constexpr GridRequest EXE_BUTTONS_CELL{0, 9.3, 1, 0.7};
// Rule editor, places inside its frame.
inline constexpr std::pair<int, int> ADD_SEPARATOR_PLACE{10, 0};
inline constexpr std::pair<int, int> ADD_LABEL0_PLACE{10, 10};
inline constexpr std::pair<int, int> ADD_LABEL1_PLACE{20, 40};
inline constexpr std::pair<int, int> ADD_RADIO_PLACE{30, 70};
inline constexpr std::pair<int, int> ADD_ENT_PLACE{330, 75};
inline constexpr int ADD_ROW_STEP = 30;
inline constexpr std::pair<int, int> ADD_LABEL2_PLACE{20, 205};
inline constexpr std::pair<int, int> ADD_NAME_ENT_PLACE{330, 210};
inline constexpr std::pair<int, int> ADD_BTN_PLACE{490, 250};
inline constexpr std::pair<int, int> ADD_LABEL3_PLACE{10, 300};
// The rule list's buttons, each with this margin on both sides.
inline constexpr std::array<int, 4> EXE_BTN_MARGINS = {25, 25, 25, 35};

// Rule list columns: fractions of the list's width (its frame less the scroll bar).
inline constexpr std::array<const char*, 3> EXE_HEADLST = {"判別条件", "判別ワード", "表示名"};
inline constexpr std::array<double, 3> exehw = {0.33, 0.42, 0.24};
inline constexpr int EXE_SCROLLBAR = 25;

inline constexpr const char* SAVEMESSAGE = "保存しました";
// A rule or NG-list save that was kept while the year-total cache stayed.
inline constexpr const char* SAVE_CACHE_KEPT_TEXT =
    "設定は保存しましたが、キャッシュを削除できませんでした。年累計には前の設定での集計が残ることがあります。"
    "「その他」タブの「キャッシュを削除」を試してください。";
// The notice of a save: a quarter of the window's width, half its height.
inline constexpr std::pair<int, int> SAVEMESSAGE_PLACE{CONFIG_WINDOW_WIDTH / 4, CONFIG_WINDOW_HEIGHT / 2};

inline constexpr const char* CONFIRM_TITLE = "確認";
inline constexpr const char* NO_WORD_TEXT = "判別条件のワードが入力されていません。";
inline constexpr const char* NO_NAME_TEXT = "表示名が入力されていません。";
inline constexpr const char* OVERWRITE_TEXT = "同じ判別条件がリストにあります。上書きしますか？";
inline constexpr const char* NO_ITEM_TEXT = "項目が選択されていません。";
inline constexpr const char* NO_DELETE_ITEM_TEXT = "削除する項目が選択されていません。";

// NG tab.
inline constexpr const char* NG_FRAME_EXPLAIN =
    "このリストのEXEファイル（アプリの実行ファイル）は集計の対象外となります。\n"
    "EXEファイルひとつ１行で記述してください。\n"
    "不要な文字やスペースが含まれないよう注意してください。";
inline constexpr const char* NG_DEFAULT_ITEMS = "LockApp.exe\nexplorer.exe\nShellExperienceHost.exe";
inline constexpr FontSpec NGTXTBOX_FONT{"Meiryo", 11};
inline constexpr GridRequest NG_EXPLAIN_CELL{0, 0.0, 1, 1.5};
inline constexpr GridRequest NG_TEXT_CELL{0.01, 1.5, 0.99, 7.0};
inline constexpr GridRequest NG_BUTTON_CELL{0, 8.5, 1, 1.5};
inline constexpr int NG_TEXT_MARGIN = 5;
inline constexpr int NG_BUTTON_MARGIN = 30;

// Maintenance tab.
inline constexpr int OTHE_NUM = 3;
inline constexpr std::array<const char*, 3> OTHE_LABEL_TXTS = {"検索履歴を削除", "キャッシュを削除", "設定を初期化"};
inline constexpr std::array<const char*, 3> OTHE_BTN_TXTS = {"削除", "削除", "初期化"};
inline constexpr std::array<const char*, 3> OTHER_QUESTIONS = {"アプリ・キーワードの検索履歴を削除しますか？",
                                                              "キャッシュを削除しますか？", "設定を初期化しますか？"};
inline constexpr std::array<const char*, 3> OTHER_DONE_TEXTS = {"検索履歴を削除しました。", "キャッシュを削除しました。",
                                                               "設定を初期化しました。"};
inline constexpr const char* OTHER_FLAMELINE_COLOR = "#b0b0b0";
inline constexpr int OTHER_SPACE_X = 30;
inline constexpr int OTHER_SPACE_Y = 50;
inline constexpr std::pair<int, int> OTHER_LABEL_PLACE{10, 10};
inline constexpr int OTHER_BTN_MARGIN_X = 40;
inline constexpr int OTHER_BTN_MARGIN_Y = 20;

// The logger's away option: a group in the grid row below the maintenance rows.
inline constexpr int IDLE_ROW = OTHE_NUM;
inline constexpr const char* IDLE_CHECK_TXT = "操作がないときは記録しない";
inline constexpr const char* IDLE_MINUTES_TXT = "分以上操作がないとき";
inline constexpr int IDLE_MINUTES_FIRST = 5;  // shown while off, so turning it on starts here
inline constexpr std::pair<int, int> IDLE_CHECK_PLACE{10, 10};
inline constexpr std::pair<int, int> IDLE_SPIN_PLACE{40, 55};
inline constexpr int IDLE_SPIN_WIDTH = 130;
inline constexpr int IDLE_LABEL_GAP = 10;
// What counts as present while idle: a button in the away option's group opens a small
// window with the list of programs and the display-keep box, each change saved at once.
inline constexpr const char* PRESENT_BTN_TXT = "在席とみなすアプリ…";
inline constexpr int PRESENT_BTN_MARGIN = 20;
inline constexpr const char* PRESENT_TITLE = "在席とみなすアプリ";
inline constexpr const char* PRESENT_LIST_TXT = "入力がなくても使用中とみなすアプリ";
inline constexpr const char* PRESENT_HINT_TXT = "EXEファイル名を入力するか、表示中のレポートのアプリから選んでください。";
inline constexpr const char* PRESENT_KEEP_TXT = "画面を消さないようにしているアプリの使用中は在席とみなす";
inline constexpr const char* PRESENT_LISTED_TEXT = "このアプリは既にリストにあります。";
inline constexpr const char* PRESENT_FULL_TEXT = "これ以上アプリを追加できません（64個まで）。";
inline constexpr const char* PRESENT_TOO_LONG_TEXT = "アプリ名が長すぎます（260バイトまで）。";
inline constexpr int PRESENT_WINDOW_WIDTH = 520;
inline constexpr int PRESENT_WINDOW_HEIGHT = 430;
inline constexpr int PRESENT_MARGIN = 15;
inline constexpr int PRESENT_ROW = 35;          // height of a row of controls
inline constexpr int PRESENT_LIST_HEIGHT = 190;
inline constexpr int PRESENT_BUTTON_WIDTH = 90;

// Other PCs' tab: the log folders of the user's other computers, read with this PC's.
inline constexpr const char* PCS_FRAME_EXPLAIN =
    "ほかのPCのログフォルダを追加すると、そのPCの記録も合わせて集計します。\n"
    "各PCのログの保存先（dat/logdir.dat）は、OneDriveなどで同期する\n"
    "フォルダの中に、PCごとに別のフォルダを作って設定してください。";
inline constexpr GridRequest PCS_EXPLAIN_CELL{0, 0.0, 1, 1.5};
inline constexpr GridRequest PCS_LIST_CELL{0.01, 1.5, 0.99, 7.0};
inline constexpr GridRequest PCS_BUTTONS_CELL{0, 8.5, 1, 1.5};
inline constexpr FontSpec PCS_LIST_FONT{"Meiryo UI", 11};
inline constexpr int PCS_LIST_MARGIN = 5;
// The buttons stand at the right, this far from the edge and from each other.
inline constexpr int PCS_BUTTON_MARGIN = 30;
inline constexpr const char* PCS_DIRDIALOG_TITLE = "ほかのPCのログフォルダを選択";
inline constexpr const char* PCS_ALREADY_TEXT = "このフォルダはすでに追加されています。";
inline constexpr const char* PCS_OWN_TEXT = "このフォルダはこのPCのログフォルダです。";
inline constexpr const char* PCS_TOO_MANY_TEXT = "追加できるフォルダは16個までです。";
inline constexpr const char* PCS_SAVE_FAILED_TEXT = "設定を保存できませんでした。";
// With other PCs listed, the list's first row is this PC: its name + PCS_OWN_ROW_TAIL;
// each other PC's row is its name + PCS_ROW_OPEN + its folder + PCS_ROW_CLOSE.
inline constexpr const char* PCS_OWN_ROW_TAIL = "（このPC）";
inline constexpr const char* PCS_ROW_OPEN = "（";
inline constexpr const char* PCS_ROW_CLOSE = "）";
inline constexpr const char* PCS_RENAME = "名前変更";
inline constexpr const char* PCS_NAME_TITLE = "PCの名前";
inline constexpr const char* PCS_NAME_PROMPT = "PCの名前を入力してください。空にするとフォルダの名前に戻ります。";
inline constexpr const char* PCS_NAME_BAD_TEXT = "この名前は使えません。改行などを含まない、短い名前にしてください。";
inline constexpr const char* PCS_NAME_TAKEN_TEXT = "この名前はほかのPCに使われています。";
inline constexpr const char* PCS_OWN_DELETE_TEXT = "このPCは削除できません。";
static_assert(PCFOLDERS_MAX == 16, "PCS_TOO_MANY_TEXT names the limit");

}  // namespace teisu
