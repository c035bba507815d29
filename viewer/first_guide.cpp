/*
 * Runs the viewer's opening dialogue, choosing its boxes from a stored marker and from whether the
 * logger is running. first_guide reads the marker, shows the boxes one after another and writes
 * the marker last; its default callback, start_logger, asks logger_program for the path to launch.
 * Paths travel between them as UTF-8 bytes, and an empty one means the lookup failed.
 */
#include "viewer/first_guide.hpp"

#include "common/dat_func.hpp"
#include "platform/platform.hpp"
#include "viewer/guilib.hpp"
#include "viewer/model/binaryset.hpp"
#include "viewer/teisu.hpp"
#include "viewer/utf8.hpp"

#include <wx/msgdlg.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::string logger_program() {
    std::error_code ec;
    // A relative folder resolves against the current working directory; whether the program exists
    // is not checked here.
    const fs::path program =
        fs::absolute(fs::path(teisu::LOGGER_FOLDER_PATH) / teisu::LOGGER_APP_NAME, ec).lexically_normal();
    if (ec) return {};
    const std::u8string text = program.u8string();
    return std::string(text.begin(), text.end());
}

bool start_logger() {
    const std::string program = logger_program();
    if (program.empty()) return false;
    // Back through char8_t, so the bytes are read as UTF-8 rather than in the system's narrow
    // encoding.
    const std::u8string folder = fs::path(std::u8string(program.begin(), program.end())).parent_path().u8string();
    return platform::start_program(program, std::string(folder.begin(), folder.end()));
}

void first_guide(bool logger_runs, wxWindow* parent, const std::function<bool()>& start) {
    // Through the store, so that a marker it cannot use is kept before the write below.
    const auto is_mark = [](const Value& v) { return v == Value(teisu::FIRST_MARK); };
    const bool later_run = is_mark(dat_func::dat_read_bin(teisu::DAT_FIRST_PATH, Value(), is_mark));
    // A user who finds nothing recorded can start the recording right here, not only be
    // told where the program lies.
    const auto offer_start = [&](const char* text, const char* title) {
        const int answer = message_box(parent, u8(text), u8(title), wxICON_INFORMATION,
                                       u8(teisu::LOGGER_START_LABEL), u8(teisu::LOGGER_LATER_LABEL));
        // An empty `start` counts as a failed start; calling it would throw.
        if (answer == wxYES && !(start && start()))
            message_box(parent, u8(teisu::LOGGER_START_FAILED_TEXT), u8(teisu::WARNING_TITLE), wxOK | wxICON_WARNING);
    };
    if (later_run) {
        if (!logger_runs) offer_start(teisu::NOLOG_TEXT, teisu::NOLOG_TITLE);
    } else {
        message_box(parent, u8(teisu::WELCOME_TEXT), u8(teisu::WELCOME_TITLE), wxOK | wxICON_INFORMATION);
        if (!logger_runs) offer_start(teisu::WELCOME_NOLOG_TEXT, teisu::WELCOME_TITLE);
    }
    // Reached only once the boxes are closed, so a viewer ended during the welcome shows it again
    // next time.
    binaryset::write_binaryfile(teisu::DAT_FIRST_PATH, Value(teisu::FIRST_MARK));
}
