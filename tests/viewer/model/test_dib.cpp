#include "viewer/model/dib.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Little-endian fields read byte by byte, independent of the host.
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

struct Field {
    std::size_t offset;
    int bytes;
    std::uint32_t value;
};

void expect_header(const std::vector<std::uint8_t>& b, std::uint32_t width, std::uint32_t height,
                   std::uint32_t image_size) {
    ASSERT_GE(b.size(), 40u);
    const Field fields[] = {
        {0, 4, 40},           // biSize
        {4, 4, width},        // biWidth
        {8, 4, height},       // biHeight, positive: bottom-up
        {12, 2, 1},           // biPlanes
        {14, 2, 24},          // biBitCount
        {16, 4, 0},           // biCompression BI_RGB
        {20, 4, image_size},  // biSizeImage
        {24, 4, 3780},        // biXPelsPerMeter
        {28, 4, 3780},        // biYPelsPerMeter
        {32, 4, 0},           // biClrUsed
        {36, 4, 0},           // biClrImportant
    };
    for (const auto& f : fields)
        EXPECT_EQ(f.bytes == 4 ? u32(b, f.offset) : u16(b, f.offset), f.value) << "header offset " << f.offset;
}

}  // namespace

TEST(Dib, RowStrideIsThreeBytesAPixelFilledToFour) {
    const std::pair<int, std::size_t> cases[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {990, 2972}, {0, 0}};
    for (const auto& [width, stride] : cases) EXPECT_EQ(dib::row_stride(width), stride) << width;
}

TEST(Dib, SmallImageHeaderRowsAndFill) {
    // 3 × 2, top row red, green, blue; bottom row white, black, a grey with distinct bytes.
    const std::vector<std::uint8_t> rgb = {
        255, 0, 0, 0, 255, 0, 0, 0, 255,  //
        255, 255, 255, 0, 0, 0, 10, 20, 30,
    };
    std::vector<std::uint8_t> rgba;
    for (std::size_t i = 0; i < rgb.size(); i += 3) rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 77});

    // Bottom row first, blue-green-red, 9 bytes filled with zeros to 12.
    const std::vector<std::uint8_t> rows = {
        255, 255, 255, 0, 0, 0, 30, 20, 10, 0, 0, 0,  //
        0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0,
    };
    const std::pair<const std::vector<std::uint8_t>*, int> inputs[] = {{&rgb, 3}, {&rgba, 4}};
    for (const auto& [pixels, channels] : inputs) {
        const auto b = dib::packed_dib(3, 2, *pixels, channels);
        ASSERT_EQ(b.size(), 40u + 24u) << channels;
        expect_header(b, 3, 2, 24);
        EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 40, b.end()), rows) << channels;
    }
}

TEST(Dib, ScreenshotSize) {
    constexpr int W = 990, H = 505;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(W) * H * 3);
    // Each pixel carries its row in red and its column in green and blue, so a row or
    // pixel out of place shows.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            auto* p = &rgb[(static_cast<std::size_t>(y) * W + x) * 3];
            p[0] = static_cast<std::uint8_t>(y);
            p[1] = static_cast<std::uint8_t>(x);
            p[2] = static_cast<std::uint8_t>(x >> 8);
        }
    const auto b = dib::packed_dib(W, H, rgb);
    ASSERT_EQ(b.size(), 1'500'900u);
    expect_header(b, W, H, 1'500'860u);
    for (int row = 0; row < H; ++row) {
        const std::size_t start = 40 + static_cast<std::size_t>(row) * 2972;
        const int y = H - 1 - row;
        for (int x : {0, 1, 500, W - 1}) {
            const std::size_t at = start + static_cast<std::size_t>(x) * 3;
            ASSERT_EQ(b[at + 0], static_cast<std::uint8_t>(x >> 8)) << row << "," << x;
            ASSERT_EQ(b[at + 1], static_cast<std::uint8_t>(x)) << row << "," << x;
            ASSERT_EQ(b[at + 2], static_cast<std::uint8_t>(y)) << row << "," << x;
        }
        ASSERT_EQ(b[start + 2970], 0) << row;
        ASSERT_EQ(b[start + 2971], 0) << row;
    }
}

TEST(Dib, SizesThatDoNotFitGiveNothing) {
    const std::vector<std::uint8_t> bytes(16, 1);
    struct Case {
        int width, height, channels;
        std::size_t bytes;
    };
    const Case cases[] = {
        {0, 2, 3, 0}, {2, 0, 3, 0}, {-1, 2, 3, 6}, {2, -1, 3, 6}, {2, 1, 2, 4},  // degenerate or wrong channels
        {2, 1, 3, 5}, {2, 1, 3, 7}, {1, 1, 4, 3},                                // pixel bytes do not match
        {40'000, 40'000, 3, 6},                                                  // image size beyond 32 bits
    };
    for (const auto& c : cases)
        EXPECT_TRUE(dib::packed_dib(c.width, c.height, std::span(bytes.data(), c.bytes), c.channels).empty())
            << c.width << "x" << c.height << "/" << c.channels;
    // The control: the same bytes with matching sizes do give an image.
    EXPECT_EQ(dib::packed_dib(2, 1, std::span(bytes.data(), 6)).size(), 48u);
}
