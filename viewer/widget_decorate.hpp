// Attaches the main window's tooltips and hover colours, once all its widgets exist.
#pragma once

#include "viewer/teisu.hpp"

#include <stdexcept>
#include <string_view>

class GUI_design;

void WidgetDecorate(GUI_design& gui);

// The tooltip table's entry for `key`, or none.
constexpr const teisu::TipSpec* find_tip(std::string_view key) {
    for (const auto& spec : teisu::TOOLCHIP_LIST)
        if (key == spec.key) return &spec;
    return nullptr;
}

// The entry of a key the program names. The keys are fixed in the code, so an unknown one
// is a programming error: it stops the build, and never reaches a user's screen.
consteval const teisu::TipSpec& tip(std::string_view key) {
    const teisu::TipSpec* spec = find_tip(key);
    if (!spec) throw std::logic_error("no tooltip with this key");
    return *spec;
}
