// Line breaking for the tip and notice texts.
#pragma once

#include <wx/string.h>
#include <wx/window.h>

// `text` with line breaks inserted so no line is wider than `width` px in the window's
// font: at the last space that fits, or else between characters (Japanese text and file
// paths have no spaces to break at). Existing line breaks stay; the spaces broken at go.
wxString wrap_text(const wxWindow* measure, const wxString& text, int width);
