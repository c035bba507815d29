// Prints the logger's start-up entry as the shell reads it back from Windows' Startup
// folder: the link's path, its target and its working folder, one per line (UTF-8).
// Exits 1 when there is no such entry, so a script can wait for it to come and go.
#include "logger/teisu.hpp"
#include "platform/platform.hpp"

#include <cstdio>
#include <string>

int main() {
    const std::string folder = platform::startup_folder();
    if (folder.empty()) {
        std::fputs("no Startup folder\n", stderr);
        return 2;
    }
    const std::string link = folder + "\\" + teisu::STARTUP_LINK_NAME;
    platform::StartupEntry entry;
    if (!platform::read_startup_entry(link, entry)) return 1;
    std::printf("%s\n%s\n%s\n", link.c_str(), entry.target.c_str(), entry.working_directory.c_str());
    return 0;
}
