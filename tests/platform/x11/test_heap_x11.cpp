// The report heap on Linux: blocks allocated after the preparation, by any thread, lie in
// the heap where the system may back them with 2 MB pages.
#include "platform/platform.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

namespace {

// A sanitizer's allocator takes the place of the heap: there is nothing to prepare.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif

std::string large_pages_mode() {
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    std::getline(in, line);
    const auto open = line.find('['), close = line.find(']');
    return open == std::string::npos || close == std::string::npos ? "" : line.substr(open + 1, close - open - 1);
}

// The mapping of this process that holds `address`: its name and whether the system may
// back it with large pages, from /proc/self/smaps.
struct Mapping {
    bool found = false;
    std::string name;
    bool large_pages = false;
};

Mapping mapping_of(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream in("/proc/self/smaps");
    Mapping m;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        std::uintptr_t start = 0, end = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> start >> dash >> end && dash == '-' && line.find(':') > line.find(' ')) {
            if (m.found) break;
            inside = start <= at && at < end;
            if (inside) {
                m.found = true;
                std::string field;
                for (int i = 0; i < 4 && head >> field; ++i) {}  // perms, offset, device, inode
                std::getline(head >> std::ws, m.name);
            }
        } else if (inside && line.starts_with("THPeligible:")) {
            m.large_pages = line.find('1') != std::string::npos;
        }
    }
    return m;
}

}  // namespace

TEST(ReportHeap, LaterBlocksOfEveryThreadMayUseLargePages) {
    if (kOwnAllocator) GTEST_SKIP() << "a sanitizer's allocator replaces the heap";
    const std::string mode = large_pages_mode();
    if (mode != "madvise" && mode != "always") GTEST_SKIP() << "large pages are off on this system: " << mode;

    ASSERT_TRUE(platform::prepare_heap_for_reports());

    // A year's sample list is of this size; without the preparation it would get a mapping
    // of its own, outside the heap.
    constexpr std::size_t kBlock = std::size_t{8} << 20;
    const auto block = std::make_unique<char[]>(kBlock);
    // The heap's first large page may hold older blocks and keep small pages: the block's
    // end lies past it.
    const Mapping main_thread = mapping_of(block.get() + kBlock - 1);
    ASSERT_TRUE(main_thread.found);
    EXPECT_EQ(main_thread.name, "[heap]");
    EXPECT_TRUE(main_thread.large_pages);

    // The days are decoded on a second thread: its buffers come from the same heap.
    std::unique_ptr<char[]> other_block;
    std::thread([&] { other_block = std::make_unique<char[]>(kBlock / 4); }).join();
    const Mapping other_thread = mapping_of(other_block.get() + kBlock / 4 - 1);
    ASSERT_TRUE(other_thread.found);
    EXPECT_EQ(other_thread.name, "[heap]");
    EXPECT_TRUE(other_thread.large_pages);
}
