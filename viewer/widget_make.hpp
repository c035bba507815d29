// GUI_design: the main window's controller. Builds every widget at its fixed place,
// renders reports into them, and runs rebuilds on a worker thread.
#pragma once

#include "viewer/graph.hpp"
#include "viewer/guilib.hpp"
#include "viewer/history_list.hpp"
#include "viewer/image_canvas.hpp"
#include "viewer/label.hpp"
#include "viewer/radiolabel.hpp"
#include "viewer/appname_menu.hpp"
#include "viewer/config_window.hpp"
#include "viewer/export.hpp"
#include "viewer/rebuild_worker.hpp"
#include "viewer/services.hpp"
#include "viewer/table_window.hpp"
#include "viewer/model/dataset.hpp"
#include "viewer/model/session.hpp"

#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ToolTip;
class ColorChange;
class PopUp_3Cmd;

// The icon bar's icons, in the order of teisu::ICONPATHS and ICONNAMESLIST.
enum class Icon : std::size_t { config, manual, support, twitter, copy, table, csv };
inline constexpr std::size_t ICON_COUNT = static_cast<std::size_t>(Icon::csv) + 1;

class GUI_design : public wxEvtHandler {
public:
    using TodayFn = std::function<Date()>;

    // Builds the window's content and renders the report on show in `session`, which the
    // controller shares with the other windows for its whole life. `services` are how it
    // reaches outside the program.
    GUI_design(Session& session, wxFrame* root, TodayFn today, Services services = {});
    ~GUI_design() override;

    // Rendering. The report on show enters the search history as it is drawn.
    void canvas_cleate(ChartPanel& ax);
    void report_output_all(const DataSet& data);

    // Search and navigation; each is ignored while a rebuild runs.
    void datebtn_click(const Date& day);
    void search_click(const std::string& txt);
    void scalebtn_click(SpanType type);
    void get_suggestindex(SearchType listtype);
    void list_packs(int num);
    // Opens the timestamp table window unless one is open (an open one is left alone).
    void table_window_open();
    // Opens the settings window with a rule in its editor, or brings the open one forward
    // on its rules tab with the rule entered.
    void config_window_open(int check_num = 0, const std::array<std::string, 4>& hanteis = {},
                            const std::string& dispname = "");
    // The search history was reset to its default: the lists show it.
    void history_deleted();
    // The list of other PCs' folders changed through the session: the report on show is
    // built again with it, now, or by the hand-off of a rebuild that is running (which
    // counted with the old list).
    void pcs_changed();
    // The rules or the NG list were saved through the session: the report on show is built
    // again with them, now, or by the hand-off of a rebuild that is running.
    void settings_saved();

    // Export and links.
    void homepage_open();
    // Shows the support menu with its corner at the pointer's screen position + (10, 10).
    void linkmenu_open(int x, int y);
    void linkmenu_command(const std::string& link);
    // Asks for a file name and writes the CSV report file; cancel writes nothing, and a
    // failed write says nothing.
    void report_save(const DataSet& d);
    // Captures the report region, in the capture colours with the brand label, into the
    // clipboard; the window looks as before afterwards in every case. False on failure.
    bool screenshot_get();
    void twitter_post(const DataSet& d);
    void reportimage_to_clipboad(wxWindow* root_window);

    void cursor_wait();
    void cursor_default();

    // What the controls of a request show: the span toggle, the search toggle, the entry.
    struct Controls {
        SpanType span;
        SearchType searchtype;
        std::string entry;
    };
    Controls controls_now() const;

    // The one hand-off from a rebuild to the window, on the GUI thread: installs the new
    // report in the session (which enters its search in the history), shows the changed
    // history list, draws the report and ends the busy state. False, with nothing drawn,
    // when the build counted with settings that have changed since.
    bool install_report(DataSet&& fresh);
    // A rebuild that failed: the report on show stays, and so does what the controls say
    // about it: whatever the request changed (`before` it, as it was when the build
    // started `at_start`) is put back unless the user has changed it since. The user is told.
    void rebuild_failed(const std::string& reason, const Controls& before, const Controls& at_start);

    Session& session;
    // The report on show.
    const DataSet& shown() const { return session.shown(); }
    wxFrame* root;
    std::string link_manual;
    Link link_support1;
    Link link_support2;
    std::unique_ptr<wxMenu> linkmenu;
    bool process_flag = false;
    wxWeakRef<TableWindow> root_table;  // null once the window is gone
    wxWeakRef<ConfigWindow> root_config;  // null once the window is gone
    std::array<bool, 2> list_enables{true, true};
    std::unique_ptr<RadioButtonLabel> apk;
    std::unique_ptr<RadioButtonLabel> wmys;
    ChartPanel* canvas = nullptr;

    wxPanel* toplineflame = nullptr;
    wxPanel* icon_frame = nullptr;
    wxPanel* left_frame = nullptr;
    wxPanel* middle_frame = nullptr;
    wxPanel* bottom_frame = nullptr;

    std::vector<wxBitmap> icon_images;
    wxBitmap glass_image;
    std::vector<ImageCanvas*> can_icons;  // by Icon
    ImageCanvas* icon(Icon which) const { return can_icons[static_cast<std::size_t>(which)]; }

    wxPanel* navi_frame = nullptr;
    wxPanel* seletframe = nullptr;
    ClickLabel* select_caption = nullptr;
    wxPanel* search_frame = nullptr;
    wxWindow* search_box = nullptr;
    wxTextCtrl* search_entry = nullptr;
    ImageCanvas* search_Label_glass = nullptr;
    std::vector<wxWindow*> navi_seplates;
    std::vector<ClickLabel*> navi_Labels;
    HistoryList* listbox_app = nullptr;
    HistoryList* listbox_histry = nullptr;

    wxPanel* control_frame = nullptr;
    ClickLabel* btn_move_l = nullptr;
    ClickLabel* btn_move_r = nullptr;
    ClickLabel* btn_moveskip = nullptr;
    ClickLabel* timespanlabel = nullptr;

    wxPanel* ti_frame = nullptr;
    wxPanel* total_frame = nullptr;
    wxPanel* specifics_frame = nullptr;
    wxPanel* graph_frame = nullptr;
    wxPanel* relative_frame = nullptr;
    wxPanel* history_frame = nullptr;
    std::array<ClickLabel*, 6> top_labels{};  // the headings, in the order of the frames above
    ClickLabel* ti_low_label = nullptr;
    ClickLabel* total_low_label = nullptr;
    ClickLabel* relative_low_label = nullptr;
    wxPanel* histry_innner_frame = nullptr;
    std::array<wxPanel*, 3> histry_frames{};
    std::array<ClickLabel*, 3> histry_low1_labels{};
    std::array<ClickLabel*, 3> histry_low2_labels{};
    wxPanel* apptime_innner_frame = nullptr;
    std::array<wxPanel*, 8> apptime_frames{};
    std::array<wxWindow*, 8> apptime_canvases{};
    std::array<Label_Exp*, 8> apptime_top_labels{};
    std::array<ClickLabel*, 8> apptime_low_labels{};
    std::array<wxWindow*, 8> appline_canvases{};
    std::vector<std::unique_ptr<ToolTip>> tooltips;
    std::array<std::unique_ptr<PopUp_AppnameSET>, 8> appname_menus;  // one per breakdown row

private:
    void link_read();
    void build_frames();
    void build_icons();
    void build_navigation();
    void build_control_bar();
    void build_report_area();
    void bind_commands();
    void layout_navigation();
    void layout_control_bar();
    void start_rebuild(const Date& day, SpanType type, const std::string& key, const Controls& before);
    void search_request(const std::string& txt, const Controls& before);
    // Names the other PCs' folders that the report on show could not read, if any.
    void pcs_notice();

    TodayFn today_;
    Services services_;
    std::unique_ptr<PopUp_3Cmd> edit_menu_;
    // Last, so that a rebuild still running is dropped before the rest goes.
    RebuildWorker rebuild_;
};

// The calendar's today on this machine.
Date local_today();
