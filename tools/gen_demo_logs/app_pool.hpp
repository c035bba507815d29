// The invented applications a demo user runs, each with the window titles it shows.
// Every title uses only characters that code page 932 represents, since the logger
// drops any title that does not pass through it.
#pragma once

#include <string>
#include <vector>

namespace demo {

// When an application tends to be used: work hours, evenings and weekends, or both.
enum class Use { work, leisure, both };

// How long one stretch of use usually lasts.
enum class Dwell { glance, normal };

struct App {
    std::string path;  // empty for a window of an elevated process
    std::string exe;   // as the logger derives it from the path
    std::vector<std::string> titles;
    Use use = Use::both;
    Dwell dwell = Dwell::normal;
};

// The pool in rough order of popularity, most used first.
const std::vector<App>& app_pool();

// The lock screen, shown before the machine sleeps.
const App& lock_app();

}  // namespace demo
