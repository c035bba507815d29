// The floor of a Year report: reads the day files named on the command line into one
// reused buffer and runs msgpack's do-nothing visitor over each, nothing else. A report
// cannot be built faster than this.
#include <msgpack.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char** argv) {
    std::vector<char> buffer;
    std::size_t visited = 0;
    for (int i = 1; i < argc; ++i) {
        const int fd = ::open(argv[i], O_RDONLY);
        if (fd < 0) continue;
        struct stat st {};
        ::fstat(fd, &st);
        if (buffer.size() < static_cast<std::size_t>(st.st_size)) buffer.resize(static_cast<std::size_t>(st.st_size));
        std::size_t used = 0;
        ssize_t n;
        while (used < buffer.size() && (n = ::read(fd, buffer.data() + used, buffer.size() - used)) > 0)
            used += static_cast<std::size_t>(n);
        ::close(fd);
        msgpack::null_visitor visitor;
        std::size_t off = 0;
        if (msgpack::parse(buffer.data(), used, off, visitor)) ++visited;
    }
    std::printf("%zu\n", visited);
    return visited > 0 ? 0 : 1;
}
