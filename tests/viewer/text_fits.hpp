// A check shared by the tip and notice tests: the text is shown whole.
#pragma once

#include <gtest/gtest.h>
#include <wx/stattext.h>
#include <wx/tokenzr.h>

namespace test_support {

// Whether every line of the label's text fits the label's own size in its font (GTK's
// own size request can lag behind a font change and cut the text off).
inline ::testing::AssertionResult text_fits(wxStaticText* label) {
    wxStringTokenizer lines(label->GetLabelText(), "\n", wxTOKEN_RET_EMPTY_ALL);
    int count = 0;
    while (lines.HasMoreTokens()) {
        const wxString line = lines.GetNextToken();
        ++count;
        const int width = label->GetTextExtent(line).x;
        if (width > label->GetSize().x)
            return ::testing::AssertionFailure() << "line \"" << line.utf8_string() << "\" is " << width
                                                 << " px wide in a " << label->GetSize().x << " px label";
    }
    const int needed = count * label->GetTextExtent(wxString::FromUTF8("あ")).y;
    if (label->GetSize().y < needed)
        return ::testing::AssertionFailure() << count << " lines need " << needed << " px, the label is "
                                             << label->GetSize().y;
    return ::testing::AssertionSuccess();
}

}  // namespace test_support
