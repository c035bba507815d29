// Entry point of Vexmora_Reader: single-instance test, the main window with its loading
// text, the first report, the main window's controller, the first-run guide and the notice
// of a logger that does not run.
#include "common/dat_func.hpp"
#include "viewer/first_guide.hpp"
#include "viewer/fonts.hpp"
#include "viewer/guilib.hpp"
#include "viewer/kind_labels.hpp"
#include "viewer/model/binaryset.hpp"
#include "viewer/model/dataset.hpp"
#include "viewer/model/session.hpp"
#include "viewer/rebuild_worker.hpp"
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

        // The first report is built on a worker like every other, behind the loading text: a
        // folder that is slow to answer leaves the window responsive, and closing it stops
        // the build.
        root_->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
            first_build_.close();
            event.Skip();
        });
        const Date today = local_today();
        const bool logger_runs = counts[1] > 0;
        // The viewer's files are found from the folder it was started in, taken once, here.
        const DataRoot data_root = DataRoot::working_folder();
        // Every setting is read once, here (logdir.dat settled too); the session keeps them.
        auto settings = std::make_shared<const Settings>(load_settings(data_root));
        first_build_.start(
            [today, data_root, settings, stop = first_build_.stop_flag()] {
                const ReportRequest first{today, span_of_label(teisu::FIRST_TYPE), SearchType::app, teisu::ALL_LABEL};
                return DataSet(today, data_root, first, *settings, stop, true);
            },
            [this, loading, logger_runs, data_root, settings](std::shared_ptr<DataSet> first,
                                                              const std::string& error) {
                if (!first) {
                    message_box(root_, u8(std::string(teisu::FIRST_REPORT_ERROR_TEXT) + "\n" + error),
                                u8(teisu::ERROR_TITLE), wxOK | wxICON_ERROR);
                    root_->Close(true);
                    return;
                }
                session_ = std::make_unique<Session>(data_root, *settings, std::move(*first));
                gui_ = std::make_unique<GUI_design>(*session_, root_, local_today, Services{});
                // The panels cover the whole window; on Windows a lowered sibling can still be
                // painted over them, so the text is also hidden.
                loading->Lower();
                loading->Hide();
                root_->Refresh();
                first_guide(logger_runs, root_);
            });
        return true;
    }

    int OnExit() override {
        first_build_.close();
        gui_.reset();
        session_.reset();
        return wxApp::OnExit();
    }

private:
    wxFrame* root_ = nullptr;
    // Before the session and the controller: a first build still running is stopped and
    // waited for after they are gone.
    RebuildWorker first_build_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<GUI_design> gui_;
};

}  // namespace

wxIMPLEMENT_APP(ReaderApp);
