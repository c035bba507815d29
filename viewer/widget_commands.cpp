// The main window's commands: search and navigation, the other windows, and rebuilds of
// the report with their hand-off.
#include "viewer/guilib.hpp"
#include "viewer/widget_make.hpp"

#include "viewer/kind_labels.hpp"

#include "viewer/messageonce.hpp"
#include "viewer/model/calklib.hpp"
#include "viewer/teisu.hpp"
#include "viewer/ui_scale.hpp"
#include "viewer/utf8.hpp"

#include <wx/msgdlg.h>

#include <string>
#include <utility>

// Raises process_flag, which the commands that ask for a rebuild test before they do anything
// else. It is called just before start_rebuild and stays raised through a repeated build;
// cursor_default lowers it once a report is installed or the rebuild has failed.
void GUI_design::cursor_wait() {
    root->SetCursor(wxCursor(wxCURSOR_WATCH));
    search_entry->SetCursor(wxCursor(wxCURSOR_WATCH));
    search_Label_glass->SetCursor(wxCursor(wxCURSOR_WATCH));
    listbox_app->SetCursor(wxCursor(wxCURSOR_WATCH));
    listbox_histry->SetCursor(wxCursor(wxCURSOR_WATCH));
    process_flag = true;
}

void GUI_design::cursor_default() {
    root->SetCursor(wxCursor(wxCURSOR_ARROW));
    search_entry->SetCursor(wxCursor(wxCURSOR_IBEAM));
    search_Label_glass->SetCursor(wxCursor(wxCURSOR_HAND));
    listbox_app->SetCursor(wxCursor(wxCURSOR_ARROW));
    listbox_histry->SetCursor(wxCursor(wxCURSOR_ARROW));
    process_flag = false;
}

// Takes the span toggle, the search toggle and the typed text as one value. rebuild_failed
// compares two such values to find what a request changed.
GUI_design::Controls GUI_design::controls_now() const {
    return {span_of_label(wmys->selected), search_of_label(apk->selected), search_entry->GetValue().utf8_string()};
}

// Type and key come from the report on show, not from the controls, so text typed but not yet
// searched for does not slip into a date move.
void GUI_design::datebtn_click(const Date& day) {
    if (process_flag) return;
    cursor_wait();
    start_rebuild(day, shown().type, shown().searchkey, controls_now());
}

void GUI_design::search_click(const std::string& txt) { search_request(txt, controls_now()); }

// `before` is passed in because get_suggestindex has already changed the entry and the toggle by
// the time it calls this; a snapshot taken here would hold the new values and leave nothing to go
// back to.
void GUI_design::search_request(const std::string& txt, const Controls& before) {
    if (process_flag) return;
    // Text that fails the test empties the entry and starts no build. cursor_wait has not run yet,
    // so there is no flag to lower on this way out.
    if (!calklib::entry_test(txt)) {
        refresh_entry(search_entry, "");
        return;
    }
    cursor_wait();
    start_rebuild(shown().baseday, shown().type, txt, before);
}

void GUI_design::scalebtn_click(SpanType type) {
    if (process_flag) return;
    // The snapshot must come before changeselect, or a failed rebuild could not return the toggle
    // to the old span.
    const Controls before = controls_now();
    cursor_wait();
    wmys->changeselect(span_label(type));
    start_rebuild(shown().baseday, type, shown().searchkey, before);
}

void GUI_design::get_suggestindex(SearchType listtype) {
    if (process_flag) return;
    const HistoryList* list = listtype == SearchType::app ? listbox_app : listbox_histry;
    const std::string text = list->selected_text();
    if (text.empty()) return;
    const Controls before = controls_now();
    refresh_entry(search_entry, text);
    apk->changeselect(search_label(listtype));
    search_request(search_entry->GetValue().utf8_string(), before);
}

// Flips one history list between open and closed: 0 is the app list, 1 the keyword list, and other
// numbers are ignored. The header text follows the new state, and layout_navigation then shows or
// hides the list and moves what lies below it.
void GUI_design::list_packs(int num) {
    if (num < 0 || num > 1) return;
    list_enables[num] = !list_enables[num];
    navi_Labels[num]->SetLabel(u8(list_enables[num] ? teisu::NAVIFRAME_LABELTEXT_OPEN[num]
                                                    : teisu::NAVIFRAME_LABELTEXT_CLOSE[num]));
    layout_navigation();
}

void GUI_design::table_window_open() {
    if (root_table && root_table->existflag) return;
    root_table = new TableWindow(session, root);
}

void GUI_design::config_window_open(int check_num, const std::array<std::string, 4>& hanteis,
                                    const std::string& dispname) {
    if (!root_config || !root_config->existflag) {
        root_config = new ConfigWindow(session, root, *this);
        root_config->entry_input(check_num, hanteis, dispname);
        return;
    }
    // A window already open also turns to its tab_exe page and comes to the front, after its
    // fields have been filled.
    root_config->entry_input(check_num, hanteis, dispname);
    root_config->nb->SetSelection(static_cast<std::size_t>(root_config->nb->FindPage(root_config->tab_exe)));
    root_config->window_move_top();
}

void GUI_design::history_deleted() {
    refresh_listbox(listbox_app, session.settings().cfg.app_history());
    refresh_listbox(listbox_histry, session.settings().cfg.keyword_history());
}

void GUI_design::pcs_changed() { settings_saved(); }

void GUI_design::settings_saved() {
    if (process_flag) return;  // the running build counted with the old settings: its hand-off builds again
    cursor_wait();
    start_rebuild(shown().baseday, shown().type, shown().searchkey, controls_now());
}

void GUI_design::pcs_notice() {
    const std::vector<std::string>& unreadable = shown().unreadable_pcs;
    if (unreadable.empty()) return;
    // Every name while they fit the notice; past that, as many as fit and how many more.
    std::string text;
    // Tries the longest list first and drops one name per round. With 5 unreadable names and room
    // for 3, the third round names 3 and adds that 2 more exist. If even a single name does not
    // fit, the loop ends and that last text is shown all the same.
    for (std::size_t named = unreadable.size(); named > 0; --named) {
        text = teisu::PCS_UNREADABLE_HEAD;
        for (std::size_t i = 0; i < named; ++i) text += (i ? teisu::PCS_UNREADABLE_JOIN : "") + unreadable[i];
        if (named < unreadable.size())
            text += std::string(teisu::PCS_UNREADABLE_JOIN) + teisu::PCS_UNREADABLE_MORE_HEAD +
                    std::to_string(unreadable.size() - named) + teisu::PCS_UNREADABLE_MORE_TAIL;
        if (notice_fits(root, text)) break;
    }
    const wxPoint origin = root->ClientToScreen(wxPoint(0, 0));
    const wxPoint at = origin + ui_scale::px(teisu::MESSAGEBOX_PX, teisu::MESSAGEBOX_PY);
    disp_on(root, at.x, at.y, teisu::PCS_UNREADABLE_TIME, text);
}

// Runs one build from copies of the request and the settings, then installs its result, reports
// its failure or starts again. The build's lambda does not capture `this`, so it reads nothing of
// the window while it runs. A repeat keeps day, type, key and `before`, but reads the search type,
// today's date and the settings afresh.
void GUI_design::start_rebuild(const Date& day, SpanType type, const std::string& key, const Controls& before) {
    // The search type is the toggle's selection now, when the rebuild starts.
    const SearchType searchtype = search_of_label(apk->selected);
    const Date today = today_();
    const ReportRequest request{day, type, searchtype, key};
    // The build counts with the settings as they are now; a change from now on makes its
    // report one to build again.
    Settings settings = session.snapshot();
    const std::uint64_t version = settings.version;
    // `before` shows the controls ahead of the request, `at_start` with its changes made. For a
    // click from week to month, before.span is week and at_start.span is month.
    const Controls at_start = controls_now();
    rebuild_.start(
        [build = services_.report_builder, stop = rebuild_.stop_flag(), today, root = session.root(), request,
         settings = std::move(settings)] {
            return build(today, root, request, settings, stop);  // closing stops it
        },
        [this, version, before, at_start, day, type, key](std::shared_ptr<DataSet> fresh, const std::string& error) {
            // Built on settings changed since (or failed on them): the same request on the current ones.
            if (!session.current(version)) return start_rebuild(day, type, key, before);
            // A null report means the build failed, and `error` then carries the reason.
            if (!fresh) return rebuild_failed(error, before, at_start);
            if (!install_report(std::move(*fresh))) start_rebuild(day, type, key, before);
        });
}

// Returns false when the session does not take the report; nothing is drawn then, the wait state
// stays, and the caller builds again. Otherwise the report is already the one shown() gives, so
// the drawing calls below need no argument for it.
bool GUI_design::install_report(DataSet&& fresh) {
    const std::optional<HistoryChange> history = session.install(std::move(fresh));
    if (!history) return false;
    switch (*history) {
    case HistoryChange::keywords: refresh_listbox(listbox_histry, session.settings().cfg.keyword_history()); break;
    case HistoryChange::apps: refresh_listbox(listbox_app, session.settings().cfg.app_history()); break;
    case HistoryChange::none: break;
    }
    canvas_cleate(*canvas);
    canvas->Refresh();
    pcs_notice();
    if (root_table && root_table->existflag) root_table->table_refresh(shown(), false);
    // Comes last, so a new rebuild is refused until the chart, the labels and an open table all
    // show this report.
    cursor_default();
    return true;
}

void GUI_design::rebuild_failed(const std::string& reason, const Controls& before, const Controls& at_start) {
    // Only what the request changed, and only where the user has left it as it was then.
    if (before.span != at_start.span && span_of_label(wmys->selected) == at_start.span)
        wmys->changeselect(span_label(before.span));
    if (before.searchtype != at_start.searchtype && search_of_label(apk->selected) == at_start.searchtype)
        apk->changeselect(search_label(before.searchtype));
    if (before.entry != at_start.entry && search_entry->GetValue().utf8_string() == at_start.entry)
        refresh_entry(search_entry, before.entry);
    // The flag is lowered ahead of the message, so new requests do not depend on the box being
    // closed.
    cursor_default();
    message_box(root, u8(std::string(teisu::REBUILD_ERROR_TEXT) + "\n" + reason), u8(teisu::WARNING_TITLE),
                wxOK | wxICON_WARNING);
}
