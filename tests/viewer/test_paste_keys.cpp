// The share's real paste keystroke on a display: ctrl+v reaches the focused window and
// pastes what the clipboard holds.
#include "viewer/export.hpp"

#include "tests/support/wx_test_env.hpp"
#include "tests/viewer/event_wait.hpp"

#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <X11/Xlib.h>

#include <gtest/gtest.h>

#include <chrono>

namespace {

// wxUIActionSimulator injects keys through XTest; without it nothing would be typed and
// the test would report the server, not the product.
bool server_has_xtest() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    int opcode = 0, event = 0, error = 0;
    const bool found = XQueryExtension(display, "XTEST", &opcode, &event, &error) != 0;
    XCloseDisplay(display);
    return found;
}

}  // namespace

class PasteKeys : public ::testing::Test {
protected:
    void SetUp() override { REQUIRE_TOOLKIT(); }
    void TearDown() override {
        if (!test_support::toolkit_ready()) return;
        if (frame_) frame_->Destroy();
        test_support::run_event_loop_until_idle();
    }
    wxFrame* frame_ = nullptr;
};

TEST_F(PasteKeys, CtrlVPastesTheClipboardIntoTheFocusedTextField) {
    if (!server_has_xtest()) GTEST_SKIP() << "the X server has no XTEST extension to inject keys";

    frame_ = new wxFrame(nullptr, wxID_ANY, "paste keys", wxPoint(100, 100), wxSize(400, 120));
    auto* field = new wxTextCtrl(frame_, wxID_ANY);
    frame_->Show();
    test_support::settle(*frame_);
    frame_->Raise();
    field->SetFocus();
    // Synthetic keys go to whichever window holds the X input focus, so the frame must be
    // the active one, not merely shown.
    const bool focused = test_support::run_events_until(
        [&] { return frame_->IsActive() && wxWindow::FindFocus() == field; }, std::chrono::seconds(3));
    if (!focused) GTEST_SKIP() << "the window manager did not give the text field the keyboard focus";

    const wxString text = wxString::FromUTF8("貼り付けテスト-123");
    {
        wxClipboardLocker lock;
        ASSERT_FALSE(!lock) << "clipboard could not be opened";
        ASSERT_TRUE(wxTheClipboard->SetData(new wxTextDataObject(text)));
    }
    ASSERT_TRUE(field->IsEmpty());

    send_paste_keys();

    test_support::run_events_until([&] { return field->GetValue() == text; }, std::chrono::seconds(5));
    EXPECT_EQ(field->GetValue().utf8_string(), text.utf8_string());
}
