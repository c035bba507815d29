// The clipboard on Windows: a bitmap placed as CF_DIB.
#include "platform/platform.hpp"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

bool set_clipboard_dib(const std::vector<std::uint8_t>& dib) {
    try {
        if (dib.size() < sizeof(BITMAPINFOHEADER)) return false;
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, dib.size());
        if (!memory) return false;
        void* bytes = GlobalLock(memory);
        if (!bytes) {
            GlobalFree(memory);
            return false;
        }
        std::memcpy(bytes, dib.data(), dib.size());
        GlobalUnlock(memory);

        if (!OpenClipboard(nullptr)) {
            GlobalFree(memory);
            return false;
        }
        bool placed = false;
        if (EmptyClipboard()) placed = SetClipboardData(CF_DIB, memory) != nullptr;
        CloseClipboard();
        // Once placed, the memory belongs to the clipboard; otherwise it is still ours.
        if (!placed) GlobalFree(memory);
        return placed;
    } catch (...) {
        return false;
    }
}

}  // namespace platform
