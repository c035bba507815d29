// The value types of the windows' constants.
#pragma once

namespace teisu {

// Fonts: face, points, bold, underline. Windows faces; Linux falls back to the
// metric-compatible or Japanese fonts the set-up installs (see viewer/fonts).
struct FontSpec {
    const char* face;
    int points;
    bool bold = false;
    bool underline = false;
};
// Places: (x, y, width, height) relative to the parent; grid cells; margins.
struct Rect {
    int x, y, width, height;
};
struct GridRequest {
    double xp, yp, w_num, h_num;
};
struct Margins {
    int left, right, above, below;
};

}  // namespace teisu
