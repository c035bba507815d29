#include "platform/box_place.hpp"

#include <windows.h>

#include <algorithm>
#include <cwchar>

namespace platform {

namespace {

thread_local HHOOK box_hook = nullptr;
thread_local HWND box_owner = nullptr;

void centre_on_owner(HWND box, HWND owner) {
    RECT own{}, rect{};
    if (!GetWindowRect(owner, &own) || !GetWindowRect(box, &rect)) return;
    const LONG w = rect.right - rect.left, h = rect.bottom - rect.top;
    LONG x = (own.left + own.right - w) / 2, y = (own.top + own.bottom - h) / 2;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
        const RECT& work = monitor.rcWork;
        x = std::max(work.left, std::min(x, work.right - w));
        y = std::max(work.top, std::min(y, work.bottom - h));
    }
    SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void unhook() {
    if (box_hook) UnhookWindowsHookEx(box_hook);
    box_hook = nullptr;
    box_owner = nullptr;
}

// A dialog box of the owner's. Task dialogs size themselves to their content after
// they activate, so the box is centred again each time its size changes while it is up;
// a move by the user alone changes nothing.
bool is_owned_box(HWND window) {
    wchar_t kind[16] = {};
    GetClassNameW(window, kind, 16);
    return std::wcscmp(kind, L"#32770") == 0 && GetWindow(window, GW_OWNER) == box_owner;
}

LRESULT CALLBACK on_box(int code, WPARAM wparam, LPARAM lparam) {
    const HHOOK hook = box_hook;
    if (code == HC_ACTION) {
        const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lparam);
        if (sent->message == WM_WINDOWPOSCHANGED) {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(sent->lParam);
            if ((!(pos->flags & SWP_NOSIZE) || (pos->flags & SWP_SHOWWINDOW)) && is_owned_box(sent->hwnd))
                centre_on_owner(sent->hwnd, box_owner);
        }
    }
    return CallNextHookEx(hook, code, wparam, lparam);
}

}  // namespace

CentreNextBox::CentreNextBox(void* owner) {
    unhook();
    if (!owner) return;
    box_owner = static_cast<HWND>(owner);
    box_hook = SetWindowsHookExW(WH_CALLWNDPROCRET, on_box, nullptr, GetCurrentThreadId());
    if (!box_hook) box_owner = nullptr;
}

CentreNextBox::~CentreNextBox() { unhook(); }

}  // namespace platform
