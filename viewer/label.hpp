// Text labels that draw themselves: they have a window of their own (so they receive
// clicks on every platform), anchor their text, keep inner margins, and change font and
// colours on request. Label_Exp also carries the executable of the application it names.
#pragma once

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/font.h>

#include <string>

enum class Anchor { center, left, right, top_left, top_right };

class ClickLabel : public wxControl {
public:
    ClickLabel(wxWindow* parent, const wxString& text = {}, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);

    void SetLabel(const wxString& text) override;  // repaints
    wxString GetLabel() const override { return text_; }
    void set_anchor(Anchor anchor);
    void set_padding(int x, int y);
    wxSize padding() const { return {pad_x_, pad_y_}; }
    // Width in characters and height in lines of the current font (0 = fit the text).
    void set_char_size(int width_chars, int height_lines);
    int width_chars() const { return width_chars_; }
    int height_lines() const { return height_lines_; }
    bool SetFont(const wxFont& font) override;
    bool SetForegroundColour(const wxColour& colour) override;
    bool SetBackgroundColour(const wxColour& colour) override;

    // Paints the label over its client size (what the paint handler draws).
    void render(wxDC& dc) const;

protected:
    wxSize DoGetBestClientSize() const override;

private:
    void on_paint(wxPaintEvent& event);

    wxString text_;
    Anchor anchor_ = Anchor::center;
    int pad_x_ = 0, pad_y_ = 0;
    int width_chars_ = 0, height_lines_ = 0;
};

class Label_Exp : public ClickLabel {
public:
    using ClickLabel::ClickLabel;

    std::string exp_path;  // executable of the application shown; empty when none
    std::string exp_exe;   // its file name
};
