// The edit menu of a text entry, against the real system clipboard of the display.
#include "viewer/popupmenu.hpp"

#include "tests/support/wx_test_env.hpp"
#include "tests/viewer/event_wait.hpp"
#include "viewer/teisu.hpp"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>

#include <string>

namespace {

// Runs the edit commands by index (0 cut, 1 copy, 2 paste) on a real text control, then checks the
// entry and the clipboard. The command tests first set known contents, then pump events until a
// change shows or the wait ends, and only then compare. clipboard_text() gives an empty string
// when the clipboard cannot be opened or holds no text.
std::string clipboard_text() {
    std::string text;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data))
            text = data.GetText().utf8_string();
        wxTheClipboard->Close();
    }
    return text;
}

// Returns void because ASSERT_TRUE needs a void function.
void put_on_clipboard(const std::string& text) {
    ASSERT_TRUE(wxTheClipboard->Open());
    // The clipboard takes ownership of the data object, so it is not deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
    wxTheClipboard->Close();
}

class EditMenu : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TOOLKIT();
        frame_ = new wxFrame(nullptr, wxID_ANY, "edit", wxPoint(50, 50), wxSize(400, 200));
        entry_ = new wxTextCtrl(frame_, wxID_ANY, "", wxPoint(10, 10), wxSize(300, 30));
        frame_->Show();
        // The condition is never true, so events run for the full 100 ms while the frame comes up.
        test_support::run_events_until([] { return false; }, std::chrono::milliseconds(100));
    }
    void TearDown() override {
        // GoogleTest calls TearDown even if SetUp stopped early, when frame_ is still null.
        // Destroy() on a frame is deferred, so the loop below lets it finish.
        if (frame_) frame_->Destroy();
        if (test_support::toolkit_ready()) test_support::run_event_loop_until_idle();
    }

    wxFrame* frame_ = nullptr;
    // A child of frame_, destroyed along with it.
    wxTextCtrl* entry_ = nullptr;
};

TEST_F(EditMenu, EntriesAreCutCopyPasteInOrder) {
    PopUp_3Cmd menu(entry_, teisu::MENU_FONT);
    wxMenu* built = menu.build_menu();
    ASSERT_EQ(built->GetMenuItemCount(), 3u);
    const char* labels[] = {"切り取り", "コピー", "貼り付け"};
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(built->FindItemByPosition(i)->GetItemLabelText().utf8_string(), labels[i]);
    // The caller owns the menu that build_menu() returns.
    delete built;
}

TEST_F(EditMenu, PasteReplacesTheSelection) {
    PopUp_3Cmd menu(entry_, teisu::MENU_FONT);
    put_on_clipboard("貼付XYZ");
    entry_->ChangeValue("hello world!");
    entry_->SetSelection(6, 11);  // "world"
    menu.run(2);
    EXPECT_TRUE(test_support::run_events_until([&] { return entry_->GetValue() != "hello world!"; }));
    EXPECT_EQ(entry_->GetValue().utf8_string(), "hello 貼付XYZ!");
    // Positions count characters, not bytes: start 6 plus the five pasted characters gives 11.
    EXPECT_EQ(entry_->GetInsertionPoint(), 11);
}

TEST_F(EditMenu, PasteInsertsAtTheInsertionPoint) {
    PopUp_3Cmd menu(entry_, teisu::MENU_FONT);
    put_on_clipboard("-mid-");
    entry_->ChangeValue("headtail");
    entry_->SetInsertionPoint(4);
    menu.run(2);
    EXPECT_TRUE(test_support::run_events_until([&] { return entry_->GetValue() != "headtail"; }));
    EXPECT_EQ(entry_->GetValue(), "head-mid-tail");
}

TEST_F(EditMenu, CopyPutsTheSelectionOnTheClipboard) {
    PopUp_3Cmd menu(entry_, teisu::MENU_FONT);
    put_on_clipboard("before");
    entry_->ChangeValue(wxString::FromUTF8("alpha ベータ"));
    // "alpha " fills positions 0 to 5, so 6 to 9 covers the three characters of ベータ; the end is
    // exclusive.
    entry_->SetSelection(6, 9);
    menu.run(1);
    std::string seen;
    // The condition stores each reading in seen, so the check below uses the text that ended the
    // wait.
    EXPECT_TRUE(test_support::run_events_until([&] { return (seen = clipboard_text()) != "before"; }));
    EXPECT_EQ(seen, "ベータ");
    EXPECT_EQ(entry_->GetValue().utf8_string(), "alpha ベータ");  // copying leaves the text alone
}

TEST_F(EditMenu, CutMovesTheSelectionToTheClipboard) {
    PopUp_3Cmd menu(entry_, teisu::MENU_FONT);
    put_on_clipboard("before");
    entry_->ChangeValue("alpha beta");
    // The range starts at the space, so " beta" is cut and no trailing space stays behind.
    entry_->SetSelection(5, 10);
    menu.run(0);
    std::string seen;
    EXPECT_TRUE(test_support::run_events_until([&] { return (seen = clipboard_text()) != "before"; }));
    EXPECT_EQ(seen, " beta");
    EXPECT_EQ(entry_->GetValue(), "alpha");
}

}  // namespace
