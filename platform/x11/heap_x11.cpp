#include "platform/platform.hpp"

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace platform {

bool prepare_heap_for_reports() {
#if defined(__GLIBC__)
    constexpr std::size_t MB = std::size_t{1} << 20;
    constexpr std::size_t STEP = 64 * MB;       // the heap grows by this much at a time
    constexpr std::size_t LARGE_PAGE = 2 * MB;  // the page the system may back it with
    // Blocks up to 32 MB (a year's sample lists, the read buffers) come from the heap
    // instead of a mapping each, and the heap keeps up to 128 MB of freed memory on top
    // instead of giving it back: shrinking would lose the advice below for its regrowth.
    // Under another allocator (a sanitizer's) the settings are refused or the heap does not
    // grow below: then nothing is advised.
    if (mallopt(M_TOP_PAD, static_cast<int>(STEP)) != 1) return false;
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(32 * MB));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(128 * MB));
    mallopt(M_ARENA_MAX, 1);

    // One block larger than the free top of the heap makes it grow now, by STEP more.
    const std::size_t probe_size = mallinfo2().keepcost + MB;
    char* const before = static_cast<char*>(sbrk(0));
    void* volatile probe = std::malloc(probe_size);
    char* const after = static_cast<char*>(sbrk(0));
    std::free(probe);
    if (probe == nullptr || before == reinterpret_cast<char*>(-1) || after < before ||
        static_cast<std::size_t>(after - before) < STEP)
        return false;
    // Only what the heap has just grown by is advised: nothing else lies there.
    const auto first = (reinterpret_cast<std::uintptr_t>(before) + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(after);
    if (end <= first) return false;
    return madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE) == 0;
#else
    return false;
#endif
}

}  // namespace platform
