// Stands in for a Store app in tests: its window is a child of a frame window that another
// process (the frame host stand-in) owns, whose handle is the one argument.
#include "stub_window.hpp"

#include <cstdint>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const HWND frame = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::strtoull(argv[1], nullptr, 10)));
    if (!IsWindow(frame)) return 3;
    if (!stub_window::register_class(L"Windows.UI.Core.CoreWindow")) return 4;
    // Its window goes with the frame, which ends the program.
    if (!CreateWindowExW(0, L"Windows.UI.Core.CoreWindow", L"app content", WS_CHILD | WS_VISIBLE, 0, 0,
                         400, 300, frame, nullptr, GetModuleHandleW(nullptr), nullptr)) {
        return 5;
    }
    stub_window::run_messages();
    return 0;
}
