// What the stand-in programs for a Store app's frame and content share: a window class of
// their own, whose window ends the program when it is destroyed, and the message loop.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace stub_window {

inline LRESULT CALLBACK quit_when_destroyed(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(window, message, w, l);
}

// Registers the class `name` for windows of this program; false when Windows refuses it.
inline bool register_class(const wchar_t* name) {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = quit_when_destroyed;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = name;
    return RegisterClassW(&window_class) != 0;
}

// Runs until the program's window is destroyed (a closed frame takes its children along).
inline void run_messages() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace stub_window
