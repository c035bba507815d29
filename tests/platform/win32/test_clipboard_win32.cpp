// The clipboard image on Windows: the packed bitmap is placed as CF_DIB exactly, and the
// clipboard is left closed afterwards.
#include "platform/platform.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A packed 24-bit DIB of w × h pixels whose bytes count up, so any shift shows.
std::vector<std::uint8_t> sample_dib(int w, int h) {
    const std::size_t stride = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
    std::vector<std::uint8_t> dib(sizeof(BITMAPINFOHEADER) + stride * h);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = w;
    header.biHeight = h;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(stride * h);
    header.biXPelsPerMeter = header.biYPelsPerMeter = 3780;
    std::memcpy(dib.data(), &header, sizeof header);
    for (std::size_t i = sizeof header; i < dib.size(); ++i) dib[i] = static_cast<std::uint8_t>(i * 7);
    return dib;
}

std::vector<std::uint8_t> clipboard_dib() {
    std::vector<std::uint8_t> out;
    if (!OpenClipboard(nullptr)) return out;
    if (HANDLE data = GetClipboardData(CF_DIB)) {
        const SIZE_T size = GlobalSize(data);
        if (const void* bytes = GlobalLock(data)) {
            out.assign(static_cast<const std::uint8_t*>(bytes), static_cast<const std::uint8_t*>(bytes) + size);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return out;
}

}  // namespace

TEST(ClipboardWin32, APackedBitmapIsPlacedAsCfDibAndReadsBackTheSame) {
    for (const auto& [w, h] : {std::pair{990, 505}, std::pair{1, 1}, std::pair{3, 2}}) {
        const std::vector<std::uint8_t> dib = sample_dib(w, h);
        ASSERT_TRUE(platform::set_clipboard_dib(dib)) << w << "x" << h;
        std::vector<std::uint8_t> back = clipboard_dib();
        ASSERT_GE(back.size(), dib.size()) << w << "x" << h;
        back.resize(dib.size());  // the allocation may be rounded up
        EXPECT_EQ(back, dib) << w << "x" << h;
        // Closed again: another opener succeeds.
        ASSERT_TRUE(OpenClipboard(nullptr));
        CloseClipboard();
    }
}

TEST(ClipboardWin32, WhatIsNoBitmapIsRefusedAndTheContentStays) {
    const std::vector<std::uint8_t> first = sample_dib(4, 4);
    ASSERT_TRUE(platform::set_clipboard_dib(first));
    EXPECT_FALSE(platform::set_clipboard_dib({1, 2, 3})) << "shorter than a header";
    EXPECT_FALSE(platform::set_clipboard_dib({}));
    std::vector<std::uint8_t> back = clipboard_dib();
    ASSERT_GE(back.size(), first.size());
    back.resize(first.size());
    EXPECT_EQ(back, first);
}
