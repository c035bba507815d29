// Every text of the logger that a person can read: its tray, its one message box and the
// names of the files it writes.
#include "program_texts.hpp"

#include "logger/teisu.hpp"

std::vector<std::string> logger_texts() {
    using namespace teisu;
    return {APP_NAME,       TOOLTIP_RUN,   TOOLTIP_STOP,     TOOLTIP_AWAY,     TOOLTIP_FAILING, STARTUP_LINK_NAME,
            ERROR_TITLE,    ALREADY_RUNNING_SUFFIX, FOLDER_TAKEN_SUFFIX, MENU_STOP_LABEL, MENU_START_LABEL,
            MENU_EXIT_LABEL};
}

std::vector<std::string> logger_names_manual_uses() {
    using namespace teisu;
    return {TOOLTIP_RUN,     TOOLTIP_STOP,     TOOLTIP_AWAY,    TOOLTIP_FAILING,
            MENU_STOP_LABEL, MENU_START_LABEL, MENU_EXIT_LABEL};
}
