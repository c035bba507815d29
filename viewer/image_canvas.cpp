/*
 * Paints one bitmap centred on a fixed point over a plain background, from a paint handler bound
 * in the constructor.
 */
#include "viewer/image_canvas.hpp"

#include <wx/dcbuffer.h>

ImageCanvas::ImageCanvas(wxWindow* parent, const wxBitmap& image, const wxPoint& centre, const wxColour& background)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
      image_(image),
      centre_(centre) {
    // wxAutoBufferedPaintDC needs this style set beforehand; the handler then clears the whole
    // area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(background);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(wxBrush(GetBackgroundColour()));
        dc.Clear();
        if (image_.IsOk())
            dc.DrawBitmap(image_, centre_.x - image_.GetWidth() / 2, centre_.y - image_.GetHeight() / 2, true);
    });
}
