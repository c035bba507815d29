// The viewer's fonts. The layout names Windows faces; elsewhere the nearest installed
// faces stand in: Noto Sans CJK JP for the Japanese UI faces, Liberation Sans for Arial
// (same metrics), Carlito for Calibri (same metrics).
#pragma once

#include "viewer/teisu.hpp"

#include <wx/font.h>

#include <string>

// The face to ask the toolkit for on this platform.
std::string font_face(const char* windows_face);

wxFont make_font(const teisu::FontSpec& spec);
