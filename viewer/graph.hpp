// The stacked bar chart of the report. Its geometry (y range, ticks, bar rectangles,
// plot area) is plain functions; ChartPanel paints it with wxGraphicsContext.
#pragma once

#include <wx/graphics.h>
#include <wx/window.h>

#include <string>
#include <vector>

class DataSet;

struct YRange {
    double lo = 0.0;
    double hi = 1.0;
    bool operator==(const YRange&) const = default;
};

// 0 to 5 % above the highest stack; 0 to 1 when that would end below 1.
YRange y_range(double highest_stack);

// "Nice" tick positions (steps of 1, 2, 2.5 or 5 times a power of ten) inside the range,
// from its bottom, about 4 to 9 of them.
std::vector<double> y_ticks(const YRange& range);

// The ticks' texts, all with the fewest decimals that write every tick exactly
// ("0.0", "0.2" … "1.0"; "0", "2" … "10").
std::vector<std::string> tick_labels(const std::vector<double>& ticks);

// One drawn bar in data units: slot i spans [i - 0.4, i + 0.4]; y from the top of the
// series below to that plus its own height.
struct BarRect {
    int series = 0;
    int slot = 0;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};
std::vector<BarRect> bar_rects(const std::vector<std::vector<double>>& series, int bars);

// The plot area inside a figure of w × h pixels (GRAPH_ADJUST fractions).
wxRect2DDouble plot_rect(double w, double h);

// What the chart shows: one list of heights per series, one label per slot.
struct ChartData {
    int bars = 0;
    std::vector<std::string> labels;
    std::vector<std::vector<double>> series;  // empty: one series of zero-height bars
};

class ChartPanel : public wxWindow {
public:
    ChartPanel(wxWindow* parent, const wxPoint& pos, const wxSize& size);

    void clear();                      // an empty plot area
    void set_data(ChartData data);     // does not repaint; the caller refreshes
    const ChartData& data() const { return data_; }

    // Paints the figure of `size` into `gc`: what the panel's paint handler does, and
    // what tests and captures call on a bitmap.
    void render(wxGraphicsContext& gc, const wxSize& size) const;

private:
    void on_paint(wxPaintEvent& event);
    ChartData data_;
};

// Draws the report's bars and axes into the cleared plot area.
void draw_graph(const DataSet& data, ChartPanel& ax);
