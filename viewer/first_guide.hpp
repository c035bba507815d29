// What the viewer says at its start: the welcome of the first run, and at every start
// without a logger in this session, that nothing is being recorded, with a button that
// starts the logger.
#pragma once

#include <functional>
#include <string>

class wxWindow;

// The logger's program file in its folder beside ours (absolute, UTF-8).
std::string logger_program();

// Starts the logger from its folder, as a user starts it there; false when it could not
// be started.
bool start_logger();

// Shows the welcome (first run only) and, when `logger_runs` is false, the notice with
// its 記録を開始 button, which calls `start` (a failed start is said in a warning box);
// then marks the first run done.
void first_guide(bool logger_runs, wxWindow* parent, const std::function<bool()>& start = start_logger);
