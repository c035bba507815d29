// The user's idle time on Windows: the tick count of the last input event against the
// tick count now, and whether the session is locked or the screen saver runs.
#include "platform/platform.hpp"
#include "platform/win32/idle_ticks.hpp"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace platform {

namespace {

// The name of a desktop object ("Default", "Winlogon", …); empty on failure.
std::wstring desktop_name(HDESK desktop) {
    wchar_t name[256] = {};
    DWORD needed = 0;
    if (!GetUserObjectInformationW(desktop, UOI_NAME, name, sizeof name - sizeof name[0], &needed)) return {};
    return name;
}

// A locked session shows the log-on desktop: the desktop that receives input is not the
// one this program runs on. Opening it is refused then, which says the same.
bool session_locked() {
    HDESK input = OpenInputDesktop(0, FALSE, DESKTOP_READOBJECTS);
    if (!input) return GetLastError() == ERROR_ACCESS_DENIED;
    const std::wstring input_name = desktop_name(input);
    CloseDesktop(input);
    // The thread's own desktop handle needs no closing.
    const std::wstring own_name = desktop_name(GetThreadDesktop(GetCurrentThreadId()));
    if (input_name.empty() || own_name.empty()) return false;
    return CompareStringOrdinal(input_name.c_str(), -1, own_name.c_str(), -1, TRUE) != CSTR_EQUAL;
}

bool screen_saver_running() {
    BOOL running = FALSE;
    return SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &running, 0) && running;
}

}  // namespace

std::optional<InputIdle> input_idle() {
    try {
        LASTINPUTINFO last{};
        last.cbSize = sizeof last;
        if (!GetLastInputInfo(&last)) return std::nullopt;
        // Both counts are the 32-bit one: GetTickCount64 would not match dwTime after a wrap.
        InputIdle idle;
        idle.idle_ms = idle_ticks(last.dwTime, GetTickCount());
        idle.locked = session_locked() || screen_saver_running();
        return idle;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace platform
