// A command line split into its arguments by Windows' own splitter, the one programs use.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace test_support {

inline std::vector<std::wstring> split_by_windows(const std::wstring& command_line) {
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(command_line.c_str(), &count);
    std::vector<std::wstring> out;
    if (!argv) return out;
    for (int i = 0; i < count; ++i) out.emplace_back(argv[i]);
    LocalFree(argv);
    return out;
}

}  // namespace test_support
