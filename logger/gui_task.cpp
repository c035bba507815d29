#include "logger/gui_task.hpp"

#include "common/file_io.hpp"
#include "logger/startup.hpp"
#include "logger/teisu.hpp"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/settings.h>

namespace {

wxString u8(const char* text) { return wxString::FromUTF8(text); }

wxIcon placeholder_icon() {
    wxBitmap bitmap(32, 32);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(0x06, 0x75, 0x86)));
        dc.Clear();
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(8, 8, 16, 16);
    }
    wxIcon icon;
    icon.CopyFromBitmap(bitmap);
    return icon;
}

}  // namespace

wxIcon load_tray_icon(const std::string& path, bool* placeholder) {
    // A damaged file must not pop up the toolkit's error box: the logger runs unattended.
    wxLogNull quiet;
    wxImage image;
    const auto bytes = file_io::read_file(path);
    if (bytes) {
        wxMemoryInputStream stream(bytes->data(), bytes->size());
        image.LoadFile(stream, wxBITMAP_TYPE_ANY);
    }
    if (placeholder) *placeholder = !image.IsOk();
    if (!image.IsOk()) return placeholder_icon();
#ifdef __WXMSW__
    // Windows draws the tray's icon at its small-icon size (16 px at 100 %, 24 at 150 %):
    // made at that size here, rather than stretched by the system.
    const int side = wxSystemSettings::GetMetric(wxSYS_SMALLICON_X);
    if (side > 0 && (image.GetWidth() != side || image.GetHeight() != side))
        image.Rescale(side, side, wxIMAGE_QUALITY_HIGH);
#endif
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(image));
    return icon;
}

SysTray::SysTray(std::function<void()> on_exit) : on_exit_(std::move(on_exit)) {
    Bind(wxEVT_MENU, &SysTray::click_item, this, teisu::MENU_STOP, teisu::MENU_EXIT);
    show(teisu::ICONPATH_COL, teisu::TOOLTIP_RUN);
    flag = true;
}

wxMenu* SysTray::CreatePopupMenu() {
    auto* menu = new wxMenu;
    menu->Append(teisu::MENU_STOP, u8(teisu::MENU_STOP_LABEL));
    menu->Append(teisu::MENU_START, u8(teisu::MENU_START_LABEL));
    menu->Append(teisu::MENU_EXIT, u8(teisu::MENU_EXIT_LABEL));
    return menu;
}

void SysTray::click_item(wxCommandEvent& event) {
    switch (event.GetId()) {
        case teisu::MENU_STOP:
            flag = false;
            away_ = false;
            show_state();
            break;
        case teisu::MENU_START:
            flag = true;
            away_ = false;
            show_state();
            break;
        case teisu::MENU_EXIT:
            remove_startup(teisu::STARTUP_LINK_NAME);
            exitTray();
            break;
        default:
            event.Skip();
    }
}

void SysTray::set_away(bool away) {
    if (!flag || away == away_) return;
    away_ = away;
    show_state();
}

void SysTray::set_failing(bool failing) {
    if (failing == failing_) return;
    failing_ = failing;
    show_state();
}

void SysTray::show_state() {
    if (!flag) show(teisu::ICONPATH_MON, teisu::TOOLTIP_STOP);
    else if (failing_) show(teisu::ICONPATH_MON, teisu::TOOLTIP_FAILING);
    else show(teisu::ICONPATH_COL, away_ ? teisu::TOOLTIP_AWAY : teisu::TOOLTIP_RUN);
}

void SysTray::exitTray() {
    RemoveIcon();
    if (on_exit_) on_exit_();
}

void SysTray::show(const char* icon_file, const char* tooltip) {
    icon_file_ = icon_file;
    tooltip_ = u8(tooltip);
    SetIcon(load_tray_icon(icon_file, &placeholder_), tooltip_);
}
