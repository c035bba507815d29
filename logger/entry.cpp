// Entry point of Vexmora_Logging: the single-instance test, the start-up entry, then the
// application and its event loop.
#include "common/file_io.hpp"
#include "logger/app.hpp"
#include "logger/startup.hpp"
#include "logger/teisu.hpp"
#include "platform/platform.hpp"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/msgdlg.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <system_error>
#include <cstdlib>
#include <memory>

namespace {

class LoggerApp : public wxApp {
public:
    bool OnInit() override {
        // Aware of the system's DPI, so the tray gets its icon at the real small-icon size
        // instead of one the system stretches.
        platform::declare_dpi_aware();
        wxImage::AddHandler(new wxPNGHandler);
        main_ = std::make_unique<MainClass>(
            [this] { ExitMainLoop(); }, system_local_time, foreground_sample, platform::input_idle,
            [this](const std::string& folder) { return claim(folder); },
            [this] {
                show_folder_taken();
                ExitMainLoop();
            });
        if (main_->log->refused()) {
            show_folder_taken();
            main_.reset();
            return false;
        }
        // Only a logger that writes its folder comes back at the next log-on.
        make_startup(teisu::STARTUP_LINK_NAME);
        // Log-off and shut-down: the system may end the process right after these, so the
        // last write does not wait for the event loop to end.
        Bind(wxEVT_QUERY_END_SESSION, &LoggerApp::on_end_session, this);
        Bind(wxEVT_END_SESSION, &LoggerApp::on_end_session, this);
#ifndef _WIN32
        // Like a log-off: stop cleanly and leave the start-up entry in place.
        SetSignalHandler(SIGTERM, &LoggerApp::on_signal);
        SetSignalHandler(SIGINT, &LoggerApp::on_signal);
#endif
        return true;
    }

    int OnExit() override {
        main_.reset();
        return wxApp::OnExit();
    }

private:
    // One writer per log folder on the machine; a lock the system cannot give decides
    // nothing, as before there was one.
    bool claim(const std::string& folder) {
        folder_ = folder;
        folder_lock_ = std::make_unique<platform::FolderLock>(folder);
        return folder_lock_->state() != platform::FolderLock::State::held_elsewhere;
    }

    void show_folder_taken() {
        std::error_code ec;
        const auto shown = std::filesystem::absolute(file_io::fs_path(folder_.empty() ? "." : folder_), ec)
                               .lexically_normal()
                               .u8string();
        const std::string text = teisu::FOLDER_TAKEN_PREFIX + std::string(shown.begin(), shown.end()) +
                                 teisu::FOLDER_TAKEN_SUFFIX;
        wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(teisu::ERROR_TITLE), wxOK | wxICON_ERROR);
    }

    void on_end_session(wxCloseEvent& event) {
        if (main_) main_->last_write();
        event.Skip();  // the toolkit's own handling goes on
    }

#ifndef _WIN32
    static void on_signal(int) {
        if (wxTheApp) wxTheApp->ExitMainLoop();
    }
#endif
    std::unique_ptr<platform::FolderLock> folder_lock_;  // before main_: held while it writes
    std::string folder_;
    std::unique_ptr<MainClass> main_;
};

// Another logger of this session runs. The lock is taken before anything else and held for
// the process's life, so of two started together exactly one logs; the process list is
// walked only when the lock cannot be had at all.
bool already_running(const platform::SessionLock& lock) {
    const auto state = lock.state();
    const int count = state == platform::SessionLock::State::unavailable
                          ? platform::running_processcheck({teisu::APP_NAME})[0]
                          : 0;
    return platform::another_instance_running(state, count);
}

int show_already_running(int argc, char** argv) {
    wxInitializer init(argc, argv);
    if (!init.IsOk()) return 1;
    wxMessageBox(wxString::FromUTF8(teisu::APP_NAME) + wxString::FromUTF8(teisu::ALREADY_RUNNING_SUFFIX),
                 wxString::FromUTF8(teisu::ERROR_TITLE), wxOK | wxICON_ERROR);
    return 1;
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(LoggerApp);

int main(int argc, char** argv) {
#ifdef __WXGTK__
    // GTK's X11 backend picks its visuals through GLX when it may, which maps the whole
    // OpenGL stack (with a software renderer, LLVM: over 50 MB); a tray icon never draws
    // with it.
    ::setenv("GDK_GL", "disable", 1);
#endif
    const platform::SessionLock lock(teisu::APP_NAME);
    if (already_running(lock)) return show_already_running(argc, argv);
    return wxEntry(argc, argv);
}
