// The settings window: display-name rules, the NG list, and maintenance commands
// (search history, year-total cache, reset). Edits live in the window until saved.
#pragma once

#include "viewer/idle_setting.hpp"
#include "viewer/pcs_tab.hpp"
#include "viewer/model/session.hpp"
#include "viewer/model/rule_edit.hpp"
#include "viewer/popupmenu.hpp"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

class GUI_design;

// One row of the rule list as shown: kind text, word, display name.
using RuleRow = std::array<std::string, 3>;

// The texts a rule shows in the list.
RuleRow rule_row(const AppNameRule& rule);

// ---- The rule list ----

// Shows the rules being edited; the rules themselves are kept as values beside the rows,
// so that saving and loading a row into the editor never read a kind back from its text.
class ExeTableMake {
public:
    explicit ExeTableMake(wxWindow* frame);

    // Deletes row `to_delete` first when `delete_first`, then appends `row` at the end.
    void add(const AppNameRule& row, bool delete_first = false, int to_delete = -1);
    const RuleList& rules() const { return rules_; }
    // The texts the list shows.
    std::vector<RuleRow> rows() const;
    RuleRow row(int index) const;
    int count() const;
    // The row with the list's focus, or -1.
    int focused() const;
    // Gives row `index` the focus and the selection.
    void focus_row(int index);
    void remove(int index);
    void swap_rows(int a, int b);
    void clear();

    wxWindow* frame;
    wxListCtrl* table;

private:
    void show_row(int index);

    RuleList rules_;
};

// ---- The window ----

class ConfigWindow : public wxFrame {
public:
    ConfigWindow(Session& session, wxWindow* root, GUI_design& widget);
    ~ConfigWindow() override;

    void entry_input(int checknum, const std::array<std::string, 4>& hantei_names, const std::string& dispname);
    void radio_click();
    void select_appitem();
    void exe_add(int kind);
    void exe_up();
    void exe_down();
    void exe_delete();
    void exe_save();
    void ng_save();
    // `exe` was put on the NG list from elsewhere (the report's menu): the box shows it
    // under what the user typed, unless it lists it already, so that its save keeps it.
    void ng_hidden(const std::string& exe);
    void delete_histry();
    void delete_cash();
    void delete_config();
    void window_move_top();
    void config_close();

    // The screen position of the save notice.
    wxPoint savemessage_place() const;

    bool existflag = false;
    wxFrame* config_window = this;
    wxNotebook* nb = nullptr;
    wxPanel* tab_exe = nullptr;
    wxPanel* tab_ng = nullptr;
    wxPanel* tab_oth = nullptr;
    wxPanel* tab_pcs = nullptr;
    int radio_v = 0;
    std::array<wxRadioButton*, 4> rdo{};
    std::array<wxTextCtrl*, 4> ent_rdo{};
    wxTextCtrl* ent_name = nullptr;
    wxButton* aply_btn = nullptr;
    std::array<wxButton*, 4> exe_btns{};  // up, down, delete, save
    std::unique_ptr<ExeTableMake> exetable;
    wxTextCtrl* ngtxtbox = nullptr;
    wxButton* ng_btn = nullptr;
    std::array<wxButton*, 3> other_btns{};
    std::unique_ptr<IdleSettingGroup> idle_group;  // the logger's away option, below the rows
    std::unique_ptr<PcsTab> pcs_tab;  // other PCs' log folders

private:
    void build_exe_tab();
    void on_list_selected(wxListEvent& event);
    // Moves the focused rule one step, or warns that none is focused.
    void exe_move(rule_edit::Step step);
    // Swaps rows `from` and `to` and gives `to` the focus, leaving the editor alone.
    void move_row(int from, int to);
    void build_ng_tab();
    void build_other_tab();
    // After a rule or NG-list save: the report on show is built again, and the user told.
    void saved(SaveOutcome outcome);
    // A question box owned by this window; true for Yes.
    bool ask(const char* title, const char* text);
    void warn(const char* text);
    void inform(const char* text);

    Session& session_;
    GUI_design& widget_;
    wxSize radio_size_{0, 0};
    bool moving_ = false;  // a move is selecting its row
    std::vector<std::unique_ptr<PopUp_3Cmd>> edit_menus_;
};

// Top-left corner of the settings window for a main window.
wxPoint config_window_place(const wxWindow* main_window);
