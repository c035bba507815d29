// Answers every modal box at once, as scripted, and remembers what each one said.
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
    BoxRecorder() { Register(); }
    ~BoxRecorder() override { Unregister(); }

    // Answers given in turn to the boxes that ask; OK for the rest and when none is left.
    std::deque<int> answers;
    std::vector<std::string> titles, messages;
    std::vector<long> styles;
    std::vector<wxWindow*> owners;

    void clear() {
        titles.clear();
        messages.clear();
        styles.clear();
        owners.clear();
    }

protected:
    int Enter(wxDialog* dialog) override {
        titles.push_back(dialog->GetTitle().utf8_string());
        owners.push_back(dialog->GetParent());
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        messages.push_back(box ? box->GetMessage().utf8_string() : std::string());
        const long style = box ? box->GetMessageDialogStyle() : 0;
        styles.push_back(style);
        if ((style & wxYES_NO) && !answers.empty()) {
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        return (style & wxYES_NO) ? wxID_NO : wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

}  // namespace test_support
