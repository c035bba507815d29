#include "viewer/model/dib.hpp"

#include <cstdint>
#include <limits>

namespace dib {

namespace {

// Byte by byte, so the result is the same on any host.
void put16(std::uint8_t* at, std::uint16_t v) {
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

constexpr std::uint64_t MAX_IMAGE = std::numeric_limits<std::uint32_t>::max() - HEADER_SIZE;

}  // namespace

std::size_t row_stride(int width) {
    if (width <= 0) return 0;
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * 3 + 3) / 4 * 4;
    return stride > MAX_IMAGE ? 0 : static_cast<std::size_t>(stride);
}

std::vector<std::uint8_t> packed_dib(int width, int height, std::span<const std::uint8_t> pixels, int channels) {
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4)) return {};
    const std::size_t stride = row_stride(width);
    if (stride == 0) return {};
    const std::uint64_t image = static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(height);
    if (image > MAX_IMAGE) return {};
    const std::uint64_t in_row = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(channels);
    if (pixels.size() != in_row * static_cast<std::uint64_t>(height)) return {};

    // Zero-filled, so the fill bytes at the end of each row need no writing.
    std::vector<std::uint8_t> out(HEADER_SIZE + static_cast<std::size_t>(image), 0);
    std::uint8_t* h = out.data();
    put32(h + 0, HEADER_SIZE);
    put32(h + 4, static_cast<std::uint32_t>(width));
    put32(h + 8, static_cast<std::uint32_t>(height));  // positive: bottom-up rows
    put16(h + 12, 1);
    put16(h + 14, BIT_COUNT);
    put32(h + 16, BI_RGB);
    put32(h + 20, static_cast<std::uint32_t>(image));
    put32(h + 24, static_cast<std::uint32_t>(PIXELS_PER_METRE));
    put32(h + 28, static_cast<std::uint32_t>(PIXELS_PER_METRE));
    put32(h + 32, 0);  // no colour table
    put32(h + 36, 0);

    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = pixels.data() + static_cast<std::size_t>(height - 1 - y) * in_row;
        std::uint8_t* dst = out.data() + HEADER_SIZE + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x, src += channels, dst += 3) {
            dst[0] = src[2];
            dst[1] = src[1];
            dst[2] = src[0];
        }
    }
    return out;
}

}  // namespace dib
