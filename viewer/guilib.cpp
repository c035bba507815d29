#include "viewer/guilib.hpp"

#include "platform/box_place.hpp"
#include "viewer/teisu.hpp"
#include "viewer/utf8.hpp"

#include <wx/dcbuffer.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/filefn.h>
#include <wx/iconbndl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>

#include <algorithm>
#include <cmath>

Grid_parameter::Grid_parameter(double space_x, double space_y, double frame_w, double frame_h, double num_x,
                               double num_y)
    : space_x(space_x),
      space_y(space_y),
      frame_w(frame_w),
      frame_h(frame_h),
      grid_w((frame_w - space_x * (num_x + 1)) / num_x),
      grid_h((frame_h - space_y * (num_y + 1)) / num_y) {}

Placement Grid_parameter::parameter(double xp, double yp, double w_num, double h_num) const {
    // Truncating only at the end keeps fractional cells (1.7 rows) from drifting.
    const auto trunc = [](double v) { return static_cast<int>(std::trunc(v)); };
    return {trunc(space_x * (xp + 1) + grid_w * xp), trunc(space_y * (yp + 1) + grid_h * yp),
            trunc(space_x * (w_num - 1) + grid_w * w_num), trunc(space_y * (h_num - 1) + grid_h * h_num)};
}

void place(wxWindow* child, const Placement& where) {
    child->SetSize(where.x, where.y, where.width, where.height);
}

void border_frame(wxWindow* frame, const wxColour& color, int top, int left, int right, int bottom) {
    const wxSize size = frame->GetSize();
    const int w = size.x, h = size.y;
    const auto strip = [&](int x, int y, int sw, int sh) {
        auto* line = new wxWindow(frame, wxID_ANY, wxPoint(x, y), wxSize(sw, sh), wxBORDER_NONE);
        line->SetBackgroundColour(color);
    };
    if (top > 0) strip(0, 0, w, top);
    if (left > 0) strip(0, 0, left, h);
    if (right > 0) strip(w - right, 0, right, h);
    if (bottom > 0) strip(0, h - bottom, w, bottom);
}

PillGeometry pill_geometry(int w, int h) {
    const int hh = h / 2;
    const int W = w - 1, H = h - 1;
    PillGeometry g;
    // wxRect(wxPoint, wxPoint) takes both corners inclusively, like the canvas coordinates.
    g.left_box = wxRect(wxPoint(0, 0), wxPoint(H, H));
    g.right_box = wxRect(wxPoint(W - H, 0), wxPoint(W, H));
    g.middle = wxRect(wxPoint(hh - 1, 1), wxPoint(W - hh, H - 1));
    g.top_from = wxPoint(hh - 2, 0);
    g.top_to = wxPoint(W - hh + 1, 0);
    g.bottom_from = wxPoint(hh - 2, H);
    g.bottom_to = wxPoint(W - hh + 1, H);
    return g;
}

void draw_pill(wxDC& dc, const wxSize& size, const wxColour& color_out, const wxColour& color_in,
               const wxColour& color_line) {
    const PillGeometry g = pill_geometry(size.x, size.y);
    dc.SetBackground(wxBrush(color_out));
    dc.Clear();
    dc.SetPen(wxPen(color_line));
    dc.SetBrush(wxBrush(color_in));
    dc.DrawEllipticArc(g.left_box.x, g.left_box.y, g.left_box.width, g.left_box.height, 90, 270);
    dc.DrawEllipticArc(g.right_box.x, g.right_box.y, g.right_box.width, g.right_box.height, 270, 90);
    dc.SetPen(wxPen(color_in));
    dc.DrawRectangle(g.middle);
    dc.SetPen(wxPen(color_line));
    // DrawLine leaves out its end point; the outline reaches it.
    dc.DrawLine(g.top_from, g.top_to + wxPoint(1, 0));
    dc.DrawLine(g.bottom_from, g.bottom_to + wxPoint(1, 0));
}

wxWindow* arc_box_canvas(wxWindow* frame, int w, int h, const wxColour& color_out, const wxColour& color_in,
                         const wxColour& color_line) {
    auto* canvas = new wxWindow();
    canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    canvas->Create(frame, wxID_ANY, wxPoint(0, 0), wxSize(w, h), wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE);
    canvas->SetBackgroundColour(color_out);
    canvas->Bind(wxEVT_PAINT, [canvas, color_out, color_in, color_line](wxPaintEvent&) {
        wxAutoBufferedPaintDC paint(canvas);
        wxGCDC dc(paint);  // anti-aliased arcs
        draw_pill(dc, canvas->GetClientSize(), color_out, color_in, color_line);
    });
    return canvas;
}

namespace {

wxBitmap placeholder(int sizex, int sizey) {
    wxBitmap bitmap(sizex, sizey, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(0xe0, 0xe0, 0xe0)));
    dc.Clear();
    dc.SetPen(wxPen(wxColour(0xa0, 0xa0, 0xa0)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, sizex, sizey);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// Palette and 1-bit pictures are icons and line art; blending would invent colours.
bool wants_nearest(const wxImage& image) {
#if wxUSE_PALETTE
    if (image.HasPalette()) return true;
#endif
    // The option's name, spelled out: its constant comes only with the TIFF handler, which
    // the Windows build leaves out.
    const wxString bits_per_sample = "BitsPerSample";
    return image.HasOption(bits_per_sample) && image.GetOptionInt(bits_per_sample) == 1;
}

}  // namespace

wxBitmap photoimage_cleate(const std::string& filepath, int sizex, int sizey) {
    sizex = std::max(sizex, 1);
    sizey = std::max(sizey, 1);
    wxImage image;
    {
        wxLogNull quiet;  // a broken picture gives the placeholder, not an error box
        if (!image.LoadFile(u8(filepath)) || !image.IsOk()) return placeholder(sizex, sizey);
    }
    image.Rescale(sizex, sizey, wants_nearest(image) ? wxIMAGE_QUALITY_NEAREST : wxIMAGE_QUALITY_BICUBIC);
    return wxBitmap(image);
}

void refresh_entry(wxTextCtrl* entry, const std::string& text) {
    entry->Clear();
    entry->SetInsertionPoint(0);
    entry->WriteText(u8(text));
}

void fixed_window(wxTopLevelWindow* window, const wxSize& client) {
    // A size fixed before (at another scale) must not hold the new one back.
    window->SetMinSize(wxDefaultSize);
    window->SetMaxSize(wxDefaultSize);
    window->SetClientSize(client);
    window->SetMinClientSize(client);
    window->SetMaxClientSize(client);
    // The bundle asserts on a file it cannot open, so look first.
    wxLogNull quiet;
    if (wxFileExists(teisu::WINDOWICON_PATH)) {
        wxIconBundle icons(teisu::WINDOWICON_PATH, wxBITMAP_TYPE_ICO);
        if (icons.IsOk() && !icons.IsEmpty()) window->SetIcons(icons);
    }
}

void list_fonts(wxListCtrl* list, const wxFont& rows, const wxFont& heading) {
    // The rows first: the native Windows list hands its own font on to its heading.
    list->SetFont(rows);
    // The native list takes the heading's font as an attribute (the generic one refuses it);
    // on the generic control the heading is a child window with a font of its own.
    wxItemAttr heading_attr;
    heading_attr.SetFont(heading);
    if (list->SetHeaderAttr(heading_attr)) return;
    // The generic control (GTK) draws its heading in a child window beside the rows'
    // window, the one it scrolls; neither has class information of its own to find it by.
    if (const auto* generic = dynamic_cast<const wxScrollHelperBase*>(list))
        for (wxWindow* child : list->GetChildren())
            if (child != generic->GetTargetWindow()) child->SetFont(heading);
}

int message_box(wxWindow* parent, const wxString& text, const wxString& title, long style) {
    wxWindow* owner = parent ? wxGetTopLevelParent(parent) : nullptr;
    const platform::CentreNextBox centred(owner ? owner->GetHandle() : nullptr);
    return wxMessageBox(text, title, style | wxCENTRE, parent);
}

int message_box(wxWindow* parent, const wxString& text, const wxString& title, long style,
                const wxString& yes_label, const wxString& no_label) {
    wxWindow* owner = parent ? wxGetTopLevelParent(parent) : nullptr;
    const platform::CentreNextBox centred(owner ? owner->GetHandle() : nullptr);
    wxMessageDialog box(parent, text, title, style | wxYES_NO | wxCENTRE);
    box.SetYesNoLabels(yes_label, no_label);
    return box.ShowModal() == wxID_YES ? wxYES : wxNO;
}
