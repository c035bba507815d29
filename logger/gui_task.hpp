// The tray icon: the logger's whole user interface.
#pragma once

#include <wx/icon.h>
#include <wx/menu.h>
#include <wx/taskbar.h>

#include <functional>
#include <string>

class SysTray : public wxTaskBarIcon {
public:
    // `on_exit` ends the application once the icon is gone.
    explicit SysTray(std::function<void()> on_exit);

    wxMenu* CreatePopupMenu() override;
    void click_item(wxCommandEvent& event);
    void exitTray();

    bool flag = true;  // logging on

    // While logging: whether the last tick was skipped because the user was away. Only
    // a change touches the icon.
    void set_away(bool away);
    bool away() const { return away_; }

    // Whether the last tick's write failed: the user must see that nothing is recorded.
    // The next tick that writes turns it back.
    void set_failing(bool failing);
    bool failing() const { return failing_; }

    // What the tray shows now: the icon file it was asked for and the tooltip.
    const std::string& icon_file() const { return icon_file_; }
    const wxString& tooltip() const { return tooltip_; }
    // True when the icon file could not be loaded and a plain one stands in.
    bool icon_is_placeholder() const { return placeholder_; }

private:
    void show(const char* icon_file, const char* tooltip);
    // Shows the state the flags give: paused, failing, away or logging.
    void show_state();

    std::function<void()> on_exit_;
    std::string icon_file_;
    wxString tooltip_;
    bool placeholder_ = false;
    bool away_ = false;
    bool failing_ = false;
};

// The icon in a PNG file, or a plain generated one when the file is missing or broken.
wxIcon load_tray_icon(const std::string& path, bool* placeholder = nullptr);
