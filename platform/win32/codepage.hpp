// Exact conversion from UTF-16 to a Windows code page.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Converts `text` to the code page `codepage` (CP_ACP allowed) and stores the bytes in
// `bytes`. False, with `bytes` cleared, when any character would need a best-fit or
// default substitute, when `text` holds an unpaired surrogate, or when the conversion
// fails. Never throws.
bool win32_encode_exact(unsigned codepage, std::wstring_view text, std::string& bytes);

}  // namespace platform
