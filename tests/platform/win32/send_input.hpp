// Input as a hand makes it, sent with SendInput, and the idle time once it has arrived.
#pragma once

#include "platform/platform.hpp"

#include <windows.h>

#include <chrono>
#include <optional>
#include <thread>

namespace send_input {

using namespace std::chrono_literals;

// A small relative mouse move: input of the desktop, as a hand on the mouse makes it.
inline bool nudge_mouse() {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = 1;
    input.mi.dy = 1;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    return SendInput(1, &input, sizeof input) == 1;
}

inline bool press_shift() {
    INPUT keys[2]{};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_SHIFT;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    return SendInput(2, keys, sizeof keys[0]) == 2;
}

// The idle time, once the input just sent has been taken in (it is queued, not immediate).
inline std::optional<platform::InputIdle> idle_after_input() {
    std::optional<platform::InputIdle> idle;
    for (int i = 0; i < 100; ++i) {
        idle = platform::input_idle();
        if (!idle || idle->idle_ms < 1000) break;
        std::this_thread::sleep_for(20ms);
    }
    return idle;
}

// True once the input just sent shows in the idle time.
inline bool input_taken_in() {
    const auto idle = idle_after_input();
    return idle && idle->idle_ms < 1000;
}

}  // namespace send_input
