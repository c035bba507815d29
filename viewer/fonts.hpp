// The viewer's fonts. The layout names Windows faces; elsewhere the nearest installed
// faces stand in: Noto Sans CJK JP for the Japanese UI faces, Liberation Sans for Arial
// (same metrics), Carlito for Calibri (same metrics).
#pragma once

#include "viewer/teisu.hpp"

#include <wx/font.h>

#include <string>

class wxMenuItem;

// The face to ask the toolkit for on this platform.
std::string font_face(const char* windows_face);

// The pixels per inch at which the toolkit lays out a font of a given point size.
double font_dpi();

wxFont make_font(const teisu::FontSpec& spec);

// Gives a menu entry its font, and its colours when they are given. Only owner-drawn menus
// (Windows) take these per entry; elsewhere the entry keeps the system's look.
void menu_item_style(wxMenuItem* item, const teisu::FontSpec& font, const char* foreground = nullptr,
                     const char* background = nullptr);
