// The viewer keeps its texts in UTF-8; the toolkit's strings are made from them here.
#pragma once

#include <wx/string.h>

#include <string_view>

inline wxString u8(std::string_view text) { return wxString::FromUTF8(text.data(), text.size()); }
