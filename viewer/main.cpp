// Entry point of Vexmora_Reader: single-instance test, the main window with its loading
// text, the first report, the main window's controller, the first-run guide.
#include "common/dat_func.hpp"
#include "viewer/fonts.hpp"
#include "viewer/guilib.hpp"
#include "viewer/model/binaryset.hpp"
#include "viewer/model/dataset.hpp"
#include "viewer/model/session.hpp"
#include "viewer/teisu.hpp"
#include "viewer/ui_scale.hpp"
#include "viewer/utf8.hpp"
#include "viewer/widget_make.hpp"
#include "platform/platform.hpp"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

void first_guide(bool logger_runs, wxWindow* parent) {
    // Through the store, so that a marker it cannot use is kept before the write below.
    const auto is_mark = [](const Value& v) { return v == Value(teisu::FIRST_MARK); };
    const bool later_run = is_mark(dat_func::dat_read_bin(teisu::DAT_FIRST_PATH, Value(), is_mark));
    const auto info = [&](const char* text, const char* title) {
        message_box(parent, u8(text), u8(title), wxOK | wxICON_INFORMATION);
    };
    if (later_run) {
        if (!logger_runs) info(teisu::NOLOG_TEXT, teisu::NOLOG_TITLE);
    } else {
        info(teisu::WELCOME_TEXT, teisu::WELCOME_TITLE);
        if (!logger_runs) info(teisu::WELCOME_NOLOG_TEXT, teisu::WELCOME_TITLE);
    }
    binaryset::write_binaryfile(teisu::DAT_FIRST_PATH, Value(teisu::FIRST_MARK));
}

class ReaderApp : public wxApp {
public:
    bool OnInit() override {
        platform::prepare_heap_for_reports();  // before the report worker's threads exist
        platform::declare_dpi_aware();          // before any window, so the system DPI is the real one
        wxInitAllImageHandlers();
        const auto counts = platform::running_processcheck({teisu::APP_NAME, teisu::LOGGER_APP_NAME});
        if (platform::another_instance_running(counts[0])) {
            // No window yet: the box stands in the middle of the screen.
            message_box(nullptr, u8(std::string(teisu::APP_NAME) + teisu::ALREADY_RUNNING_SUFFIX),
                        u8(teisu::ERROR_TITLE), wxOK | wxICON_ERROR);
            return false;
        }

        root_ = new wxFrame(nullptr, wxID_ANY,
                            u8(std::string(teisu::APPLYTITLE) + "  " + teisu::APPVERSION), wxDefaultPosition,
                            wxDefaultSize, wxDEFAULT_FRAME_STYLE & ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX));
        const wxSize window(teisu::WINDOW_WIDTH, teisu::WINDOW_HEIGHT);
        fixed_window(root_, window);
        // One factor for every window, from the screen this window opens on.
        ui_scale::set_factor(ui_scale::for_main_window(*root_, window));
        wxSize client = ui_scale::px(window);
        fixed_window(root_, client);
        root_->SetBackgroundColour(wxColour(teisu::MAINBACKCOLOR));
        root_->SetCursor(wxCursor(wxCURSOR_ARROW));

        // The loading text, drawn before the first report is built.
        auto* loading = new wxStaticText(root_, wxID_ANY, u8(teisu::LOAD_MESSAGE));
        loading->SetFont(make_font(teisu::LOAD_MESSAGE_FONT));
        loading->SetForegroundColour(wxColour(teisu::CONTROLFLAMECOLOR));
        loading->SetBackgroundColour(wxColour(teisu::MAINBACKCOLOR));
        wxSize text = loading->GetBestSize();
        const auto centre_loading = [&] {
            loading->SetSize(wxRect(wxPoint((client.GetWidth() - text.GetWidth()) / 2,
                                            (client.GetHeight() - text.GetHeight()) / 2),
                                    text));
        };
        centre_loading();
        root_->Show();
        {
            wxEventLoopGuarantor loop;
            // A frame stretches a sole child over its client area when it is sized (on Windows
            // while it is shown), so the text is placed again once the window is up.
            centre_loading();
            root_->Update();
            wxTheApp->SafeYield(nullptr, true);
            // An X window manager tells the frame's border only once the window is up (Windows
            // knows it at once); a frame without one is not waited for long.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
            while (root_->GetSize() == root_->GetClientSize() && std::chrono::steady_clock::now() < until) {
                wxMilliSleep(5);
                wxTheApp->SafeYield(nullptr, true);
            }
        }
        // Where the factor was taken without the border, it is taken again, before any
        // control exists.
        if (const double settled = ui_scale::for_main_window(*root_, window); settled != ui_scale::factor()) {
            ui_scale::set_factor(settled);
            client = ui_scale::px(window);
            fixed_window(root_, client);
            loading->SetFont(make_font(teisu::LOAD_MESSAGE_FONT));
            text = loading->GetBestSize();
            centre_loading();
            root_->Update();
        }

        const Date today = local_today();
        session_ = std::make_unique<Session>(
            DataSet(today, today, teisu::FIRST_TYPE, teisu::ALL_LABEL, teisu::APP_S_TEXT, nullptr, true));
        gui_ = std::make_unique<GUI_design>(*session_, root_, local_today, Services{});
        // The panels cover the whole window; on Windows a lowered sibling can still be painted
        // over them, so the text is also hidden.
        loading->Lower();
        loading->Hide();
        root_->Refresh();
        first_guide(counts[1] > 0, root_);
        return true;
    }

    int OnExit() override {
        gui_.reset();
        session_.reset();
        return wxApp::OnExit();
    }

private:
    wxFrame* root_ = nullptr;
    std::unique_ptr<Session> session_;
    std::unique_ptr<GUI_design> gui_;
};

}  // namespace

wxIMPLEMENT_APP(ReaderApp);
