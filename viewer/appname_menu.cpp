#include "viewer/appname_menu.hpp"
#include "viewer/guilib.hpp"

#include "viewer/fonts.hpp"
#include "viewer/model/session.hpp"
#include "viewer/rebuild_worker.hpp"
#include "viewer/utf8.hpp"

#include <wx/msgdlg.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Menu ids of the three commands, in menu order; apart from the edit menu's.
constexpr int FIRST_ID = wxID_HIGHEST + 761;

}  // namespace

PopUp_AppnameSET::PopUp_AppnameSET(Label_Exp* label_t, wxWindow* label_b, const teisu::FontSpec& fontset,
                                   Session& session, wxWindow* root, ConfigMethod configmethod,
                                   OpenFolder open_folder, const std::array<const char*, 3>& commands)
    : show_menu([](wxWindow& window, wxMenu& menu) { return window.GetPopupMenuSelectionFromUser(menu); }),
      label_t_(label_t),
      label_b_(label_b),
      font_(fontset),
      session_(session),
      root_(root),
      configmethod_(std::move(configmethod)),
      open_folder_(std::move(open_folder)),
      commands_(commands) {
    // Bound with `this` as the handler, so the bindings go away with either side.
    for (wxWindow* label : {static_cast<wxWindow*>(label_t_), label_b_}) {
        if (!label) continue;
        label->Bind(wxEVT_LEFT_DOWN, &PopUp_AppnameSET::on_click, this);
        label->Bind(wxEVT_RIGHT_DOWN, &PopUp_AppnameSET::on_click, this);
    }
}

wxMenu* PopUp_AppnameSET::build_menu() const {
    auto* menu = new wxMenu;
    for (int i = 0; i < static_cast<int>(commands_.size()); ++i) {
        auto* item = new wxMenuItem(menu, FIRST_ID + i, u8(commands_[i]));
        menu_item_style(item, font_);
        menu->Append(item);
    }
    return menu;
}

void PopUp_AppnameSET::on_click(wxMouseEvent& event) {
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!window) window = label_t_;
    // A click that opens no menu goes on to whoever else listens (tooltips, focus).
    if (!popup_open(*window)) event.Skip();
}

bool PopUp_AppnameSET::popup_open(wxWindow& window) {
    const wxString name = label_t_->GetLabel();
    if (name.empty() || name == u8(teisu::OTHER_LABEL)) return false;
    // The command acts on the row as shown when the menu opened: a rebuild finishing
    // meanwhile waits until the command (and its message box) is done.
    const HandOffHold hold;
    std::unique_ptr<wxMenu> menu(build_menu());
    const int id = show_menu ? show_menu(window, *menu) : wxID_NONE;
    menu.reset();
    if (id != wxID_NONE) run(id - FIRST_ID);
    return true;
}

void PopUp_AppnameSET::run(int index) {
    switch (index) {
        case 0:
            popupmenu_openfolder();
            break;
        case 1:
            popupmenu_set();
            break;
        case 2:
            popupmenu_ng();
            break;
        default:
            break;
    }
}

void PopUp_AppnameSET::warn(const std::string& text) const {
    message_box(root_, u8(text), u8(teisu::WARNING_TITLE), wxOK | wxICON_WARNING);
}

void PopUp_AppnameSET::popupmenu_openfolder() {
    const std::string path = label_t_->exp_path;
    std::string folder;
    bool exists = false;
    try {
        if (!path.empty()) {
            const fs::path parent = fs::path(std::u8string(path.begin(), path.end())).parent_path();
            std::error_code error;
            exists = !parent.empty() && fs::is_directory(parent, error);
            const std::u8string text = parent.u8string();
            folder.assign(text.begin(), text.end());
        }
    } catch (...) {
        // A path the file system cannot even express.
        warn(teisu::OPENFOLDER_ERROR_TEXT);
        return;
    }
    if (!exists) {
        warn(teisu::NOFILE_TEXT);
        return;
    }
    if (!open_folder_(folder)) warn(teisu::OPENFOLDER_ERROR_TEXT);
}

void PopUp_AppnameSET::popupmenu_set() {
    const std::string name = label_t_->GetLabel().utf8_string();
    int kind = 0;
    std::array<std::string, 4> words;
    const RuleList& rules = session_.shown().appsetlst;
    const auto rule =
        std::find_if(rules.begin(), rules.end(), [&](const AppNameRule& r) { return r.kind.known() && r.name == name; });
    if (rule != rules.end()) {
        // The rule that made this name, to be edited as it is.
        kind = static_cast<int>(index_of(rule->kind));
        words[index_of(rule->kind)] = rule->word;
    } else {
        words[0] = label_t_->exp_exe;
        words[1] = label_t_->exp_path;
        if (label_t_->exp_exe.empty()) {
            // No executable: the name came from the window title, so suggest matching that.
            kind = static_cast<int>(index_of(RuleKind::title_starts));
            words[2] = name;
            words[3] = name;
        }
    }
    if (configmethod_) configmethod_(kind, words, name);
}

void PopUp_AppnameSET::popupmenu_ng() {
    const std::string exe = label_t_->exp_exe;
    const HideOutcome outcome = session_.hide(exe);
    switch (outcome) {
        case HideOutcome::done:
        case HideOutcome::cache_failed: break;
        case HideOutcome::already_hidden: return warn(teisu::NG_ALREADY_TEXT);
        // The list could not be kept.
        case HideOutcome::no_exe:
        case HideOutcome::write_failed: return warn(teisu::NG_IMPOSSIBLE_TEXT);
    }
    if (hidden) hidden(exe);
    // The entry is saved; only the cached year totals may still count the program.
    if (outcome == HideOutcome::cache_failed)
        return warn(std::string(teisu::NG_DONE_HEAD) + exe + teisu::NG_CACHE_KEPT_TAIL);
    message_box(root_, u8(std::string(teisu::NG_DONE_HEAD) + exe + teisu::NG_DONE_TAIL), wxEmptyString,
                wxOK | wxICON_INFORMATION);
}
