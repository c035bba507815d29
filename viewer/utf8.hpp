// The viewer keeps its texts in UTF-8; the toolkit's strings are made from them here.
#pragma once

#include <wx/string.h>

#include <string>

inline wxString u8(const std::string& text) { return wxString::FromUTF8(text); }
