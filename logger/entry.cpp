// Entry point of Vexmora_Logging: the single-instance test, the start-up entry, then the
// application and its event loop.
#include "logger/app.hpp"
#include "logger/startup.hpp"
#include "logger/teisu.hpp"
#include "platform/platform.hpp"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/msgdlg.h>

#include <csignal>
#include <cstdlib>
#include <memory>

namespace {

class LoggerApp : public wxApp {
public:
    bool OnInit() override {
        wxImage::AddHandler(new wxPNGHandler);
        main_ = std::make_unique<MainClass>([this] { ExitMainLoop(); });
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
    void on_end_session(wxCloseEvent& event) {
        if (main_) main_->last_write();
        event.Skip();  // the toolkit's own handling goes on
    }

#ifndef _WIN32
    static void on_signal(int) {
        if (wxTheApp) wxTheApp->ExitMainLoop();
    }
#endif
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
    make_startup(teisu::STARTUP_LINK_NAME);
    return wxEntry(argc, argv);
}
