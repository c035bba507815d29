/*
 * Gives the main window's widgets their tooltips and hover colours. WidgetDecorate reads the
 * widget pointers straight from GUI_design, so the constructor calls it after the build steps that
 * create them. Tooltips are kept in the window's own list, while their texts and positions come
 * from the table that `tip` searches at compile time.
 */
#include "viewer/widget_decorate.hpp"

#include "viewer/mouseover.hpp"
#include "viewer/teisu.hpp"
#include "viewer/widget_make.hpp"

namespace {

// A null `text` means the table's own text; an empty string counts as a text and is passed on as
// it is.
void add_tip(GUI_design& gui, wxWindow* widget, const teisu::TipSpec& spec, const char* text = nullptr,
             ClickLabel* label = nullptr) {
    gui.tooltips.push_back(std::make_unique<ToolTip>(widget, text ? text : spec.text, label, spec.x, spec.y,
                                                     spec.wait_enter));
}

void hover(wxWindow* widget, const char* enter, const char* leave) {
    new ColorChange(widget, wxColour(enter), wxColour(leave));  // owned by the widget
}

}  // namespace

void WidgetDecorate(GUI_design& g) {
    ClickLabel* apk_app = g.apk->label(teisu::APP_S_TEXT);
    ClickLabel* apk_key = g.apk->label(teisu::KEY_S_TEXT);
    add_tip(g, apk_app, tip("apkbtn_app"));
    add_tip(g, apk_key, tip("apkbtn_key"));
    add_tip(g, g.search_entry, tip("search_ent"));
    add_tip(g, g.search_Label_glass, tip("glasbtn"));
    add_tip(g, g.listbox_app->rows(), tip("applist"));
    add_tip(g, g.listbox_histry->rows(), tip("keylist"));
    add_tip(g, g.btn_move_l, tip("movbtn_l"));
    add_tip(g, g.btn_move_r, tip("movbtn_r"));
    add_tip(g, g.btn_moveskip, tip("skipbtn"));
    add_tip(g, g.wmys->label(teisu::WEEK_TYPE), tip("wmybtn_w"));
    add_tip(g, g.wmys->label(teisu::MONTH_TYPE), tip("wmybtn_m"));
    add_tip(g, g.wmys->label(teisu::YEAR_TYPE), tip("wmybtn_y"));

    hover(apk_app, teisu::LISTSELECTCOLOR, teisu::NAVIFLAMECOLOR);
    hover(apk_key, teisu::LISTSELECTCOLOR, teisu::NAVIFLAMECOLOR);
    hover(g.search_Label_glass, teisu::ICON_COLOR_ENTER, teisu::ICON_COLOR_LEAVE);
    for (wxWindow* w : {static_cast<wxWindow*>(g.btn_move_l), static_cast<wxWindow*>(g.btn_move_r),
                        static_cast<wxWindow*>(g.btn_moveskip), static_cast<wxWindow*>(g.wmys->label(teisu::WEEK_TYPE)),
                        static_cast<wxWindow*>(g.wmys->label(teisu::MONTH_TYPE)),
                        static_cast<wxWindow*>(g.wmys->label(teisu::YEAR_TYPE))})
        hover(w, teisu::CONTROLBTN_COLOR_ENTER, teisu::CONTROLBTN_COLOR_LEAVE);

    // The icons share one table entry for position and timing, but each takes its text from
    // ICONNAMESLIST at its own index, so that list must keep the order of can_icons.
    for (std::size_t i = 0; i < g.can_icons.size(); ++i) {
        add_tip(g, g.can_icons[i], tip("topicon"), teisu::ICONNAMESLIST[i]);
        hover(g.can_icons[i], teisu::ICON_COLOR_ENTER, teisu::ICON_COLOR_LEAVE);
    }
    // The empty text replaces the table's, and the row's name label goes along with the tooltip.
    for (std::size_t i = 0; i < g.apptime_frames.size(); ++i)
        add_tip(g, g.apptime_frames[i], tip("apframe"), "", g.apptime_top_labels[i]);
}
