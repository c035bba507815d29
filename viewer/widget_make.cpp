/*
 * Builds the main window and writes each report into it. The constructor makes the panels, icons,
 * navigation, control bar and report area in that order, because later steps use panels and images
 * from earlier ones; it then adds tooltips, binds the commands and draws the session's report.
 * Measures in teisu are given at 100 % and must pass through px once, while sizes read back from
 * widgets are already scaled. Later reports come in through canvas_cleate, which refills the same
 * widgets instead of making new ones.
 */
#include "viewer/widget_make.hpp"

#include "platform/exe_name.hpp"
#include "viewer/fonts.hpp"
#include "viewer/kind_labels.hpp"
#include "viewer/model/calklib.hpp"
#include "viewer/model/report_csv.hpp"
#include "viewer/mouseover.hpp"
#include "viewer/popupmenu.hpp"
#include "viewer/utf8.hpp"
#include "viewer/widget_decorate.hpp"
#include "viewer/teisu.hpp"
#include "viewer/ui_scale.hpp"

#include <wx/filedlg.h>

#include <algorithm>
#include <utility>

namespace {

using ui_scale::px;

wxColour colour(const char* hex) { return wxColour(hex); }

// The parent window deletes the panel, as wxWidgets does with child windows, so callers keep a
// plain pointer and do not delete it.
wxPanel* make_panel(wxWindow* parent, const char* background) {
    auto* panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    panel->SetBackgroundColour(colour(background));
    return panel;
}

void place_rect(wxWindow* w, const teisu::Rect& r) { w->SetSize(px(r)); }

// Turns a request counted in grid cells (column, row, and how many of each to cover) into a
// placement for `place`.
Placement request(const Grid_parameter& grid, const teisu::GridRequest& r) {
    return grid.parameter(r.xp, r.yp, r.w_num, r.h_num);
}

// The label comes back without a position or size. Callers set these through stack_label, `place`
// or one of the layout methods, which measure it with the font given here.
ClickLabel* make_label(wxWindow* parent, const std::string& text, const teisu::FontSpec& font, const char* fg,
                       const char* bg, Anchor anchor) {
    auto* label = new ClickLabel(parent, u8(text));
    label->SetFont(make_font(font));
    label->SetForegroundColour(colour(fg));
    label->SetBackgroundColour(colour(bg));
    label->set_anchor(anchor);
    return label;
}

// Stacks `label` at the top of its frame below `y`, filling the width between the margins
// (given at 100 %).
int stack_label(ClickLabel* label, int frame_w, int y, const teisu::Margins& margins) {
    // `frame_w` and `y` are already in scaled pixels, so only the margins are scaled. At 100 %,
    // with y = 40, 4 above, a label 20 high and 6 below, the label sits at 44 and the next free
    // position returned is 70.
    const teisu::Margins m = px(margins);
    y += m.above;
    const int h = label->GetBestSize().GetHeight();
    label->SetSize(m.left, y, frame_w - m.left - m.right, h);
    return y + h + m.below;
}

// Places `inner` in a frame of `outer` size with (first, second) paddings given at 100 %.
void inner_frame(wxWindow* inner, const wxSize& outer, const std::pair<int, int>& pad_x, const std::pair<int, int>& pad_y) {
    // `outer` comes from a widget and is already scaled; only the paddings are not. At 100 %, an
    // outer size of 300 by 200 with paddings (10, 20) and (5, 15) puts `inner` at (10, 5) with a
    // size of 270 by 180.
    const int left = px(pad_x.first), right = px(pad_x.second), top = px(pad_y.first), bottom = px(pad_y.second);
    inner->SetSize(left, top, outer.GetWidth() - left - right, outer.GetHeight() - top - bottom);
}

std::string hours_text(double hours) { return calklib::one_decimal(hours) + " " + teisu::UNIT; }

}  // namespace

Date local_today() { return date_of(system_local_time()); }

GUI_design::GUI_design(Session& session_, wxFrame* root_, TodayFn today, Services services)
    : session(session_), root(root_), today_(std::move(today)), services_(std::move(services)) {
    root->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        // The rebuild is closed first, while the widgets its completion handler works on still
        // exist.
        rebuild_.close();
        root->Destroy();
        // Keeps the close event from the default handler, since the frame has just been told to
        // destroy itself.
        e.Skip(false);
    });
    link_read();
    build_frames();
    build_icons();
    build_navigation();
    build_control_bar();
    build_report_area();
    // Needs the widgets of all the build steps above, including the icons and the breakdown rows.
    WidgetDecorate(*this);
    bind_commands();
    // The session already holds a report, so the first one is drawn without a rebuild. The chart
    // panel and the labels must exist by now.
    canvas_cleate(*canvas);
    pcs_notice();
}

// Defined here because deleting what the unique_ptr members hold needs their complete types, such
// as the menus from popupmenu.hpp.
GUI_design::~GUI_design() = default;

// Places the window's fixed areas by rectangle, without sizers, so they do not follow a change of
// the window's size. The icon, left, middle and bottom panels are the parents that the next build
// steps fill, which is why this one runs first.
void GUI_design::build_frames() {
    toplineflame = make_panel(root, teisu::TOPLINECOLOR);
    place_rect(toplineflame, teisu::TOPLINEFLAME_PLACE);
    icon_frame = make_panel(root, teisu::MAINBACKCOLOR);
    place_rect(icon_frame, teisu::ICONFLAME_PLACE);
    left_frame = make_panel(root, teisu::MAINBACKCOLOR);
    place_rect(left_frame, teisu::LEFTFLAME_PLACE);
    middle_frame = make_panel(root, teisu::MAINBACKCOLOR);
    place_rect(middle_frame, teisu::MIDDLEFLAME_PLACE);
    bottom_frame = make_panel(root, teisu::MAINBACKCOLOR);
    place_rect(bottom_frame, teisu::BOTTOMFLAME_PLACE);
}

void GUI_design::build_icons() {
    // One index picks an icon's picture, its tooltip text and its widget, so tables of different
    // lengths must stop the build.
    static_assert(teisu::ICONPATHS.size() == ICON_COUNT && teisu::ICONNAMESLIST.size() == ICON_COUNT);
    for (std::size_t i = 0; i < teisu::ICONPATHS.size(); ++i) {
        icon_images.push_back(photoimage_cleate(std::string(teisu::PICTURE_PATH) + teisu::ICONPATHS[i],
                                                px(teisu::ICON_IMAGESIZE), px(teisu::ICON_IMAGESIZE)));
        auto* icon = new ImageCanvas(icon_frame, icon_images.back(), px(25, 22), colour(teisu::MAINBACKCOLOR));
        // Whole-number division: 7 icons in a width of 500 would get a step of 71, with the 3 left
        // over staying at the right. The step is worked out at 100 % and the finished rectangle is
        // scaled once below.
        const int step = teisu::ICONFLAME_PLACE.width / static_cast<int>(teisu::ICONPATHS.size());
        // The top is the frame's height less the canvas's height, so the icons stand on the lower
        // edge of their frame.
        icon->SetSize(px(teisu::Rect{teisu::ICON_CANVAS_PADX + step * static_cast<int>(i),
                                     teisu::ICONFLAME_PLACE.height - teisu::ICON_CANVAS_H, teisu::ICON_CANVAS_W,
                                     teisu::ICON_CANVAS_H}));
        icon->SetCursor(wxCursor(wxCURSOR_HAND));
        can_icons.push_back(icon);
    }
    // Loaded here although it belongs to the search field; build_navigation hands it to the
    // magnifier, so this method must run first.
    glass_image = photoimage_cleate(std::string(teisu::PICTURE_PATH) + teisu::SEARCH_GLASS_FILE,
                                    px(teisu::SEARCH_IMAGESIZE), px(teisu::SEARCH_IMAGESIZE));
}

void GUI_design::build_navigation() {
    navi_frame = make_panel(left_frame, teisu::NAVIFLAMECOLOR);
    navi_frame->SetSize(px(teisu::Rect{0, 0, teisu::LEFTFLAME_PLACE.width, teisu::LEFTFLAME_PLACE.height}));

    // Search condition: caption and the toggle.
    seletframe = make_panel(navi_frame, teisu::NAVIFLAMECOLOR);
    select_caption = make_label(seletframe, teisu::SELECT_CAPTION, teisu::NAVI_CAPTION_FONT, teisu::CHARACTERCOLOR,
                                teisu::NAVIFLAMECOLOR, Anchor::center);
    LabelStyle on;
    on.font = make_font(teisu::APKEY_ON_FONT);
    on.foreground = colour(teisu::CHARACTERCOLOR);
    on.cursor = wxCURSOR_HAND;
    // Copied once the shared parts are set, so only what differs is written below. A change meant
    // for both states belongs above this line.
    LabelStyle off = on;
    off.font = make_font(teisu::APKEY_OFF_FONT);
    off.background = colour(teisu::NAVIFLAMECOLOR);
    apk = std::make_unique<RadioButtonLabel>(seletframe, std::vector<std::string>{teisu::APP_S_TEXT, teisu::KEY_S_TEXT},
                                             teisu::KEY_S_TEXT, on, off);
    // `on` is given no background of its own, so both labels take the panel's colour after the
    // toggle has been made.
    apk->label(teisu::APP_S_TEXT)->SetBackgroundColour(colour(teisu::NAVIFLAMECOLOR));
    apk->label(teisu::KEY_S_TEXT)->SetBackgroundColour(colour(teisu::NAVIFLAMECOLOR));
    {
        ClickLabel* row[] = {select_caption, apk->label(teisu::APP_S_TEXT), apk->label(teisu::KEY_S_TEXT)};
        // These margins are already scaled, unlike those in teisu. At 100 %, widths of 60, 40 and
        // 50 put the labels at 0, 65 and 115 and make the frame 165 wide.
        const std::pair<int, int> margins[] = {{0, px(5)}, {0, px(5)}, {px(5), 0}};
        int h = 0;
        // The tallest label sets the height of all three, so captions in different fonts share one
        // centre line.
        for (auto* l : row) h = std::max(h, l->GetBestSize().GetHeight());
        int x = 0;
        for (int i = 0; i < 3; ++i) {
            x += margins[i].first;
            const int w = row[i]->GetBestSize().GetWidth();
            row[i]->SetSize(x, 0, w, h);
            x += w + margins[i].second;
        }
        // layout_navigation takes the size of this frame as it finds it, so it has to be fitted to
        // its labels here.
        seletframe->SetSize(x, h);
    }

    // Search field: the pill, the entry and the magnifier over it.
    search_frame = make_panel(navi_frame, teisu::NAVIFLAMECOLOR);
    const wxSize entry_size = px(wxSize(teisu::ENTRY_W, teisu::ENTRY_H));
    search_frame->SetSize(entry_size);
    search_box = arc_box_canvas(search_frame, entry_size.x, entry_size.y, colour(teisu::NAVIFLAMECOLOR),
                                colour(teisu::MAINCOLOR), colour(teisu::SEARCH_SOLIDCOLOR));
    search_box->SetSize(wxRect(entry_size));
    // Without wxTE_PROCESS_ENTER the entry sends no wxEVT_TEXT_ENTER, and the Enter key bound in
    // bind_commands would start no search.
    search_entry = new wxTextCtrl(search_frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                  wxBORDER_NONE | wxTE_PROCESS_ENTER);
    search_entry->SetFont(make_font(teisu::ENTRY_FONT));
    search_entry->SetForegroundColour(colour(teisu::CHARACTERCOLOR2));
    search_entry->SetBackgroundColour(colour(teisu::MAINCOLOR));
    place_rect(search_entry, teisu::SEARCH_ENTRY_PLACE);
    search_Label_glass = new ImageCanvas(search_frame, glass_image,
                                         px(teisu::SEARCH_GLASS_PLACE.width / 2, teisu::SEARCH_GLASS_PLACE.height / 2),
                                         colour(teisu::MAINCOLOR));
    place_rect(search_Label_glass, teisu::SEARCH_GLASS_PLACE);
    search_Label_glass->SetCursor(wxCursor(wxCURSOR_HAND));

    for (int i = 0; i < 3; ++i) {
        auto* sep = make_panel(navi_frame, teisu::SEARCH_SOLIDCOLOR);
        sep->SetSize(px(wxSize(teisu::SEPARATOR_W, 1)));
        navi_seplates.push_back(sep);
    }
    // The order is fixed by index: header 0 belongs to the app history and header 1 to the keyword
    // history, as in list_packs, list_enables and the click handlers.
    for (int i = 0; i < 2; ++i) {
        auto* header = make_label(navi_frame, teisu::NAVIFRAME_LABELTEXT_OPEN[i], teisu::NAVI_CAPTION_FONT,
                                  teisu::CHARACTERCOLOR, teisu::NAVIFLAMECOLOR, Anchor::left);
        header->SetCursor(wxCursor(wxCURSOR_HAND));
        navi_Labels.push_back(header);
    }
    const wxFont list_font = make_font(teisu::LIST_FONT);
    listbox_app = new HistoryList(navi_frame, list_font, teisu::LIST_H, px(teisu::LIST_WIDTH_PX));
    listbox_histry = new HistoryList(navi_frame, list_font, teisu::LIST_H, px(teisu::LIST_WIDTH_PX));
    refresh_listbox(listbox_app, session.settings().cfg.app_history());
    refresh_listbox(listbox_histry, session.settings().cfg.keyword_history());
    layout_navigation();
}

// Works out the whole navigation column again from the top, at the start and after each opening or
// closing of a list. The items table gives the order from top to bottom.
void GUI_design::layout_navigation() {
    struct Item {
        wxWindow* widget;
        teisu::Margins margins;
        bool shown;
    };
    const Item items[] = {
        {seletframe, teisu::SELECTFRAME_MARGINS, true},
        {search_frame, teisu::SEARCHFRAME_MARGINS, true},
        {navi_seplates[0], teisu::SEPARATOR_MARGINS, true},
        {navi_Labels[0], teisu::NAVI_LABEL_MARGINS, true},
        {listbox_app, teisu::NAVI_LIST_MARGINS, list_enables[0]},
        {navi_seplates[1], teisu::SEPARATOR_MARGINS, true},
        {navi_Labels[1], teisu::NAVI_LABEL_MARGINS, true},
        {listbox_histry, teisu::NAVI_LIST_MARGINS, list_enables[1]},
        {navi_seplates[2], teisu::SEPARATOR_MARGINS, true},
    };
    int y = 0;
    for (const auto& item : items) {
        item.widget->Show(item.shown);
        // A hidden list takes neither height nor margins, so the items below it move up. A shown
        // item at y = 100 with 8 above, a height of 1 and 8 below sends the next one to 117.
        if (!item.shown) continue;
        const teisu::Margins m = px(item.margins);
        y += m.above;
        wxSize size = item.widget->GetSize();
        // Header labels are measured again, because list_packs may just have changed their text.
        // Other widgets keep the size their builder gave them.
        if (auto* label = dynamic_cast<ClickLabel*>(item.widget)) size = label->GetBestSize();
        item.widget->SetSize(m.left, y, size.GetWidth(), size.GetHeight());
        y += size.GetHeight() + m.below;
    }
}

void GUI_design::build_control_bar() {
    control_frame = make_panel(middle_frame, teisu::CONTROLFLAMECOLOR);
    place_rect(control_frame, teisu::CONTROL_PLACE);
    const auto make_button = [&](const char* text) {
        auto* b = make_label(control_frame, text, teisu::MOVEBTN_FONT, teisu::MAINCOLOR, teisu::CONTROLFLAMECOLOR,
                             Anchor::center);
        b->set_char_size(teisu::MOVEBTN_CHARS, 1);
        b->SetCursor(wxCursor(wxCURSOR_HAND));
        return b;
    };
    btn_move_l = make_button(teisu::MOVE_PREV);
    // Left empty here; canvas_cleate writes the report's period into it and lays the bar out
    // again.
    timespanlabel = make_label(control_frame, "", teisu::MOVEBTN_FONT, teisu::MAINCOLOR, teisu::CONTROLFLAMECOLOR,
                               Anchor::center);
    btn_move_r = make_button(teisu::MOVE_NEXT);
    btn_moveskip = make_button(teisu::MOVE_NOW);

    LabelStyle on;
    on.font = make_font(teisu::TSCALEBTN_ON_FONT);
    on.foreground = colour(teisu::MAINCOLOR);
    on.background = colour(teisu::CONTROLFLAMECOLOR);
    on.cursor = wxCURSOR_HAND;
    on.width_chars = teisu::TSCALEBTN_CHARS;
    on.height_lines = teisu::TSCALEBTN_LINES;
    LabelStyle off = on;
    off.font = make_font(teisu::TSCALEBTN_OFF_FONT);
    wmys = std::make_unique<RadioButtonLabel>(
        control_frame, std::vector<std::string>{teisu::WEEK_TYPE, teisu::MONTH_TYPE, teisu::YEAR_TYPE},
        teisu::FIRST_TYPE, on, off);
    layout_control_bar();
}

// Sets the bar's widgets side by side from their best sizes. It has to run again after each change
// of the period text, as everything to the right of that label shifts with its width.
void GUI_design::layout_control_bar() {
    wxWindow* row[] = {btn_move_l,
                       timespanlabel,
                       btn_move_r,
                       btn_moveskip,
                       wmys->label(teisu::WEEK_TYPE),
                       wmys->label(teisu::MONTH_TYPE),
                       wmys->label(teisu::YEAR_TYPE)};
    int x = 0;
    for (std::size_t i = 0; i < std::size(row); ++i) {
        // CONTROL_MARGINS goes by position in `row`, so a widget added or moved there needs the
        // same change in that table.
        x += px(teisu::CONTROL_MARGINS[i].first);
        const wxSize size = row[i]->GetBestSize();
        // Centres each widget vertically: a height of 24 in a bar of 40 gives a top of 8.
        row[i]->SetSize(x, (control_frame->GetSize().GetHeight() - size.GetHeight()) / 2, size.GetWidth(),
                        size.GetHeight());
        x += size.GetWidth() + px(teisu::CONTROL_MARGINS[i].second);
    }
}

// Creates the six report boxes and the empty labels inside them; report_output_all fills those in
// for each report. Boxes are placed before their contents, since inner sizes are read back from
// the boxes.
void GUI_design::build_report_area() {
    const Grid_parameter grid(px(teisu::REPORT_PADX), px(teisu::REPORT_PADY), bottom_frame->GetSize().GetWidth(),
                              bottom_frame->GetSize().GetHeight(), teisu::REPORT_NUMX, teisu::REPORT_NUMY);
    // Pointers to the members let one loop create all the boxes. The order is also the index into
    // headings, top_labels and below_heading: 0 title, 1 total, 2 breakdown, 3 chart, 4 average, 5
    // other periods. Later code uses these numbers directly, so a new order must be carried
    // through there too.
    const std::pair<wxPanel**, teisu::GridRequest> frames[] = {
        {&ti_frame, teisu::REPORT_GRID_POTISION_TITLE},    {&total_frame, teisu::REPORT_GRID_POTISION_TOTAL},
        {&specifics_frame, teisu::REPORT_GRID_POTISION_SPEC}, {&graph_frame, teisu::REPORT_GRID_POTISION_GRAPH},
        {&relative_frame, teisu::REPORT_GRID_POTISION_RELAT}, {&history_frame, teisu::REPORT_GRID_POTISION_HIST},
    };
    const char* headings[] = {"", teisu::REPORT_TOPTEXT_TOTAL, teisu::REPORT_TOPTEXT_SPEC, teisu::REPORT_TOPTEXT_GRA,
                              teisu::REPORT_TOPTEXT_RELAT, teisu::REPORT_TOPTEXT_HIST};
    std::array<int, 6> below_heading{};
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        wxPanel* frame = make_panel(bottom_frame, teisu::REPORTFLAMECOLOR);
        // The box must have its size before its heading is stacked, because stack_label gets the
        // box's width.
        place(frame, request(grid, frames[i].second));
        border_frame(frame, colour(teisu::CONTROLFLAMECOLOR), px(teisu::REPORT_BORDER[0]), px(teisu::REPORT_BORDER[1]),
                     px(teisu::REPORT_BORDER[2]), px(teisu::REPORT_BORDER[3]));
        *frames[i].first = frame;
        top_labels[i] = make_label(frame, headings[i], teisu::TOP_LABEL_FONT, teisu::CONTROLFLAMECOLOR,
                                   teisu::REPORTFLAMECOLOR, Anchor::top_left);
        // Keeps the first free height under each heading, from which the value labels and the
        // chart start.
        below_heading[i] = stack_label(top_labels[i], frame->GetSize().GetWidth(), 0, teisu::TOP_LABEL_MARGINS);
    }

    ti_low_label = make_label(ti_frame, "", teisu::TI_LOW_FONT, teisu::CHARACTERCOLOR2, teisu::REPORTFLAMECOLOR,
                              Anchor::left);
    stack_label(ti_low_label, ti_frame->GetSize().GetWidth(), below_heading[0], teisu::TI_LOW_MARGINS);
    total_low_label = make_label(total_frame, "", teisu::TOTAL_LOW_FONT, teisu::CHARACTERCOLOR2,
                                 teisu::REPORTFLAMECOLOR, Anchor::top_right);
    stack_label(total_low_label, total_frame->GetSize().GetWidth(), below_heading[1], teisu::VALUE_LOW_MARGINS);
    relative_low_label = make_label(relative_frame, "", teisu::RELATIVE_LOW_FONT, teisu::CHARACTERCOLOR2,
                                    teisu::REPORTFLAMECOLOR, Anchor::top_right);
    stack_label(relative_low_label, relative_frame->GetSize().GetWidth(), below_heading[4], teisu::VALUE_LOW_MARGINS);

    // Other periods: today, yesterday, the year.
    const wxSize hist = history_frame->GetSize();
    histry_innner_frame = make_panel(history_frame, teisu::REPORTFLAMECOLOR);
    inner_frame(histry_innner_frame, hist, teisu::HISTINNER_PADX, teisu::HISTINNER_PADY);
    const wxSize inner = histry_innner_frame->GetSize();
    const Grid_parameter hist_grid(px(teisu::HIST_PADX), px(teisu::HIST_PADY), inner.GetWidth(), inner.GetHeight(), 3,
                                   1);
    // Columns 0 to 2 stand for today, yesterday and the year, in the order of the captions and of
    // `totals` in report_output_all.
    for (int i = 0; i < 3; ++i) {
        histry_frames[i] = make_panel(histry_innner_frame, teisu::REPORTFLAMECOLOR);
        place(histry_frames[i], hist_grid.parameter(i, 0, 1, 1));
        const int w = histry_frames[i]->GetSize().GetWidth();
        histry_low1_labels[i] = make_label(histry_frames[i], "", teisu::HIST_CAPTION_FONT, teisu::CHARACTERCOLOR,
                                           teisu::REPORTFLAMECOLOR, Anchor::top_left);
        // The height returned here is where the value label starts, directly under its caption.
        const int y = stack_label(histry_low1_labels[i], w, 0, {0, 0, 0, 0});
        histry_low2_labels[i] = make_label(histry_frames[i], "", teisu::HIST_VALUE_FONT, teisu::CHARACTERCOLOR2,
                                           teisu::REPORTFLAMECOLOR, Anchor::top_left);
        stack_label(histry_low2_labels[i], w, y, {teisu::HIST_VALUE_LEFT, 0, 0, 0});
    }

    // Breakdown rows.
    const wxSize spec = specifics_frame->GetSize();
    apptime_innner_frame = make_panel(specifics_frame, teisu::REPORTFLAMECOLOR);
    inner_frame(apptime_innner_frame, spec, teisu::APPINNER_PADX, teisu::APPINNER_PADY);
    const wxSize app_inner = apptime_innner_frame->GetSize();
    const Grid_parameter row_grid(px(teisu::APP_PADX), px(teisu::APP_PADY), app_inner.GetWidth(), app_inner.GetHeight(),
                                  1, teisu::CLRNUM);
    // Row i joins colour i of CLRS with entry i of the report's apps, so both lists must be in the
    // same order.
    for (int i = 0; i < teisu::CLRNUM; ++i) {
        apptime_frames[i] = make_panel(apptime_innner_frame, teisu::REPORTFLAMECOLOR);
        place(apptime_frames[i], row_grid.parameter(0, i, 1, 1));
        const wxSize row = apptime_frames[i]->GetSize();
        // Each row is divided by a grid of its own without padding, in which the colour field,
        // name, hours and line have their cells.
        const Grid_parameter cell(0, 0, row.GetWidth(), row.GetHeight(), teisu::APPLABELS_NUMX, teisu::APPLABELS_NUMY);
        apptime_canvases[i] = make_panel(apptime_frames[i], teisu::CLRS[i]);
        place(apptime_canvases[i], request(cell, teisu::APPLABELS_GRID_POTISION_COL));
        // Not made by make_label, which gives a plain ClickLabel: this type also carries exp_path
        // and exp_exe, set for each report in report_output_all.
        apptime_top_labels[i] = new Label_Exp(apptime_frames[i]);
        apptime_top_labels[i]->SetFont(make_font(teisu::APP_TOP_FONT));
        apptime_top_labels[i]->SetForegroundColour(colour(teisu::CHARACTERCOLOR));
        apptime_top_labels[i]->SetBackgroundColour(colour(teisu::REPORTFLAMECOLOR));
        apptime_top_labels[i]->set_anchor(Anchor::top_left);
        apptime_top_labels[i]->set_padding(px(teisu::APP_LABEL_PADX), 0);
        apptime_top_labels[i]->SetCursor(wxCursor(wxCURSOR_HAND));
        place(apptime_top_labels[i], request(cell, teisu::APPLABELS_GRID_POTISION_TOP));
        apptime_low_labels[i] = make_label(apptime_frames[i], "", teisu::APP_LOW_FONT, teisu::CHARACTERCOLOR2,
                                           teisu::REPORTFLAMECOLOR, Anchor::right);
        apptime_low_labels[i]->set_padding(px(teisu::APP_LABEL_PADX), 0);
        apptime_low_labels[i]->SetCursor(wxCursor(wxCURSOR_HAND));
        place(apptime_low_labels[i], request(cell, teisu::APPLABELS_GRID_POTISION_LOW));
        appline_canvases[i] = make_panel(apptime_frames[i], teisu::APP_SOLIDCOLOR);
        place(appline_canvases[i], request(cell, teisu::APPLABELS_GRID_POTISION_LINE));
    }

    // The chart fills the chart frame below its heading.
    const wxSize g = graph_frame->GetSize();
    const int margin = px(teisu::GRAPH_MARGIN);
    // The margin applies on all four sides, at the top counted from the heading. In a box of 600
    // by 400 whose heading ends at 30, a margin of 10 puts the chart at (10, 40) with a size of
    // 580 by 350.
    const int top = below_heading[3] + margin;
    canvas = new ChartPanel(graph_frame, wxPoint(margin, top),
                            wxSize(g.GetWidth() - 2 * margin, g.GetHeight() - top - margin));
}

// Connects the finished widgets to the commands. The handlers call shown() when they run, so they
// work on the report of that moment and need no new binding after a rebuild.
void GUI_design::bind_commands() {
    search_Label_glass->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) {
        search_click(search_entry->GetValue().utf8_string());
    });
    search_entry->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) {
        search_click(search_entry->GetValue().utf8_string());
    });
    edit_menu_ = std::make_unique<PopUp_3Cmd>(search_entry, teisu::MENU_FONT);
    listbox_app->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { get_suggestindex(SearchType::app); });
    listbox_histry->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { get_suggestindex(SearchType::keyword); });
    navi_Labels[0]->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { list_packs(0); });
    navi_Labels[1]->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { list_packs(1); });
    // The dates come from the report on show when the button is pressed.
    btn_move_l->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { datebtn_click(add_days(shown().date, -1)); });
    // Left asks for the day before the report's first, right for the day after its last. With a
    // start on the 8th and 7 days, these are the 7th and the 15th.
    btn_move_r->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { datebtn_click(add_days(shown().date, shown().days)); });
    btn_moveskip->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { datebtn_click(today_()); });
    // scalebtn_click moves the selection itself, after testing process_flag, so the span changes
    // only together with a request. The search toggle has no such handler: its choice counts when
    // the next rebuild starts.
    wmys->take_over_click([this](const std::string& label) { scalebtn_click(span_of_label(label)); });
    icon(Icon::config)->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { config_window_open(); });
    for (std::size_t i = 0; i < apptime_top_labels.size(); ++i) {
        appname_menus[i] = std::make_unique<PopUp_AppnameSET>(
            apptime_top_labels[i], apptime_low_labels[i], teisu::MENU_FONT, session, root,
            [this](int kind, const std::array<std::string, 4>& words, const std::string& name) {
                config_window_open(kind, words, name);
            },
            services_.opener.folder);
        // An open NG tab must not save the list back without the program just hidden.
        appname_menus[i]->hidden = [this](const std::string& exe) {
            if (root_config && root_config->existflag) root_config->ng_hidden(exe);
        };
    }
    icon(Icon::table)->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { table_window_open(); });
    icon(Icon::manual)->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { homepage_open(); });
    icon(Icon::support)->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        // The mouse position is relative to the icon, while linkmenu_open expects screen
        // coordinates.
        const wxPoint at = icon(Icon::support)->ClientToScreen(e.GetPosition());
        linkmenu_open(at.x, at.y);
    });
    icon(Icon::twitter)->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { twitter_post(shown()); });
    icon(Icon::copy)->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { reportimage_to_clipboad(root); });
    icon(Icon::csv)->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { report_save(shown()); });
}

// Reads the link addresses and builds the support menu from them once; linkmenu_open shows that
// same menu each time.
void GUI_design::link_read() {
    const std::string manual = manual_default_address();
    link_manual = link_manual_read();
    link_support1 = link_support_read(teisu::DAT_SUP1_PATH,
                                      {teisu::DAT_SUP1_LABEL, manual + teisu::MANUAL_SUPPORT_ANCHOR});
    link_support2 = link_support_read(teisu::DAT_SUP2_PATH,
                                      {teisu::DAT_SUP2_LABEL, manual + teisu::MANUAL_SUPPORT_ANCHOR});

    linkmenu = std::make_unique<wxMenu>();
    for (const Link* link : {&link_support1, &link_support2}) {
        // With wxID_ANY each item gets an id of its own, so the handler bound to that id below
        // answers for this item alone.
        auto* item = new wxMenuItem(linkmenu.get(), wxID_ANY, u8(link->label));
        menu_item_style(item, teisu::LINKPOP_SET.font, teisu::LINKPOP_SET.foreground, teisu::LINKPOP_SET.background);
        // The menu owns the item from here on; the pointer stays good for the GetId call below.
        linkmenu->Append(item);
        // The handler keeps its own copy of the address and does not depend on the loop's pointer.
        const std::string address = link->address;
        linkmenu->Bind(wxEVT_MENU, [this, address](wxCommandEvent&) { linkmenu_command(address); }, item->GetId());
    }
}

void GUI_design::homepage_open() { services_.opener.address(link_manual); }

void GUI_design::linkmenu_open(int x, int y) {
    const HandOffHold hold;
    // Takes screen coordinates and opens the menu 10 pixels to the right of and below the click:
    // (500, 300) gives (510, 310), turned into the frame's own coordinates as PopupMenu expects.
    // The call returns when the menu closes, so `hold` covers the whole time it is open.
    root->PopupMenu(linkmenu.get(), root->ScreenToClient(wxPoint(x + 10, y + 10)));
}

void GUI_design::linkmenu_command(const std::string& link) { services_.opener.address(link); }

// `d` refers to the report on show, and the dialog handles events while it is open, so a rebuild
// may finish behind it. The hold therefore lasts for the whole method, including the writing.
void GUI_design::report_save(const DataSet& d) {
    // The file describes the report on show when the dialog opened, whatever finishes meanwhile.
    const HandOffHold hold;
    // The file filter is the label and the pattern joined by a bar, the form wxFileDialog reads.
    wxFileDialog dialog(root, u8(csv_teisu::SAVEDIALOG_TITLE), wxEmptyString, u8(csv_teisu::SAVEDIALOG_INITIALFILE),
                        u8(std::string(csv_teisu::SAVEDIALOG_FILETYPE_LABEL) + "|" +
                           csv_teisu::SAVEDIALOG_FILETYPE_PATTERN),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    const std::string path = csv_save_path(dialog, services_.save_question);
    // No path, no file: the command ends here without a message.
    if (path.empty()) return;
    if (!d.samples_read) {
        // A year on show holds its figures only; the file's table reads the samples now.
        DataSet full = d;
        // The samples are loaded into a copy, so the report on show keeps its figures-only form
        // and the copy is gone once the file is written.
        full.load_table();
        report_csv_write(path, full);  // a failure ends the command quietly
        return;
    }
    report_csv_write(path, d);  // a failure ends the command quietly
}

// Puts the session's current report into the chart and all the labels. It does not repaint the
// chart itself; install_report calls Refresh after it.
void GUI_design::canvas_cleate(ChartPanel& ax) {
    const DataSet& d = shown();
    // The same panel serves every report, so the last drawing has to go before the new one is
    // added.
    ax.clear();
    draw_graph(d, ax);
    report_output_all(d);
    timespanlabel->SetLabel(u8(d.graph_title));
    layout_control_bar();
}

void GUI_design::report_output_all(const DataSet& d) {
    top_labels[3]->SetLabel(u8(std::string(teisu::REPORT_TOPTEXT_GRA) + d.analy_title));
    const bool by_app = apk->selected == teisu::APP_S_TEXT;
    top_labels[0]->SetLabel(u8(std::string(by_app ? teisu::REPORT_TOPTEXT_TIA : teisu::REPORT_TOPTEXT_TIK) +
                               teisu::TITLE_SEPARATOR + d.graph_title_jp));
    ti_low_label->SetLabel(u8(d.searchkey));
    total_low_label->SetLabel(u8(hours_text(d.total)));
    relative_low_label->SetLabel(u8(hours_text(d.ave) + "/day"));

    // Runs over the rows, not the apps. With 3 apps, rows 0 to 2 are filled and the others
    // emptied, so nothing of the last report stays; apps beyond the last row are not listed.
    for (std::size_t i = 0; i < apptime_top_labels.size(); ++i) {
        Label_Exp* name = apptime_top_labels[i];
        if (i < d.apps.size()) {
            name->SetLabel(u8(d.apps[i]));
            apptime_low_labels[i]->SetLabel(u8(hours_text(d.entry_hours(i))));
        } else {
            name->SetLabel(wxEmptyString);
            apptime_low_labels[i]->SetLabel(wxEmptyString);
        }
        // Cleared for every row before the lookup, so an app without an entry in pathdata, or an
        // empty row, does not keep the program path of the report before.
        name->exp_path.clear();
        name->exp_exe.clear();
        if (i < d.apps.size()) {
            // Finds the path by the app's name; if a name occurs twice, the first entry counts.
            const auto it = std::find_if(d.pathdata.begin(), d.pathdata.end(),
                                         [&](const auto& entry) { return entry.first == d.apps[i]; });
            if (it != d.pathdata.end()) {
                name->exp_path = it->second;
                name->exp_exe = platform::exe_of(it->second);
            }
        }
    }

    // The third caption starts with the year of the report's base day, so a day in 2024 gives
    // "2024" and the label. If the date cannot be formatted, the label stands alone.
    const std::string captions[] = {teisu::TODAY_LABEL, teisu::YESTERDAY_LABEL,
                                    format_date(d.baseday, "%Y").value_or("") + teisu::THISYEAR_LABEL};
    for (int i = 0; i < 3; ++i) {
        histry_low1_labels[i]->SetLabel(u8(captions[i]));
        // A report with fewer than three totals shows zero hours in the columns it lacks, instead
        // of reading past the end.
        const double hours = static_cast<std::size_t>(i) < d.totals.size() ? d.totals[i].second : 0.0;
        histry_low2_labels[i]->SetLabel(u8(hours_text(hours)));
    }
}
