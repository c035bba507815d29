// A program that says where it was started: it writes the absolute path of its working
// folder into "started.txt" in that folder and ends. Stands in for a program of ours that
// another one starts from its folder.
#include "platform/platform.hpp"

#include <filesystem>
#include <string>

int main() {
    std::error_code ec;
    const auto here = std::filesystem::current_path(ec).u8string();
    if (ec) return 1;
    return platform::replace_file("started.txt", std::string(here.begin(), here.end())) ? 0 : 2;
}
