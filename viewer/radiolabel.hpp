// A group of text labels that act as radio buttons: the label that is on takes the on
// style, every other label the off style. A style changes only the options it names.
#pragma once

#include "viewer/label.hpp"

#include <wx/colour.h>
#include <wx/cursor.h>
#include <wx/font.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct LabelStyle {
    std::optional<wxFont> font;
    std::optional<wxColour> foreground;
    std::optional<wxColour> background;
    std::optional<wxStockCursor> cursor;
    std::optional<int> width_chars;
    std::optional<int> height_lines;
};

void apply_style(ClickLabel* label, const LabelStyle& style);

class RadioButtonLabel {
public:
    // One label per name, child of `master`, each with its own click handler that calls
    // changeselect with its text. The caller places the labels.
    RadioButtonLabel(wxWindow* master, const std::vector<std::string>& names, const std::string& defaut_on,
                     LabelStyle on_style, LabelStyle off_style);
    // The click handlers hold this object's address.
    RadioButtonLabel(const RadioButtonLabel&) = delete;
    RadioButtonLabel& operator=(const RadioButtonLabel&) = delete;

    void changeselect(const std::string& txt);

    // A host that decides itself when the selection changes: clicks call `on_click`
    // with the label's text instead of changeselect.
    void take_over_click(std::function<void(const std::string&)> on_click);

    ClickLabel* label(const std::string& name) const;

    std::string selected;
    std::vector<std::pair<std::string, ClickLabel*>> btns;  // in the order of the names
    LabelStyle onstyle;
    LabelStyle ofstyle;

private:
    std::function<void(const std::string&)> on_click_;
};
