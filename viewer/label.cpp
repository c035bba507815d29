/*
 * Keeps a label's text, anchor, padding and character counts, and paints it in on_paint, which
 * hands a buffered DC to render. Setters that bear on measurement drop the cached best size, so
 * DoGetBestClientSize works it out anew at the next query. None of them sets a new window size
 * here; that is left to the caller.
 */
#include "viewer/label.hpp"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>

ClickLabel::ClickLabel(wxWindow* parent, const wxString& text, const wxPoint& pos, const wxSize& size)
    : text_(text) {
    // The whole label is painted here, so the toolkit's background erase would only flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The base was default-constructed, so the window comes into being here, after the background
    // style is set.
    Create(parent, wxID_ANY, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE);
    Bind(wxEVT_PAINT, &ClickLabel::on_paint, this);
    // A width or height left at the default is filled from the best size.
    SetInitialSize(size);
}

void ClickLabel::SetLabel(const wxString& text) {
    if (text == text_) return;
    text_ = text;
    InvalidateBestSize();
    Refresh();
}

void ClickLabel::set_anchor(Anchor anchor) {
    anchor_ = anchor;
    Refresh();
}

void ClickLabel::set_padding(int x, int y) {
    pad_x_ = x;
    pad_y_ = y;
    InvalidateBestSize();
    Refresh();
}

// No repaint: the counts affect the best size, not what render draws.
void ClickLabel::set_char_size(int width_chars, int height_lines) {
    width_chars_ = width_chars;
    height_lines_ = height_lines;
    InvalidateBestSize();
}

bool ClickLabel::SetFont(const wxFont& font) {
    const bool changed = wxControl::SetFont(font);
    InvalidateBestSize();
    Refresh();
    return changed;
}

bool ClickLabel::SetForegroundColour(const wxColour& colour) {
    const bool changed = wxControl::SetForegroundColour(colour);
    Refresh();
    return changed;
}

bool ClickLabel::SetBackgroundColour(const wxColour& colour) {
    const bool changed = wxControl::SetBackgroundColour(colour);
    Refresh();
    return changed;
}

wxSize ClickLabel::DoGetBestClientSize() const {
    wxClientDC dc(const_cast<ClickLabel*>(this));
    dc.SetFont(GetFont());
    wxCoord text_w = 0, text_h = 0;
    // Empty text is measured as a space, so the label keeps one line's height.
    dc.GetMultiLineTextExtent(text_.empty() ? wxString(" ") : text_, &text_w, &text_h);
    // The window's own character size, as every other widget sized in characters uses:
    // on Windows it is one pixel wider than the device context's average width.
    const int w = width_chars_ > 0 ? width_chars_ * GetCharWidth() : text_w;
    const int h = height_lines_ > 0 ? height_lines_ * GetCharHeight() : text_h;
    // Padding counts on both sides: a 40 × 16 text with padding 5 and 3 asks for 50 × 22.
    return {w + 2 * pad_x_, h + 2 * pad_y_};
}

void ClickLabel::render(wxDC& dc) const {
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetTextForeground(GetForegroundColour());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // The same padding comes off each side again, so the anchor aligns the text within the
    // margins.
    const wxRect inner = wxRect(GetClientSize()).Deflate(pad_x_, pad_y_);
    int align = wxALIGN_CENTER;
    switch (anchor_) {
        case Anchor::center: align = wxALIGN_CENTER; break;
        case Anchor::left: align = wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL; break;
        case Anchor::right: align = wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL; break;
        case Anchor::top_left: align = wxALIGN_LEFT | wxALIGN_TOP; break;
        case Anchor::top_right: align = wxALIGN_RIGHT | wxALIGN_TOP; break;
    }
    dc.DrawLabel(text_, inner, align);
}

void ClickLabel::on_paint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    render(dc);
}
