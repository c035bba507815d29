// Line breaking of tip and notice texts, measured in a real font.
#include "viewer/wrap_text.hpp"

#include "tests/support/wx_test_env.hpp"

#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/tokenzr.h>

#include <string>

namespace {

// Each wrapped text is tested twice: split at its newlines, to see that every line fits the width,
// and put together again, to see that wrapping lost or changed no character.
TEST(WrapText, LinesFitAndOnlyBreaksAreAdded) {
    REQUIRE_TOOLKIT();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "wrap");
    auto* label = new wxStaticText(frame, wxID_ANY, "");
    // In pixels, the unit GetTextExtent answers in, so the two compare directly.
    const int width = 200;

    struct Case {
        const char* text;
        const char* what;
        bool breaks_at_spaces;
    };
    const Case cases[] = {
        {"short", "fits as it is", false},
        {"一行目\n二行目", "kept line breaks", false},
        {"とても長いお知らせの文章です。ボックスの幅を超えるので折り返して表示されます。", "Japanese without spaces", false},
        {"C:\\Users\\someone\\AppData\\Local\\Programs\\SomeEditor\\editor.exe", "a path", false},
        {"the quick brown fox jumps over the lazy dog again and again", "words", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString text = wxString::FromUTF8(c.text);
        const wxString wrapped = wrap_text(label, text, width);
        // Empty lines are returned too, so the count is always the number of newlines plus one.
        wxStringTokenizer lines(wrapped, "\n", wxTOKEN_RET_EMPTY_ALL);
        int count = 0;
        while (lines.HasMoreTokens()) {
            const wxString line = lines.GetNextToken();
            ++count;
            EXPECT_LE(label->GetTextExtent(line).x, width) << line.utf8_string();
            if (c.breaks_at_spaces) {
                EXPECT_FALSE(line.StartsWith(" ") || line.EndsWith(" ")) << line.utf8_string();
            }
        }
        wxString joined = wrapped;
        // A break between words takes the place of the space there, so turning each newline back
        // into a space must give the text again.
        if (c.breaks_at_spaces) {
            joined.Replace("\n", " ");
            EXPECT_EQ(joined, text);
        } else {
            const int kept = text.Freq('\n');
            // Breaks between characters add newlines and nothing else.
            wxString bare = wrapped, bare_text = text;
            bare.Replace("\n", "");
            bare_text.Replace("\n", "");
            EXPECT_EQ(bare, bare_text);
            // A text that fits keeps just its own lines: the two-line case has one newline and
            // must count 2. A wider one must gain at least one.
            if (label->GetTextExtent(text).x <= width) EXPECT_EQ(count, kept + 1);
            else EXPECT_GT(count, kept + 1);
        }
    }
    frame->Destroy();
}

}  // namespace
