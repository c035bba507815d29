#include "viewer/graph.hpp"

#include "viewer/fonts.hpp"
#include "viewer/model/dataset.hpp"
#include "viewer/teisu.hpp"
#include "viewer/ui_scale.hpp"
#include "viewer/utf8.hpp"

#include <wx/dcbuffer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>

YRange y_range(double highest_stack) {
    const double hi = highest_stack * (1.0 + teisu::GRAPH_HEADROOM);
    // Below one hour the axis still shows a whole hour, so tiny totals don't fill the chart.
    if (!(hi >= 1.0)) return {0.0, 1.0};
    return {0.0, hi};
}

std::vector<double> y_ticks(const YRange& range) {
    const double span = range.hi - range.lo;
    if (!(span > 0.0) || !std::isfinite(span)) return {range.lo};
    // The smallest nice step that puts at most nine ticks inside the range. The candidates
    // grow by at most 2x, so the chosen step always leaves at least five.
    constexpr int max_ticks = 9;
    constexpr std::array<double, 4> mantissas = {1.0, 2.0, 2.5, 5.0};
    constexpr double eps = 1e-9;
    double step = 0.0;
    long first = 0, last = 0;
    for (int exponent = static_cast<int>(std::floor(std::log10(span / max_ticks))) - 1; step == 0.0; ++exponent) {
        for (double m : mantissas) {
            const double s = m * std::pow(10.0, exponent);
            const long a = static_cast<long>(std::ceil(range.lo / s - eps));
            const long b = static_cast<long>(std::floor(range.hi / s + eps));
            if (b - a + 1 <= max_ticks) {
                step = s;
                first = a;
                last = b;
                break;
            }
        }
    }
    std::vector<double> ticks;
    for (long k = first; k <= last; ++k) ticks.push_back(static_cast<double>(k) * step);
    return ticks;
}

std::vector<std::string> tick_labels(const std::vector<double>& ticks) {
    // One number of decimals for the whole axis: the fewest that write every tick exactly.
    int decimals = 0;
    for (; decimals < 6; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        const bool exact = std::all_of(ticks.begin(), ticks.end(), [&](double t) {
            return std::abs(t * scale - std::round(t * scale)) < 1e-6 * std::max(1.0, std::abs(t * scale));
        });
        if (exact) break;
    }
    std::vector<std::string> out;
    for (double t : ticks) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", decimals, t == 0.0 ? 0.0 : t);  // no "-0"
        out.emplace_back(text);
    }
    return out;
}

std::vector<BarRect> bar_rects(const std::vector<std::vector<double>>& series, int bars) {
    std::vector<BarRect> out;
    if (bars <= 0) return out;
    // Without series the slots still exist, as zero-height bars.
    const std::vector<std::vector<double>> none(1, std::vector<double>(bars, 0.0));
    const auto& stacks = series.empty() ? none : series;
    const double half = teisu::GRAPH_BAR_WIDTH / 2.0;
    std::vector<double> base(bars, 0.0);
    for (std::size_t s = 0; s < stacks.size(); ++s) {
        for (int i = 0; i < bars; ++i) {
            const double height = static_cast<std::size_t>(i) < stacks[s].size() ? stacks[s][i] : 0.0;
            out.push_back({static_cast<int>(s), i, i - half, i + half, base[i], base[i] + height});
            base[i] += height;
        }
    }
    return out;
}

wxRect2DDouble plot_rect(double w, double h) {
    // The adjust fractions are measured from the figure's bottom; pixels grow downwards.
    const auto& a = teisu::GRAPH_ADJUST;
    return {a.left * w, (1.0 - a.top) * h, (a.right - a.left) * w, (a.top - a.bottom) * h};
}

namespace {

// Fonts are drawn at 96 pixels per inch times the window's scale; line widths and gaps in
// points follow.
double px_per_pt() { return 96.0 / 72.0 * ui_scale::factor(); }
constexpr double tick_pad_pt = 3.5;
constexpr double axis_title_pad_pt = 10.0;
constexpr double spine_width_pt = 0.8;
constexpr double grid_width_pt = 0.5;

// A thin horizontal line lands on one pixel row instead of smearing over two.
double snap(double y) { return std::floor(y) + 0.5; }

void dashed_hline(wxGraphicsContext& gc, double x0, double x1, double y, double width) {
    // The usual "--" dash pattern, scaled by the line width.
    const double on = std::max(1.0, 3.7 * width), off = std::max(1.0, 1.6 * width);
    wxGraphicsPath path = gc.CreatePath();
    for (double x = x0; x < x1; x += on + off) {
        path.MoveToPoint(x, y);
        path.AddLineToPoint(std::min(x + on, x1), y);
    }
    gc.StrokePath(path);
}

}  // namespace

ChartPanel::ChartPanel(wxWindow* parent, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, wxID_ANY, pos, size, wxFULL_REPAINT_ON_RESIZE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);  // the paint handler covers every pixel
    SetBackgroundColour(wxColour(teisu::REPORTFLAMECOLOR));
    Bind(wxEVT_PAINT, &ChartPanel::on_paint, this);
}

void ChartPanel::clear() { data_ = ChartData{}; }

void ChartPanel::set_data(ChartData data) { data_ = std::move(data); }

void ChartPanel::on_paint(wxPaintEvent&) {
    wxBufferedPaintDC dc(this);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (gc) render(*gc, GetClientSize());
}

void ChartPanel::render(wxGraphicsContext& gc, const wxSize& size) const {
    const double w = size.GetWidth(), h = size.GetHeight();
    const wxColour white(teisu::REPORTFLAMECOLOR);
    const wxColour ink(0, 0, 0);

    gc.SetPen(*wxTRANSPARENT_PEN);
    gc.SetBrush(wxBrush(white));
    gc.DrawRectangle(0, 0, w, h);

    const wxRect2DDouble plot = plot_rect(w, h);
    gc.SetBrush(wxBrush(wxColour("#ffffff")));
    gc.DrawRectangle(plot.m_x, plot.m_y, plot.m_width, plot.m_height);

    const std::vector<BarRect> rects = bar_rects(data_.series, data_.bars);
    double highest = 0.0;
    for (const auto& r : rects) highest = std::max(highest, r.y1);
    const YRange yr = y_range(highest);
    const std::vector<double> ticks = y_ticks(yr);

    // x: each slot one unit wide, half a slot of margin at both ends.
    const double x_lo = -0.5, x_hi = std::max(data_.bars, 1) - 0.5;
    const auto to_px_x = [&](double x) { return plot.m_x + (x - x_lo) / (x_hi - x_lo) * plot.m_width; };
    const auto to_px_y = [&](double y) {
        return plot.m_y + plot.m_height - (y - yr.lo) / (yr.hi - yr.lo) * plot.m_height;
    };

    for (const auto& r : rects) {
        if (r.y1 <= r.y0) continue;
        gc.SetBrush(wxBrush(wxColour(teisu::CLRS[r.series % teisu::CLRS.size()])));
        const double left = to_px_x(r.x0), right = to_px_x(r.x1);
        const double top = to_px_y(r.y1), bottom = to_px_y(r.y0);
        gc.DrawRectangle(left, top, right - left, bottom - top);
    }

    // The grid goes over the bars so the hours can be read off inside a bar.
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(wxColour(211, 211, 211, 128), grid_width_pt * px_per_pt())));
    for (double t : ticks) dashed_hline(gc, plot.m_x, plot.m_x + plot.m_width, snap(to_px_y(t)), grid_width_pt * px_per_pt());

    // Only the x axis line; the other frame lines are left out.
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(ink, spine_width_pt * px_per_pt())));
    const double axis_y = snap(plot.m_y + plot.m_height);
    gc.StrokeLine(plot.m_x, axis_y, plot.m_x + plot.m_width, axis_y);

    gc.SetFont(make_font({"Arial", teisu::GRAPH_LABEL_SIZE}), ink);
    const double pad = tick_pad_pt * px_per_pt();

    for (int i = 0; i < data_.bars && static_cast<std::size_t>(i) < data_.labels.size(); ++i) {
        if (data_.labels[i].empty()) continue;
        const wxString text = u8(data_.labels[i]);
        double tw = 0, th = 0;
        gc.GetTextExtent(text, &tw, &th);
        gc.DrawText(text, to_px_x(i) - tw / 2.0, plot.m_y + plot.m_height + pad);
    }

    double widest = 0.0;
    const std::vector<std::string> labels = tick_labels(ticks);
    for (std::size_t k = 0; k < ticks.size(); ++k) {
        const wxString text = u8(labels[k]);
        double tw = 0, th = 0;
        gc.GetTextExtent(text, &tw, &th);
        widest = std::max(widest, tw);
        gc.DrawText(text, plot.m_x - pad - tw, to_px_y(ticks[k]) - th / 2.0);
    }

    const wxString title = u8(teisu::UNIT_B);
    double tw = 0, th = 0;
    gc.GetTextExtent(title, &tw, &th);
    // Turned a quarter anticlockwise, the text runs upwards and its height extends to the right.
    const double title_right = plot.m_x - pad - widest - axis_title_pad_pt * px_per_pt();
    gc.DrawText(title, title_right - th, plot.m_y + plot.m_height / 2.0 + tw / 2.0, std::numbers::pi / 2.0);
}

void draw_graph(const DataSet& data, ChartPanel& ax) {
    ChartData chart;
    chart.bars = data.bars;
    chart.labels = data.date_label;
    if (!data.key.empty()) chart.series = data.val;
    ax.set_data(std::move(chart));
}
