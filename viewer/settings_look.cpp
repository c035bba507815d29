/*
 * Builds the recurring pieces of a settings tab from the sizes, margins and fonts in teisu, scaled
 * through px. The panel and label helpers copy the background of the window they are given, so
 * that colour must be set before the call. What they create belongs to its wx parent, which
 * deletes it; callers must not.
 */
#include "viewer/settings_look.hpp"

#include "viewer/fonts.hpp"
#include "viewer/label.hpp"
#include "viewer/teisu.hpp"
#include "viewer/teisu_config.hpp"
#include "viewer/ui_scale.hpp"
#include "viewer/utf8.hpp"
#include "viewer/wrap_text.hpp"

using ui_scale::px;

wxPanel* settings_page_area(wxPanel* page) {
    auto* area = new wxPanel(page, wxID_ANY, px(teisu::CONFIG_PAGE_MARGIN, teisu::CONFIG_PAGE_MARGIN),
                             px(wxSize(teisu::CONFIG_PAGE_W, teisu::CONFIG_PAGE_H)), wxBORDER_NONE);
    area->SetBackgroundColour(page->GetBackgroundColour());
    return area;
}

// Shares CONFIG_PAGE_W and CONFIG_PAGE_H with settings_page_area; if the two differed, the cells
// would no longer fit the panel.
Grid_parameter settings_grid(int space_x, int space_y, int rows) {
    return Grid_parameter(px(space_x), px(space_y), px(teisu::CONFIG_PAGE_W), px(teisu::CONFIG_PAGE_H), 1, rows);
}

wxPanel* settings_frame(wxWindow* parent, const Placement& where) {
    auto* frame = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    frame->SetBackgroundColour(parent->GetBackgroundColour());
    place(frame, where);
    return frame;
}

void settings_explanation(wxWindow* frame, const char* text) {
    const teisu::Margins m = px(teisu::EXPLAIN_LABEL_MARGINS);
    auto* label = new ClickLabel(frame);
    label->SetFont(make_font(teisu::EXPLAIN_LABEL_FONT));
    label->SetBackgroundColour(frame->GetBackgroundColour());
    label->set_anchor(Anchor::left);
    // The frame's size is read once, so the frame must be placed before this call; a later resize
    // leaves the wrapping and the label as they are.
    const int wrap = frame->GetSize().GetWidth() - px(teisu::EXPLAIN_WRAP_MARGIN);
    label->SetLabel(wrap_text(label, u8(text), wrap));
    label->SetSize(m.left, m.above, frame->GetSize().GetWidth() - m.left - m.right,
                   frame->GetSize().GetHeight() - m.above - m.below);
}

wxButton* settings_button(wxWindow* parent, const char* text) {
    auto* button = new wxButton(parent, wxID_ANY, u8(text));
    button->SetFont(make_font(teisu::SAVE_BTN_FONT));
    // GetCharWidth measures in the button's current font, so the font is set first.
    const int width = button->GetCharWidth() * teisu::SAVE_BTN_CHARS + 2 * px(teisu::CONFIG_PAGE_MARGIN);
    button->SetSize(width, button->GetBestSize().GetHeight());
    button->SetCursor(wxCursor(wxCURSOR_HAND));
    return button;
}
