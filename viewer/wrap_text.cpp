/*
 * Breaks text greedily, character by character, measuring each candidate line in the target
 * window's font, and sizes a label's text through a screen DC.
 */
#include "viewer/wrap_text.hpp"

#include <wx/dcscreen.h>
#include <wx/tokenzr.h>

namespace {

wxString wrap_line(const wxWindow* measure, const wxString& line, int width) {
    wxString out, current;
    for (const wxUniChar ch : line) {
        const wxString tried = current + ch;
        // An empty line takes any character, even one wider than the width, so the loop always
        // advances.
        if (current.empty() || measure->GetTextExtent(tried).x <= width) {
            current = tried;
            continue;
        }
        const int space = current.Find(' ', true);
        // An overflowing space becomes the break itself.
        if (ch == ' ') {
            out += current + '\n';
            // At five equal-width characters, "ab cdef" overflows at 'e': "ab" goes out and "cde"
            // carries on.
            current.clear();
        } else if (space > 0) {
            out += current.Left(space) + '\n';
            current = current.Mid(space + 1) + ch;
            // The carried word plus the new character can still be too wide when that character
            // outweighs what was cut off.
            if (measure->GetTextExtent(current).x > width) {
                out += current.Left(current.length() - 1) + '\n';
                current = ch;
            }
        } else {
            out += current + '\n';
            current = ch;
        }
    }
    return out + current;
}

}  // namespace

wxString wrap_text(const wxWindow* measure, const wxString& text, int width) {
    wxString out;
    // Empty tokens are kept so that blank lines survive.
    wxStringTokenizer lines(text, "\n", wxTOKEN_RET_EMPTY_ALL);
    bool first = true;
    while (lines.HasMoreTokens()) {
        if (!first) out += '\n';
        first = false;
        out += wrap_line(measure, lines.GetNextToken(), width);
    }
    return out;
}

wxSize text_extent(const wxControl* label) {
    wxScreenDC dc;
    dc.SetFont(label->GetFont());
    // GetLabelText drops mnemonic ampersands, which are not drawn.
    const wxSize size = dc.GetMultiLineTextExtent(label->GetLabelText());
    // One spare pixel: a label wraps again when its given width rounds below the text's.
    return wxSize(size.x + 1, size.y);
}
