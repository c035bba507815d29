/*
 * Switches a group of labels between an on and an off style. A click goes to the host's on_click_
 * if one is set, and the host then calls changeselect itself to move the selection; otherwise
 * changeselect runs directly. As apply_style touches only the options a style names, the off style
 * has to name whatever the on style sets, or that part stays after switching.
 */
#include "viewer/radiolabel.hpp"

#include "viewer/utf8.hpp"

void apply_style(ClickLabel* label, const LabelStyle& style) {
    if (style.font) label->SetFont(*style.font);
    if (style.foreground) label->SetForegroundColour(*style.foreground);
    if (style.background) label->SetBackgroundColour(*style.background);
    if (style.cursor) label->SetCursor(wxCursor(*style.cursor));
    // The size that is not named keeps its value: width 12 alone on a label of 8 by 2 gives 12 by
    // 2.
    if (style.width_chars || style.height_lines)
        label->set_char_size(style.width_chars.value_or(label->width_chars()),
                             style.height_lines.value_or(label->height_lines()));
}

RadioButtonLabel::RadioButtonLabel(wxWindow* master, const std::vector<std::string>& names,
                                   const std::string& defaut_on, LabelStyle on_style, LabelStyle off_style)
    : selected(defaut_on), onstyle(std::move(on_style)), ofstyle(std::move(off_style)) {
    btns.reserve(names.size());
    for (const auto& name : names) {
        auto* label = new ClickLabel(master, u8(name));
        apply_style(label, ofstyle);
        // A press selects, as a button does; the label's text at that moment names it.
        label->Bind(wxEVT_LEFT_DOWN, [this, label](wxMouseEvent& event) {
            const std::string text = label->GetLabel().utf8_string();
            if (on_click_)
                on_click_(text);
            else
                changeselect(text);
            event.Skip();
        });
        btns.emplace_back(name, label);
    }
    if (ClickLabel* on = label(defaut_on)) apply_style(on, onstyle);
}

// Matches the text a label shows now; a text that none shows turns every label off and leaves
// selected as it was.
void RadioButtonLabel::changeselect(const std::string& txt) {
    for (const auto& [name, label] : btns) {
        if (label->GetLabel().utf8_string() == txt) {
            apply_style(label, onstyle);
            selected = txt;
        } else {
            apply_style(label, ofstyle);
        }
    }
}

void RadioButtonLabel::take_over_click(std::function<void(const std::string&)> on_click) {
    on_click_ = std::move(on_click);
}

// Goes by the name given at construction, even if the label's text has changed since; nullptr when
// there is none.
ClickLabel* RadioButtonLabel::label(const std::string& name) const {
    for (const auto& [label_name, label] : btns)
        if (label_name == name) return label;
    return nullptr;
}
