// What the main window reaches outside the program through: the report builds, the
// clipboard, the answer of the CSV save dialog, the share's browser and keystrokes, and
// the file manager and browser its menus open.
// The program gives the real ones; tests give stand-ins when they make the window.
#pragma once

#include "platform/platform.hpp"
#include "viewer/export.hpp"
#include "viewer/model/dataset.hpp"

#include <wx/filedlg.h>

#include <atomic>
#include <functional>
#include <string>

struct Services {
    // Computes a report of the viewer's folder `root` on the rebuild worker's thread;
    // `stop` is set when the window closes, and a build that reads it ends between two days.
    using ReportBuilder = std::function<DataSet(const Date& today, const DataRoot& root, const ReportRequest& request,
                                                const Settings& settings, const std::atomic<bool>* stop)>;
    ReportBuilder report_builder = [](const Date& today, const DataRoot& root, const ReportRequest& request,
                                      const Settings& settings, const std::atomic<bool>* stop) {
        return DataSet(today, root, request, settings, stop, true);
    };
    // How the capture reaches the clipboard.
    ClipboardPut clipboard_put = clipboard_put_image;
    // Shows the CSV save dialog and gives the chosen path, or the empty text on cancel.
    SaveQuestion save_question = [](wxFileDialog& dialog) {
        return dialog.ShowModal() == wxID_OK ? dialog.GetPath().utf8_string() : std::string();
    };
    // The share's browser, wait and paste.
    ShareActions share_actions;
    // A row's folder in the file manager, and the manual and support pages in the browser.
    // False when the program could not be started.
    struct Opener {
        std::function<bool(const std::string& folder)> folder = platform::open_folder;
        std::function<bool(const std::string& address)> address = platform::open_url;
    };
    Opener opener;
};
