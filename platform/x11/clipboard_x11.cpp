// The clipboard on Linux: the viewer hands its image to the toolkit's clipboard, so the
// platform layer has nothing to offer here.

#include "platform/platform.hpp"

#include <cstdint>
#include <vector>

namespace platform {

bool set_clipboard_dib(const std::vector<std::uint8_t>&) {
    // No CF_DIB on X11; the viewer gives its image to the toolkit's clipboard.
    return false;
}

}  // namespace platform
