// Line breaking for the tip and notice texts.
#pragma once

#include <wx/control.h>
#include <wx/string.h>
#include <wx/window.h>

// `text` with line breaks inserted so no line is wider than `width` px in the window's
// font: at the last space that fits, or else between characters (Japanese text and file
// paths have no spaces to break at). Existing line breaks stay; the spaces broken at go.
wxString wrap_text(const wxWindow* measure, const wxString& text, int width);

// The size of a static text's current text in its font, measured directly: GTK's own
// size request may still use the previous font right after SetFont.
wxSize text_extent(const wxControl* label);
