// Windows command lines: a process gets one string, which the program splits again.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// `argument` written so that CommandLineToArgvW and the C runtime read it back as exactly
// one argument, unchanged: as it is when it needs no quotes, else in double quotes with
// the backslashes before a quote (and before the closing quote) doubled.
std::wstring win32_quote_argument(std::wstring_view argument);

}  // namespace platform
