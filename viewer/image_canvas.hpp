// A control that shows one picture centred at a point (the main window's icons and the
// search box's magnifier).
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/window.h>

class ImageCanvas : public wxWindow {
public:
    ImageCanvas(wxWindow* parent, const wxBitmap& image, const wxPoint& centre, const wxColour& background);
    const wxBitmap& image() const { return image_; }

private:
    wxBitmap image_;
    wxPoint centre_;
};
