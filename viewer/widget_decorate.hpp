// Attaches the main window's tooltips and hover colours, once all its widgets exist.
#pragma once

#include "viewer/teisu.hpp"

#include <cstddef>
#include <stdexcept>
#include <string_view>

class GUI_design;

void WidgetDecorate(GUI_design& gui);

// The tooltip table's position of `key`, or the table's size when it has none. Positions,
// not pointers: GCC's UBSan null checks make any pointer compare in a constant expression
// non-constant, and the sanitized build must compile this too.
constexpr std::size_t tip_index(std::string_view key) {
    for (std::size_t i = 0; i < teisu::TOOLCHIP_LIST.size(); ++i)
        if (key == teisu::TOOLCHIP_LIST[i].key) return i;
    return teisu::TOOLCHIP_LIST.size();
}

// The entry of a key the program names. The keys are fixed in the code, so an unknown one
// is a programming error: it stops the build, and never reaches a user's screen.
consteval const teisu::TipSpec& tip(std::string_view key) {
    const std::size_t i = tip_index(key);
    if (i == teisu::TOOLCHIP_LIST.size()) throw std::logic_error("no tooltip with this key");
    return teisu::TOOLCHIP_LIST[i];
}
