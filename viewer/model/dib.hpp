// The packed device-independent bitmap that the clipboard takes as CF_DIB: a
// BITMAPINFOHEADER followed by the pixel rows, built from plain pixel bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace dib {

inline constexpr std::uint32_t HEADER_SIZE = 40;  // BITMAPINFOHEADER
inline constexpr std::uint16_t BIT_COUNT = 24;
inline constexpr std::uint32_t BI_RGB = 0;
// 96 dots per inch, what a screen capture saved as a BMP file carries.
inline constexpr std::int32_t PIXELS_PER_METRE = 3780;

// Bytes of one 24-bit row, filled up to a multiple of 4; 0 for a width that cannot be held.
std::size_t row_stride(int width);

// `pixels` holds `height` rows of `width` pixels, top row first, each pixel red, green,
// blue (channels 3) or red, green, blue, alpha (channels 4; alpha is dropped). Returns
// the header (positive height: rows bottom-up, 1 plane, 24 bits, no compression, image
// size stride × height, PIXELS_PER_METRE both ways, no colour table) and the rows bottom
// row first in blue, green, red order with zero fill bytes. Every field little-endian.
// Empty when the sizes do not fit the pixels or the header's fields.
std::vector<std::uint8_t> packed_dib(int width, int height, std::span<const std::uint8_t> pixels,
                                     int channels = 3);

}  // namespace dib
