// Every text of the viewer that a person can read on screen or in a file it writes.
#include "program_texts.hpp"

#include "viewer/teisu.hpp"

namespace {

// A template because the lists are of different types and lengths; their elements only have to
// convert to const char*. No element may be null, since a std::string is built from each.
template <typename List>
void add_all(std::vector<std::string>& out, const List& list) {
    for (const char* text : list) out.emplace_back(text);
}

}  // namespace

std::vector<std::string> viewer_texts() {
    using namespace teisu;
    // Order and duplicates do not matter, as name_forms turns the texts into a set. What matters
    // is that nothing is left out: a text the manual marks but that is not gathered here or in
    // logger_texts is reported as not the programs' own.
    std::vector<std::string> out = {
        APP_NAME, LOGGER_APP_NAME, APPLYTITLE, SELECT_CAPTION, MOVE_PREV, MOVE_NEXT, MOVE_NOW,
        REPORT_TOPTEXT_TOTAL, REPORT_TOPTEXT_SPEC, REPORT_TOPTEXT_GRA, REPORT_TOPTEXT_RELAT,
        REPORT_TOPTEXT_HIST, REPORT_TOPTEXT_TIA, REPORT_TOPTEXT_TIK, LOAD_MESSAGE, ERROR_TITLE,
        ALREADY_RUNNING_SUFFIX, WARNING_TITLE, REBUILD_ERROR_TEXT, NOLOG_TITLE, NOLOG_TEXT,
        WELCOME_TITLE, WELCOME_TEXT, WELCOME_NOLOG_TEXT, LOGGER_START_LABEL, LOGGER_LATER_LABEL,
        LOGGER_START_FAILED_TEXT, PCS_UNREADABLE_HEAD, NOFILE_TEXT, OPENFOLDER_ERROR_TEXT,
        NG_IMPOSSIBLE_TEXT, NG_ALREADY_TEXT, NG_DONE_TAIL, COPYMESSAGE, NG_CACHE_KEPT_TAIL,
        FIRST_REPORT_ERROR_TEXT, PCS_UNREADABLE_MORE_HEAD, PCS_UNREADABLE_MORE_TAIL,
        SCREENSHOT_LOGO_LABELSET.text, DAT_SUP1_LABEL, DAT_SUP2_LABEL,
        // the report model
        ALL_LABEL, APP_S_TEXT, KEY_S_TEXT, KEYWORDS_SPLIT, WEEK_TYPE, MONTH_TYPE, YEAR_TYPE,
        OTHER_LABEL, TODAY_LABEL, YESTERDAY_LABEL, THISYEAR_LABEL, UNIT, UNIT_B, DAT_TWTIME_DEF,
        // the settings window
        WINDOWTITLE_CONFIG, EXE_FRAME_EXPLAIN, ADD_LABEL0_TXT, ADD_LABEL1_TXT, ADD_LABEL2_TXT,
        ADD_LABEL3_TXT, TUIKA, UPIDO, DWIDO, SAKJO, HOZON, SAVEMESSAGE, CONFIRM_TITLE, NO_WORD_TEXT,
        NO_NAME_TEXT, OVERWRITE_TEXT, NO_ITEM_TEXT, NO_DELETE_ITEM_TEXT, NG_FRAME_EXPLAIN,
        IDLE_CHECK_TXT, IDLE_MINUTES_TXT, PRESENT_BTN_TXT, PRESENT_TITLE, PRESENT_LIST_TXT, PRESENT_HINT_TXT,
        PRESENT_KEEP_TXT, PRESENT_LISTED_TEXT, PRESENT_FULL_TEXT, PRESENT_TOO_LONG_TEXT, PCS_FRAME_EXPLAIN,
        PCS_DIRDIALOG_TITLE, PCS_ALREADY_TEXT, PCS_OWN_TEXT, PCS_TOO_MANY_TEXT, PCS_SAVE_FAILED_TEXT,
        PCS_OWN_ROW_TAIL, PCS_RENAME, PCS_NAME_TITLE, PCS_NAME_PROMPT, PCS_NAME_BAD_TEXT,
        PCS_NAME_TAKEN_TEXT, PCS_OWN_DELETE_TEXT, SAVE_CACHE_KEPT_TEXT,
        // the timestamp table
        WINDOWTITLE_TIMESTAMP, EASY_S_TEXT, HARD_S_TEXT, PC_HEAD, PC_COPY_ITEM,
        // the CSV command
        csv_teisu::SAVEDIALOG_TITLE, csv_teisu::SAVEDIALOG_FILETYPE_LABEL, csv_teisu::SAVEDIALOG_INITIALFILE,
    };
    // Each of these holds several texts, so they cannot stand in the braces above and are appended
    // one element at a time.
    add_all(out, ICONNAMESLIST);
    add_all(out, NAVIFRAME_LABELTEXT_OPEN);
    add_all(out, NAVIFRAME_LABELTEXT_CLOSE);
    // These entries are structs, so add_all does not fit. The test reads the first character,
    // which is the terminator in an empty text, and so leaves out entries without a tip.
    for (const auto& tip : TOOLCHIP_LIST)
        if (*tip.text) out.emplace_back(tip.text);
    add_all(out, COMMAND);
    add_all(out, COMMAND_APPNAMESET);
    add_all(out, TAB_TAGS);
    add_all(out, ADD_RADIO_TXT);
    add_all(out, EXE_HEADLST);
    add_all(out, OTHE_LABEL_TXTS);
    add_all(out, OTHE_BTN_TXTS);
    add_all(out, OTHER_QUESTIONS);
    add_all(out, OTHER_DONE_TEXTS);
    add_all(out, TABLE_MOVEBTN_TEXTS);
    add_all(out, headlst);
    add_all(out, headlst_easy);
    add_all(out, popupmenu_items);
    add_all(out, popupmenu_items_easy);
    // Only the message of each pair is a text to show; span is unused, and empty messages are left
    // out as above.
    for (const auto& [span, message] : messages)
        if (*message) out.emplace_back(message);
    add_all(out, DAT_NG_DEF);
    return out;
}

std::vector<std::string> viewer_names_manual_uses() {
    using namespace teisu;
    // The manual has to mark each of these word for word, and each marked name also has to be
    // among the forms of the gathered texts. A name added here therefore has to come from
    // viewer_texts or logger_texts as well, including the first entry of popupmenu_noitems, a list
    // that viewer_texts does not gather by that name.
    std::vector<std::string> out = {REPORT_TOPTEXT_TOTAL, REPORT_TOPTEXT_SPEC, REPORT_TOPTEXT_GRA,
                                    REPORT_TOPTEXT_RELAT, REPORT_TOPTEXT_HIST, EASY_S_TEXT,
                                    HARD_S_TEXT,          popupmenu_noitems[0], IDLE_CHECK_TXT,
                                    PRESENT_BTN_TXT,      PRESENT_LIST_TXT,     PRESENT_KEEP_TXT};
    add_all(out, ICONNAMESLIST);
    add_all(out, TAB_TAGS);
    add_all(out, COMMAND_APPNAMESET);
    add_all(out, OTHE_LABEL_TXTS);
    return out;
}

// The single value that the manual, the readme and the first version in CHANGES are compared with:
// raising APPVERSION makes their tests fail until all three give the new number.
std::string viewer_version() { return teisu::APPVERSION; }
