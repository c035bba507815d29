// A fresh process that names the process of the window in front, after giving its machine
// another name when one is given (run in a UTS namespace of its own, where it may):
//   window_owner_probe [HOST]
// Prints the host name it then has and the id of the window's process, one a line; exits
// 2 when the name could not be set. (The process's program file is looked up by the test:
// from a user namespace /proc does not show another namespace's set-group-id programs.)
#include "platform/platform.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && ::sethostname(argv[1], std::strlen(argv[1])) != 0) return 2;
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    const auto pid = platform::window_process_id(platform::foreground_window());
    std::printf("%s\n%u\n", host, static_cast<unsigned>(pid));
    return 0;
}
