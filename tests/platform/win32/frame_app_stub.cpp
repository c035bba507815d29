// Stands in for a Store app in tests: its window is a child of a frame window that another
// process (the frame host stand-in) owns, whose handle is the one argument.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <cstdlib>

namespace {

LRESULT CALLBACK app_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_DESTROY) PostQuitMessage(0);  // the frame closed
    return DefWindowProcW(window, message, w, l);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const HWND frame = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::strtoull(argv[1], nullptr, 10)));
    if (!IsWindow(frame)) return 3;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW app_class{};
    app_class.lpfnWndProc = app_procedure;
    app_class.hInstance = instance;
    app_class.lpszClassName = L"Windows.UI.Core.CoreWindow";
    if (!RegisterClassW(&app_class)) return 4;
    if (!CreateWindowExW(0, L"Windows.UI.Core.CoreWindow", L"app content", WS_CHILD | WS_VISIBLE, 0, 0,
                         400, 300, frame, nullptr, instance, nullptr)) {
        return 5;
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
