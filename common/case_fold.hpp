// Case folding for keyword searches and program names.
#pragma once

#include <string>
#include <string_view>

// Full Unicode case folding (ß and ss fold alike); invalid UTF-8 is repaired first.
std::string casefold(std::string_view text);
