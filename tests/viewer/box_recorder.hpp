// Answers every modal box at once, as scripted, and remembers what each one showed.
#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <deque>
#include <string>
#include <vector>

namespace test_support {

class BoxRecorder : public wxModalDialogHook {
public:
    struct Box {
        std::string title, message;
        long icon = 0;  // wxICON_… of a message box
        wxWindow* owner = nullptr;
        std::string yes_label, no_label;  // what the two buttons of a yes/no box say
    };

    BoxRecorder() { Register(); }
    ~BoxRecorder() override { Unregister(); }

    // Answers given in turn to the boxes that ask yes or no; No when none is left.
    // Other boxes are closed with OK.
    std::deque<int> answers;
    std::vector<Box> boxes;

    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (const Box& b : boxes) out.push_back(b.title);
        return out;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const Box& b : boxes) out.push_back(b.message);
        return out;
    }

protected:
    int Enter(wxDialog* dialog) override {
        Box box{dialog->GetTitle().utf8_string(), {}, 0, dialog->GetParent()};
        long style = 0;
        if (auto* message = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            box.message = message->GetMessage().utf8_string();
            style = message->GetMessageDialogStyle();
            box.icon = style & wxICON_MASK;
            if (style & wxYES_NO) {
                box.yes_label = message->GetYesLabel().utf8_string();
                box.no_label = message->GetNoLabel().utf8_string();
            }
        }
        boxes.push_back(box);
        if (!(style & wxYES_NO)) return wxID_OK;
        if (answers.empty()) return wxID_NO;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Exit(wxDialog*) override {}
};

}  // namespace test_support
