// Layout helpers shared by the viewer's windows: cell arithmetic for absolute layouts,
// border strips, the pill-shaped search box, fixed-size pictures, list and entry refills.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <string>
#include <vector>

struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Placement&) const = default;
};

// Cells of a frame: columns and rows of equal size with gaps between them and at the
// edges. Each placed value is computed in double precision and truncated at the end.
class Grid_parameter {
public:
    Grid_parameter(double space_x, double space_y, double frame_w, double frame_h, double num_x, double num_y);
    Placement parameter(double xp, double yp, double w_num, double h_num) const;

    double space_x, space_y, frame_w, frame_h, grid_w, grid_h;
};

// Moves and sizes a child to a placement (relative to its parent).
void place(wxWindow* child, const Placement& where);

// Four strips of `color` along the inside edges of an already placed frame; a side of
// thickness 0 gets none. Call before adding the frame's other children.
void border_frame(wxWindow* frame, const wxColour& color, int top, int left, int right, int bottom);

// The pill of the search box on a w × h canvas: two half discs, the rectangle between
// them and the two straight outline segments.
struct PillGeometry {
    wxRect left_box, right_box;  // bounding boxes of the two half discs' ellipses
    wxRect middle;                // filled with the inner colour
    wxPoint top_from, top_to, bottom_from, bottom_to;
};
PillGeometry pill_geometry(int w, int h);

// Paints the pill over the whole of `size` (the canvas's painting, callable on any DC).
void draw_pill(wxDC& dc, const wxSize& size, const wxColour& color_out, const wxColour& color_in,
               const wxColour& color_line);

// A new w × h canvas, child of `frame`, with the pill drawn on it.
wxWindow* arc_box_canvas(wxWindow* frame, int w, int h, const wxColour& color_out, const wxColour& color_in,
                         const wxColour& color_line);

// The picture at exactly sizex × sizey (bicubic, alpha kept). A missing or broken file
// gives a plain placeholder of that size instead.
wxBitmap photoimage_cleate(const std::string& filepath, int sizex, int sizey);

// Gives a top-level window one fixed client size and the viewer's icon (when its file
// loads; otherwise the toolkit's default icon stays).
void fixed_window(wxTopLevelWindow* window, const wxSize& client);

// Sets a report list's row font and its heading font.
void list_fonts(wxListCtrl* list, const wxFont& rows, const wxFont& heading);

void refresh_entry(wxTextCtrl* entry, const std::string& text);

// A message box owned by `parent`'s window and centred on it. Every box of the viewer goes
// through here: a native Windows box is otherwise placed by the system, which for the
// second of two boxes in a row is the screen's top-left corner.
int message_box(wxWindow* parent, const wxString& text, const wxString& title, long style);

// The same, for a yes/no box whose two buttons say what they do. Answers wxYES or wxNO.
int message_box(wxWindow* parent, const wxString& text, const wxString& title, long style,
                const wxString& yes_label, const wxString& no_label);
