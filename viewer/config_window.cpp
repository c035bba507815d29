/*
 * Builds the settings window page by page and carries out what its buttons and lists ask for.
 * Handlers read the widgets, let rule_edit judge rules and moves, hand whole lists to the Session
 * to store, and then tell GUI_design so that the report can follow. The rules being edited exist
 * twice, as values in ExeTableMake and as rows in its wxListCtrl, and a rule must have the same
 * index in both. The constructor builds the pages first, because the edit menus and radio_click
 * need entries that already exist.
 */
#include "viewer/config_window.hpp"

#include "viewer/fonts.hpp"
#include "viewer/guilib.hpp"
#include "viewer/label.hpp"
#include "viewer/messageonce.hpp"
#include "viewer/model/config.hpp"
#include "viewer/model/rule_edit.hpp"
#include "viewer/settings_look.hpp"
#include "viewer/teisu.hpp"
#include "viewer/teisu_config.hpp"
#include "viewer/ui_scale.hpp"
#include "viewer/utf8.hpp"
#include "viewer/widget_make.hpp"
#include "viewer/wrap_text.hpp"

#include <wx/msgdlg.h>

#include <algorithm>
#include <cmath>

namespace {

using ui_scale::px;

Placement request(const Grid_parameter& grid, const teisu::GridRequest& r) {
    return grid.parameter(r.xp, r.yp, r.w_num, r.h_num);
}

// `at` is in unscaled units and goes through px here. A null `colour` leaves the toolkit's own
// text colour. The background is copied from the parent at this moment, so the parent must have
// its colour before the label is made.
ClickLabel* text_label(wxWindow* parent, const char* text, const teisu::FontSpec& font, const char* colour,
                       std::pair<int, int> at) {
    auto* label = new ClickLabel(parent, u8(text));
    label->SetFont(make_font(font));
    if (colour) label->SetForegroundColour(wxColour(colour));
    label->SetBackgroundColour(parent->GetBackgroundColour());
    label->set_anchor(Anchor::left);
    // The best size depends on the font, so this has to come after SetFont.
    label->SetSize(wxRect(px(at), label->GetBestSize()));
    return label;
}

// The width is a number of characters times the character width of the entry's own font, so the
// font is set before anything is measured.
wxTextCtrl* word_entry(wxWindow* parent, std::pair<int, int> at) {
    auto* entry = new wxTextCtrl(parent, wxID_ANY);
    entry->SetFont(make_font(teisu::ADDWINDOW_ENT_FONT));
    const wxPoint where = px(at);
    entry->SetSize(where.x, where.y, entry->GetCharWidth() * teisu::ADDWINDOW_ENT_CHARS,
                   entry->GetBestSize().GetHeight());
    return entry;
}

}  // namespace

RuleRow rule_row(const AppNameRule& rule) {
    // A kind the editor has no choice for shows its number, so that the user sees the rule
    // and can delete it; the list keeps the rule itself, and a save writes the number back.
    if (!rule.kind.known()) return {rule.kind.text(), rule.word, rule.name};
    // The same texts label the radio buttons, so the list and the editor name a kind alike; their
    // order has to match index_of.
    return {teisu::ADD_RADIO_TXT[index_of(rule.kind)], rule.word, rule.name};
}

// Measured from the main window's client area, below its title bar, and not from its outer frame.
// `main_window` must not be null; the constructor checks for that before calling.
wxPoint config_window_place(const wxWindow* main_window) {
    return main_window->ClientToScreen(wxPoint(0, 0)) + px(teisu::CONFIG_WINDOW_OFFSET);
}

// ---- The rule list ----

ExeTableMake::ExeTableMake(wxWindow* frame_) : frame(frame_) {
    table = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
    list_fonts(table, make_font(teisu::TIMESTAMP_TABLE_SET), make_font(teisu::TIMESTAMP_HEAD_SET));
    // The list fills its frame; its scroll bars are its own and lie inside it.
    table->SetSize(0, 0, frame->GetSize().GetWidth(), frame->GetSize().GetHeight());
    // The scroll bar's width is set aside before the columns share the rest. Each share is cut
    // down to whole pixels: 0.25 of 401 gives 100, so rounding cannot push the columns past the
    // space they divide.
    const int width = frame->GetSize().GetWidth() - px(teisu::EXE_SCROLLBAR);
    for (std::size_t c = 0; c < teisu::EXE_HEADLST.size(); ++c)
        table->AppendColumn(u8(teisu::EXE_HEADLST[c]), wxLIST_FORMAT_LEFT,
                            static_cast<int>(std::trunc(width * teisu::exehw[c])));
}

// `to_delete` counts rows as they are before the new one is appended. With rows A, B, C and
// `to_delete` 1 the list becomes A, C, new: a replacement lands at the end, not in the old place.
// An index out of range deletes nothing, and the rule is still appended.
void ExeTableMake::add(const AppNameRule& row, bool delete_first, int to_delete) {
    if (delete_first && to_delete >= 0 && to_delete < count()) remove(to_delete);
    // The value goes in before the row is filled, because show_row reads `rules_` at the new row's
    // index.
    rule_edit::add(rules_, row);
    table->InsertItem(table->GetItemCount(), wxString());
    show_row(count() - 1);
}

// Overwrites the texts of a row that already exists, from the value at the same index. The index
// is not checked here.
void ExeTableMake::show_row(int index) {
    const RuleRow texts = rule_row(rules_[static_cast<std::size_t>(index)]);
    for (int c = 0; c < 3; ++c) table->SetItem(index, c, u8(texts[static_cast<std::size_t>(c)]));
}

RuleRow ExeTableMake::row(int index) const {
    RuleRow r;
    for (int c = 0; c < 3; ++c) r[c] = table->GetItemText(index, c).utf8_string();
    return r;
}

std::vector<RuleRow> ExeTableMake::rows() const {
    std::vector<RuleRow> all;
    for (int i = 0; i < count(); ++i) all.push_back(row(i));
    return all;
}

int ExeTableMake::count() const { return table->GetItemCount(); }

int ExeTableMake::focused() const {
    // The search starts at -1 so that row 0 is included. Focus, and not selection, is what the
    // move and delete commands and the editor go by.
    const long f = table->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    return f < 0 || f >= count() ? -1 : static_cast<int>(f);
}

// Setting the selected state makes the list send its selection event, just as a click does;
// move_row relies on a flag to tell the two apart.
void ExeTableMake::focus_row(int index) {
    table->SetItemState(index, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED,
                        wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
    table->EnsureVisible(index);
}

// An index out of range is ignored. The value and the row go together, so the rows after them
// still match their values.
void ExeTableMake::remove(int index) {
    if (index < 0 || index >= count()) return;
    rules_.erase(rules_.begin() + index);
    table->DeleteItem(index);
    // Toolkits differ in whether the focus moves on to a neighbour; here it goes with
    // the row, so a second delete asks for a new choice.
    for (long f = table->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED); f >= 0;
         f = table->GetNextItem(f, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED))
        table->SetItemState(f, 0, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
}

// Exchanges the values and rewrites both rows from them. Focus and selection stay on their old
// indices, so the caller has to move them along with the rule. Neither index is checked.
void ExeTableMake::swap_rows(int a, int b) {
    std::swap(rules_[static_cast<std::size_t>(a)], rules_[static_cast<std::size_t>(b)]);
    show_row(a);
    show_row(b);
}

void ExeTableMake::clear() {
    rules_.clear();
    table->DeleteAllItems();
}

// ---- The window ----

ConfigWindow::ConfigWindow(Session& session, wxWindow* root, GUI_design& widget)
    : wxFrame(root, wxID_ANY, u8(teisu::WINDOWTITLE_CONFIG), wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE & ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX)),
      session_(session),
      widget_(widget) {
    existflag = true;
    const wxSize size = px(wxSize(teisu::CONFIG_WINDOW_WIDTH, teisu::CONFIG_WINDOW_HEIGHT));
    fixed_window(this, size);
    // Without a main window the position stays the system's default.
    if (root) SetPosition(config_window_place(root));
    // The event is not skipped: config_close destroys the window itself.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { config_close(); });

    nb = new wxNotebook(this, wxID_ANY, wxPoint(0, 0), size);
    nb->SetFont(make_font(teisu::CONFIG_TAB_FONT));
    tab_exe = new wxPanel(nb);
    tab_ng = new wxPanel(nb);
    tab_oth = new wxPanel(nb);
    tab_pcs = new wxPanel(nb);
    // One plain background for the pages; their frames and labels take it over.
    for (wxPanel* page : {tab_exe, tab_ng, tab_oth, tab_pcs}) page->SetBackgroundColour(wxColour(teisu::MAINBACKCOLOR));
    nb->AddPage(tab_exe, u8(teisu::TAB_TAGS[0]), true);
    nb->AddPage(tab_ng, u8(teisu::TAB_TAGS[1]));
    nb->AddPage(tab_oth, u8(teisu::TAB_TAGS[2]));
    nb->AddPage(tab_pcs, u8(teisu::TAB_TAGS[3]));

    // The pages are filled only now, after their background is set, because colours are copied
    // when the labels are made.
    build_ng_tab();
    build_other_tab();
    build_exe_tab();
    // The first callback works out the notice's place when it is called, so the notice appears in
    // the right spot even after the window has been moved.
    pcs_tab = std::make_unique<PcsTab>(
        tab_pcs, session_,
        [this] {
            const wxPoint at = savemessage_place();
            disp_on(this, at.x, at.y, teisu::MESSAGETIME, teisu::SAVEMESSAGE);
        },
        [this] { widget_.pcs_changed(); });

    // The entries are null until their pages are built, so the edit menus come after all of them.
    // The vector owns the menus for as long as the window lives.
    for (wxTextCtrl* entry : ent_rdo) edit_menus_.push_back(std::make_unique<PopUp_3Cmd>(entry, teisu::CONFIG_TAB_FONT));
    edit_menus_.push_back(std::make_unique<PopUp_3Cmd>(ent_name, teisu::CONFIG_TAB_FONT));
    edit_menus_.push_back(std::make_unique<PopUp_3Cmd>(ngtxtbox, teisu::CONFIG_TAB_FONT));

    // `radio_v` is still 0 here, so the first word entry is enabled and the other three are
    // disabled before the window appears.
    radio_click();
    Show();
    SetFocus();
}

void ConfigWindow::build_exe_tab() {
    wxPanel* area = settings_page_area(tab_exe);
    const Grid_parameter grid = settings_grid(teisu::CONFIG_PAGE_MARGIN, teisu::CONFIG_PAGE_MARGIN, 10);
    settings_explanation(settings_frame(area, request(grid, teisu::EXE_EXPLAIN_CELL)), teisu::EXE_FRAME_EXPLAIN);

    wxPanel* editor = settings_frame(area, request(grid, teisu::EXE_EDITOR_CELL));
    auto* line = new wxPanel(editor, wxID_ANY, px(teisu::ADD_SEPARATOR_PLACE),
                             px(wxSize(teisu::CONFIGADD_WINDOW_WIDTH, 1)), wxBORDER_NONE);
    line->SetBackgroundColour(wxColour(teisu::ADD_SEPARATOR_COLOR));
    text_label(editor, teisu::ADD_LABEL0_TXT, teisu::ADDWINDOW_LABEL_BIG_FONT, nullptr, teisu::ADD_LABEL0_PLACE);
    text_label(editor, teisu::ADD_LABEL1_TXT, teisu::ADDWINDOW_LABEL_FONT, teisu::ADDWINDOW_LABEL_COLOR,
               teisu::ADD_LABEL1_PLACE);
    for (int k = 0; k < 4; ++k) {
        // Only the first button carries wxRB_GROUP, which opens a group; the next three join it,
        // so choosing one clears the others. Button and entry `k` share a row, `k` steps below the
        // first.
        rdo[k] = new wxRadioButton(editor, wxID_ANY, u8(teisu::ADD_RADIO_TXT[k]),
                                   px(teisu::ADD_RADIO_PLACE.first, teisu::ADD_RADIO_PLACE.second + teisu::ADD_ROW_STEP * k),
                                   wxDefaultSize, k == 0 ? wxRB_GROUP : 0);
        rdo[k]->SetFont(make_font(teisu::RDO_ENA_FONT));
        rdo[k]->SetSize(rdo[k]->GetBestSize());
        // Keeps the largest width and the largest height among the four, for radio_click to use on
        // all of them.
        radio_size_.IncTo(rdo[k]->GetSize());
        // `k` is captured by value, so each handler keeps its own number after the loop has ended.
        rdo[k]->Bind(wxEVT_RADIOBUTTON, [this, k](wxCommandEvent&) {
            radio_v = k;
            radio_click();
        });
        ent_rdo[k] = word_entry(editor, {teisu::ADD_ENT_PLACE.first, teisu::ADD_ENT_PLACE.second + teisu::ADD_ROW_STEP * k});
    }
    rdo[0]->SetValue(true);
    text_label(editor, teisu::ADD_LABEL2_TXT, teisu::ADDWINDOW_LABEL_FONT, teisu::ADDWINDOW_LABEL_COLOR,
               teisu::ADD_LABEL2_PLACE);
    ent_name = word_entry(editor, teisu::ADD_NAME_ENT_PLACE);
    aply_btn = settings_button(editor, teisu::TUIKA);
    aply_btn->SetPosition(px(teisu::ADD_BTN_PLACE));
    // `radio_v` is read when the button is pressed, so the rule gets the kind chosen at that time.
    aply_btn->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { exe_add(radio_v); });
    text_label(editor, teisu::ADD_LABEL3_TXT, teisu::ADDWINDOW_LABEL_BIG_FONT, nullptr, teisu::ADD_LABEL3_PLACE);

    wxPanel* list_frame = settings_frame(area, request(grid, teisu::EXE_LIST_CELL));
    exetable = std::make_unique<ExeTableMake>(list_frame);
    for (const AppNameRule& rule : session_.settings().appsetlst) exetable->add(rule);
    // Bound as a member function, not a lambda, so that the destructor can name the same pair to
    // unbind it.
    exetable->table->Bind(wxEVT_LIST_ITEM_SELECTED, &ConfigWindow::on_list_selected, this);

    wxPanel* buttons = settings_frame(area, request(grid, teisu::EXE_BUTTONS_CELL));
    const std::array<const char*, 4> texts = {teisu::UPIDO, teisu::DWIDO, teisu::SAKJO, teisu::HOZON};
    int x = 0;
    // Each button has its margin on both sides, so neighbouring margins add up. With margins of 10
    // and 30 pixels and a first button 80 wide, the first stands at 10 and the second at 10 + 80 +
    // 10 + 30 = 130.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        exe_btns[i] = settings_button(buttons, texts[i]);
        x += px(teisu::EXE_BTN_MARGINS[i]);
        const wxSize s = exe_btns[i]->GetSize();
        exe_btns[i]->SetPosition(wxPoint(x, (buttons->GetSize().GetHeight() - s.GetHeight()) / 2));
        x += s.GetWidth() + px(teisu::EXE_BTN_MARGINS[i]);
    }
    // These indices follow the order of `texts`; reordering one without the other would put a
    // command under the wrong caption.
    exe_btns[0]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { exe_up(); });
    exe_btns[1]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { exe_down(); });
    exe_btns[2]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { exe_delete(); });
    exe_btns[3]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { exe_save(); });
}

void ConfigWindow::build_ng_tab() {
    wxPanel* area = settings_page_area(tab_ng);
    const Grid_parameter grid = settings_grid(teisu::CONFIG_PAGE_MARGIN, teisu::CONFIG_PAGE_MARGIN, 10);
    settings_explanation(settings_frame(area, request(grid, teisu::NG_EXPLAIN_CELL)), teisu::NG_FRAME_EXPLAIN);

    wxPanel* text_frame = settings_frame(area, request(grid, teisu::NG_TEXT_CELL));
    // Without wrapping, a line on screen is a line of the list, so a long entry cannot look like
    // two.
    ngtxtbox = new wxTextCtrl(text_frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxTE_MULTILINE | wxTE_DONTWRAP | wxVSCROLL);
    ngtxtbox->SetFont(make_font(teisu::NGTXTBOX_FONT));
    const int m = px(teisu::NG_TEXT_MARGIN);
    ngtxtbox->SetSize(m, m, text_frame->GetSize().GetWidth() - 2 * m, text_frame->GetSize().GetHeight() - 2 * m);
    std::string joined;
    const NgList& nglst = session_.settings().nglst;
    // The newline goes before every entry but the first, so the text neither starts nor ends with
    // an empty line: two entries give "a\nb".
    for (std::size_t i = 0; i < nglst.size(); ++i) joined += (i ? "\n" : "") + nglst[i];
    ngtxtbox->ChangeValue(u8(joined));

    wxPanel* button_frame = settings_frame(area, request(grid, teisu::NG_BUTTON_CELL));
    ng_btn = settings_button(button_frame, teisu::HOZON);
    const wxSize s = ng_btn->GetSize();
    ng_btn->SetPosition(wxPoint(button_frame->GetSize().GetWidth() - px(teisu::NG_BUTTON_MARGIN) - s.GetWidth(),
                                (button_frame->GetSize().GetHeight() - s.GetHeight()) / 2));
    ng_btn->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ng_save(); });
}

void ConfigWindow::build_other_tab() {
    wxPanel* area = settings_page_area(tab_oth);
    // One grid row more than there are commands, to leave room for the idle option's frame.
    const Grid_parameter grid = settings_grid(teisu::OTHER_SPACE_X, teisu::OTHER_SPACE_Y, teisu::OTHE_NUM + 1);
    for (int row = 0; row < teisu::OTHE_NUM; ++row) {
        wxPanel* frame = settings_frame(area, grid.parameter(0, row, 1, 1));
        const int line = px(1);
        border_frame(frame, wxColour(teisu::OTHER_FLAMELINE_COLOR), line, line, line, line);
        text_label(frame, teisu::OTHE_LABEL_TXTS[row], teisu::ADDWINDOW_LABEL_BIG_FONT, nullptr, teisu::OTHER_LABEL_PLACE);
        other_btns[row] = settings_button(frame, teisu::OTHE_BTN_TXTS[row]);
        const wxSize s = other_btns[row]->GetSize();
        // Placed from the frame's right and bottom edges, so captions of different lengths still
        // line up on the right.
        other_btns[row]->SetPosition(wxPoint(frame->GetSize().GetWidth() - px(teisu::OTHER_BTN_MARGIN_X) - s.GetWidth(),
                                             frame->GetSize().GetHeight() - px(teisu::OTHER_BTN_MARGIN_Y) - s.GetHeight()));
    }
    // The order is shared by the captions here and by OTHER_QUESTIONS and OTHER_DONE_TEXTS in the
    // handlers: 0 is the history, 1 the cache, 2 the reset.
    other_btns[0]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { delete_histry(); });
    other_btns[1]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { delete_cash(); });
    other_btns[2]->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { delete_config(); });

    wxPanel* idle_frame = settings_frame(area, grid.parameter(0, teisu::IDLE_ROW, 1, 1));
    const int line = px(1);
    border_frame(idle_frame, wxColour(teisu::OTHER_FLAMELINE_COLOR), line, line, line, line);
    idle_group = std::make_unique<IdleSettingGroup>(idle_frame, session_, [this] {
        const wxPoint at = savemessage_place();
        disp_on(this, at.x, at.y, teisu::MESSAGETIME, teisu::SAVEMESSAGE);
    });
}

// The window's own members, `exetable` among them, are destroyed after this body but before
// wxFrame takes down the child windows. A selection event in between would reach select_appitem
// with no table left to ask, so the handler is removed first.
ConfigWindow::~ConfigWindow() {
    // The list still sends selection events while the frame takes it down.
    exetable->table->Unbind(wxEVT_LIST_ITEM_SELECTED, &ConfigWindow::on_list_selected, this);
}

void ConfigWindow::on_list_selected(wxListEvent&) {
    // A moved row is selected again by the move itself; what the user typed stays.
    if (!moving_) select_appitem();
}

// ---- Rule editor ----

void ConfigWindow::entry_input(int checknum, const std::array<std::string, 4>& hantei_names,
                               const std::string& dispname) {
    ent_name->ChangeValue(u8(dispname));
    for (int k = 0; k < 4; ++k) ent_rdo[k]->ChangeValue(u8(hantei_names[k]));
    // Keeps the index valid for the arrays of four: 7 becomes 3 and -1 becomes 0.
    radio_v = std::clamp(checknum, 0, 3);
    rdo[radio_v]->SetValue(true);
    // SetValue on a radio button sends no event, so the entries have to be switched by hand.
    radio_click();
}

void ConfigWindow::radio_click() {
    // Disabled entries keep their text, so a prepared word stays one choice away.
    for (int k = 0; k < 4; ++k) {
        // Exactly one entry is enabled, the one whose word exe_add will read for this kind.
        const bool on = k == radio_v;
        ent_rdo[k]->Enable(on);
        rdo[k]->SetFont(make_font(on ? teisu::RDO_ENA_FONT : teisu::RDO_DIS_FONT));
        // Sized for the larger font, so switching fonts never squeezes the text.
        rdo[k]->SetSize(radio_size_);
    }
}

// Loads the focused rule into the editor from its value, not from the row's texts. Does nothing
// when no row has the focus.
void ConfigWindow::select_appitem() {
    const int f = exetable->focused();
    if (f < 0) return;
    const AppNameRule& rule = exetable->rules()[static_cast<std::size_t>(f)];
    std::array<std::string, 4> words;
    // No choice holds an unknown kind: only its name comes into the editor.
    if (!rule.kind.known()) return entry_input(0, words, rule.name);
    // The other three words stay empty, so loading a rule also clears whatever was typed in their
    // entries.
    words[index_of(rule.kind)] = rule.word;
    entry_input(static_cast<int>(index_of(rule.kind)), words, rule.name);
}

void ConfigWindow::exe_add(int kind) {
    // Clamped before use, because the number serves both as a RuleKind and as an index into the
    // entries.
    kind = std::clamp(kind, 0, static_cast<int>(RULE_KINDS) - 1);
    const AppNameRule rule{static_cast<RuleKind>(kind), ent_rdo[kind]->GetValue().utf8_string(),
                           ent_name->GetValue().utf8_string()};
    // Only a judgement: the list is unchanged until one of the cases below calls add, so a warning
    // or a No leaves it as it was.
    const rule_edit::AddPlan plan = rule_edit::plan_add(exetable->rules(), rule);
    switch (plan.check) {
        case rule_edit::AddCheck::blank_word: return warn(teisu::NO_WORD_TEXT);
        case rule_edit::AddCheck::blank_name: return warn(teisu::NO_NAME_TEXT);
        case rule_edit::AddCheck::replaces:
            if (!ask(teisu::WARNING_TITLE, teisu::OVERWRITE_TEXT)) return;
            // The old rule goes and the new one is appended, so overwriting also moves the rule to
            // the end of the list.
            return exetable->add(rule, true, static_cast<int>(plan.replaced));
        case rule_edit::AddCheck::appends: return exetable->add(rule);
    }
}

void ConfigWindow::exe_up() { exe_move(rule_edit::Step::up); }

void ConfigWindow::exe_down() { exe_move(rule_edit::Step::down); }

void ConfigWindow::exe_move(rule_edit::Step step) {
    const int f = exetable->focused();
    // Checked before the casts below, where -1 would turn into a huge unsigned row number.
    if (f < 0) return warn(teisu::NO_ITEM_TEXT);
    const auto to = rule_edit::move_target(static_cast<std::size_t>(exetable->count()), static_cast<std::size_t>(f), step);
    // No target means there is nowhere to move to; the list then stays as it is, without a
    // message.
    if (to) move_row(f, static_cast<int>(*to));
}

// focus_row makes the list send a selection event, which would load the moved rule over whatever
// is being typed. The flag holds that off, and it counts on the event arriving before focus_row
// returns. Moving row 2 to 1 leaves the focus on 1, so pressing the button again moves the same
// rule further.
void ConfigWindow::move_row(int from, int to) {
    moving_ = true;
    exetable->swap_rows(from, to);
    exetable->focus_row(to);
    moving_ = false;
}

// Asks nothing first, since only the window's copy changes; the stored rules stay until exe_save.
void ConfigWindow::exe_delete() {
    const int f = exetable->focused();
    if (f < 0) return warn(teisu::NO_DELETE_ITEM_TEXT);
    exetable->remove(f);
}

// Stores the list as it stands, replaced and reordered rules included. Text in the editor that was
// never added is not part of it.
void ConfigWindow::exe_save() { saved(session_.save_rules(exetable->rules())); }

void ConfigWindow::saved(SaveOutcome outcome) {
    // The report on show was named and filtered by the lists before this save.
    widget_.settings_saved();
    // The warning takes the place of the brief save notice, so the user never sees both.
    if (outcome == SaveOutcome::cache_failed) return warn(teisu::SAVE_CACHE_KEPT_TEXT);
    const wxPoint at = savemessage_place();
    disp_on(this, at.x, at.y, teisu::MESSAGETIME, teisu::SAVEMESSAGE);
}

// ---- NG list and maintenance ----

void ConfigWindow::ng_save() { saved(session_.save_ng(rule_edit::ng_lines(ngtxtbox->GetValue().utf8_string()))); }

// Works on the box's current text, including lines not yet saved. The comparison is exact, so an
// entry that differs only in case counts as another one.
void ConfigWindow::ng_hidden(const std::string& exe) {
    std::string text = ngtxtbox->GetValue().utf8_string();
    const std::vector<std::string> lines = rule_edit::ng_lines(text);
    if (std::find(lines.begin(), lines.end(), exe) != lines.end()) return;
    // Adds a line break only where one is needed: "a" and "a\n" both become "a\nb" for a new entry
    // "b", and an empty box gets just "b".
    if (!text.empty() && text.back() != '\n') text += '\n';
    ngtxtbox->ChangeValue(u8(text + exe));
}

void ConfigWindow::delete_histry() {
    if (!ask(teisu::CONFIRM_TITLE, teisu::OTHER_QUESTIONS[0])) return;
    session_.delete_history();
    // The report hears of it before the message box opens, so it need not wait for the user to
    // close the box.
    widget_.history_deleted();
    inform(teisu::OTHER_DONE_TEXTS[0]);
}

void ConfigWindow::delete_cash() {
    if (!ask(teisu::CONFIRM_TITLE, teisu::OTHER_QUESTIONS[1])) return;
    // The done text appears only after delete_cache has returned true.
    if (!session_.delete_cache()) return;
    inform(teisu::OTHER_DONE_TEXTS[1]);
}

void ConfigWindow::delete_config() {
    if (!ask(teisu::CONFIRM_TITLE, teisu::OTHER_QUESTIONS[2])) return;
    exetable->clear();
    ngtxtbox->ChangeValue(u8(teisu::NG_DEFAULT_ITEMS));
    // The outcome carries two separate answers, whether the PC folders changed and how the saving
    // went, and each is looked at by itself below.
    const ResetOutcome outcome = session_.reset_settings();
    // These two pages keep their state in objects of their own, so each is told to return to its
    // defaults.
    idle_group->turn_off();
    pcs_tab->reset();
    // The report on show counted PCs no longer listed.
    if (outcome.pcfolders_changed) widget_.pcs_changed();
    if (outcome.saved != SaveOutcome::done) return;
    inform(teisu::OTHER_DONE_TEXTS[2]);
}

// ---- Window ----

wxPoint ConfigWindow::savemessage_place() const {
    // Worked out anew on each call, from where the window is at that moment.
    return ClientToScreen(px(teisu::SAVEMESSAGE_PLACE));
}

void ConfigWindow::window_move_top() {
    // A minimised window has to be restored first; raising it alone would not bring its contents
    // back.
    if (IsIconized()) Iconize(false);
    Show();
    Raise();
}

void ConfigWindow::config_close() {
    // Destroy may put off the actual deletion of a frame until pending events are handled, so the
    // flag marks the window as finished right away.
    existflag = false;
    Destroy();
}

bool ConfigWindow::ask(const char* title, const char* text) {
    // Any answer other than Yes counts as a refusal.
    return message_box(this, u8(text), u8(title), wxYES_NO | wxICON_QUESTION) == wxYES;
}

void ConfigWindow::warn(const char* text) {
    message_box(this, u8(text), u8(teisu::WARNING_TITLE), wxOK | wxICON_WARNING);
}

void ConfigWindow::inform(const char* text) { message_box(this, u8(text), wxEmptyString, wxOK | wxICON_INFORMATION); }
