// Whether a program keeps the display on, on Windows: the display-required flag of the
// system's execution state, which a normal user may read. It gathers what every process
// asked with SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED), the way players
// and call programs keep the screen lit.
#include "platform/platform.hpp"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <powrprof.h>

namespace platform {

std::optional<bool> display_kept() {
    ULONG state = 0;
    // STATUS_SUCCESS is 0; any other answer means the system would not tell.
    if (CallNtPowerInformation(SystemExecutionState, nullptr, 0, &state, sizeof state) != 0) return std::nullopt;
    return (state & ES_DISPLAY_REQUIRED) != 0;
}

}  // namespace platform
