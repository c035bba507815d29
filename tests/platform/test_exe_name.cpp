// The executable's name cut from a path, as the logger records it and the viewer shows it.
#include "platform/exe_name.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ExeCase {
    const char* path;
    const char* exe;
};

const ExeCase exe_cases[] = {
    {"C:\\Program Files\\Editor\\editor.exe", "editor.exe"},
    {"/usr/bin/gedit", "gedit"},
    {"C:/Tools/mixed\\last.exe", "last.exe"},
    {"C:\\Tools\\mixed/last.exe", "last.exe"},
    {"\\\\server\\share\\shared.exe", "shared.exe"},
    {"plain.exe", "plain.exe"},
    {"", ""},
    {"C:\\Folder\\", ""},
    {"/", ""},
    {"C:\\\xe3\x83\x84\xe3\x83\xbc\xe3\x83\xab\\\xe3\x83\xa1\xe3\x83\xa2.exe", "\xe3\x83\xa1\xe3\x83\xa2.exe"},
};

}  // namespace

TEST(ExeName, LastComponentAfterEitherSeparator) {
    for (const auto& c : exe_cases) EXPECT_EQ(platform::exe_of(c.path), c.exe) << c.path;
}
