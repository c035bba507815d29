/*
 * Tests the viewer's window helpers: the grid that turns cell numbers into pixel rectangles,
 * placing and framing a window, the pill-shaped box, loading pictures, and refilling lists and
 * text entries. The arithmetic tests run without a window. Those that create controls put them in
 * a frame held by FramePtr, and drawing is checked by reading pixels back from a bitmap. The
 * picture tests write their own image files into a scratch folder first.
 */
#include "viewer/guilib.hpp"
#include "viewer/history_list.hpp"

#include "tests/support/scratch.hpp"
#include "tests/support/wx_test_env.hpp"
#include "tests/viewer/list_heading.hpp"
#include "tests/support/frame_ptr.hpp"

#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <tuple>

namespace {

using test_support::FramePtr;

FramePtr make_frame() { return FramePtr(new wxFrame(nullptr, wxID_ANY, "guilib", wxPoint(0, 0), wxSize(640, 480))); }

wxColour pixel(const wxImage& image, int x, int y) {
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

}  // namespace

// GoogleTest finds PrintTo through the type of its argument, so it stands outside the unnamed
// namespace. It makes a failed comparison show the four numbers instead of raw bytes.
static void PrintTo(const Placement& p, std::ostream* out) {
    *out << "(" << p.x << ", " << p.y << ", " << p.width << ", " << p.height << ")";
}

// ---- Grid_parameter ----

TEST(GridParameter, CellSizeLeavesTheGapsOut) {
    // The first two values are the gaps across and down, and there is one gap more than there are
    // cells: (1000 - 5 × 20) / 4 = 225 and (560 - 11 × 10) / 10 = 45.
    const Grid_parameter grid(20, 10, 1000, 560, 4, 10);
    EXPECT_DOUBLE_EQ(grid.grid_w, 225.0);
    EXPECT_DOUBLE_EQ(grid.grid_h, 45.0);
}

TEST(GridParameter, PlacementsTruncateOnlyAtTheEnd) {
    const Grid_parameter grid(20, 10, 1000, 560, 4, 10);
    struct Case {
        double xp, yp, w_num, h_num;
        Placement expected;
    };
    // A cell starts at gap + index × (cell + gap), so row 1.7 starts at 10 + 1.7 × 55 = 103.5. A
    // span of n takes n cells and n - 1 gaps: 6.7 rows are 6.7 × 45 + 5.7 × 10 = 358.5. The last
    // cell ends at 755 + 225 = 980, which is 1000 less one gap.
    const Case cases[] = {
        {0, 0, 1, 1, {20, 10, 225, 45}},       // one cell: the gap, then the cell
        {0, 1.7, 3, 6.7, {20, 103, 715, 358}},  // 103.5 and 358.5, truncated once
        {0, 0, 2, 1.7, {20, 10, 470, 83}},      // spans take the inner gaps along
        {3, 9, 1, 1, {755, 505, 225, 45}},      // the last cell ends one gap before the edge
    };
    for (const auto& c : cases)
        EXPECT_EQ(grid.parameter(c.xp, c.yp, c.w_num, c.h_num), c.expected)
            << "cell (" << c.xp << ", " << c.yp << ") spanning " << c.w_num << " x " << c.h_num;
}

TEST(GridParameter, FractionalColumnsDoNotDrift) {
    // A cell is (610 - 4 × 35) / 3 = 156.67 wide, so column 2 starts at 35 + 2 × 191.67 = 418.33.
    // Had the width been cut to 156 first, it would start at 417.
    const Grid_parameter grid(35, 35, 610, 100, 3, 1);
    const int expected_x[] = {35, 226, 418};
    for (int column = 0; column < 3; ++column) {
        const Placement p = grid.parameter(column, 0, 1, 1);
        EXPECT_EQ(p.x, expected_x[column]) << "column " << column;
        EXPECT_EQ(p.width, 156) << "column " << column;
    }
}

// ---- place and border_frame ----

TEST(Place, SetsTheRectangleRelativeToTheParent) {
    REQUIRE_TOOLKIT();
    auto frame = make_frame();
    // The parent lies away from the frame's corner, so a position taken relative to the frame
    // would give a different rectangle.
    auto* panel = new wxWindow(frame.get(), wxID_ANY, wxPoint(50, 40), wxSize(300, 200));
    auto* child = new wxWindow(panel, wxID_ANY);
    place(child, {20, 103, 215, 58});
    EXPECT_EQ(child->GetRect(), wxRect(20, 103, 215, 58));
}

TEST(BorderFrame, StripsLieAlongTheInsideEdges) {
    REQUIRE_TOOLKIT();
    const wxColour color("#067586");
    struct Case {
        int top, left, right, bottom;
        std::set<std::tuple<int, int, int, int>> strips;  // x, y, w, h
    };
    // The right and bottom strips are measured back from the far edges of the 225 × 83 box: a
    // right side of 1 starts at 224, a bottom of 4 at 83 - 4 = 79. Strips run the full length of
    // their side and overlap in the corners.
    const Case cases[] = {
        {3, 1, 1, 1, {{0, 0, 225, 3}, {0, 0, 1, 83}, {224, 0, 1, 83}, {0, 82, 225, 1}}},
        {0, 2, 0, 4, {{0, 0, 2, 83}, {0, 79, 225, 4}}},  // sides of 0 get no strip
        {0, 0, 0, 0, {}},
    };
    for (const auto& c : cases) {
        auto frame = make_frame();
        auto* box = new wxWindow(frame.get(), wxID_ANY);
        place(box, {20, 10, 225, 83});
        border_frame(box, color, c.top, c.left, c.right, c.bottom);

        // A set makes the order in which the strips are created irrelevant.
        std::set<std::tuple<int, int, int, int>> strips;
        for (wxWindow* strip : box->GetChildren()) {
            const wxRect r = strip->GetRect();
            strips.emplace(r.x, r.y, r.width, r.height);
            EXPECT_EQ(strip->GetBackgroundColour(), color);
        }
        // The set would swallow two strips with the same rectangle, so the children are counted as
        // well.
        EXPECT_EQ(box->GetChildren().size(), c.strips.size());
        EXPECT_EQ(strips, c.strips) << "sides " << c.top << c.left << c.right << c.bottom;
    }
}

// ---- the pill ----

TEST(PillGeometry, CornersOfA250By45Box) {
    const PillGeometry g = pill_geometry(250, 45);
    // A wxRect made from two points includes both, so 0 to 44 is 45 pixels: the round ends are as
    // wide as the box is high, and the right one starts at 250 - 45 = 205.
    EXPECT_EQ(g.left_box, wxRect(wxPoint(0, 0), wxPoint(44, 44)));
    EXPECT_EQ(g.left_box.GetSize(), wxSize(45, 45));
    EXPECT_EQ(g.right_box.GetTopLeft(), wxPoint(205, 0));
    EXPECT_EQ(g.right_box.GetBottomRight(), wxPoint(249, 44));
    // The middle begins one row below the top line and ends one row above the bottom line, so
    // filling it leaves the outline alone.
    EXPECT_EQ(g.middle.GetTopLeft(), wxPoint(21, 1));
    EXPECT_EQ(g.middle.GetBottomRight(), wxPoint(227, 43));
    EXPECT_EQ(g.top_from, wxPoint(20, 0));
    EXPECT_EQ(g.top_to, wxPoint(228, 0));
    EXPECT_EQ(g.bottom_from, wxPoint(20, 44));
    EXPECT_EQ(g.bottom_to, wxPoint(228, 44));
}

TEST(DrawPill, ColoursInsideOutsideAndOnTheOutline) {
    REQUIRE_TOOLKIT();
    if (test_support::running_under_wine())
        GTEST_SKIP() << "Wine's GDI+ leaves out the half-pixel offset mode the toolkit sets, so thin lines land a row low";
    const wxColour out("#fafafa"), in("#ffffff"), line("#067586");
    wxBitmap bitmap(250, 45, 24);
    {
        // The block ends the DCs, and with them their hold on the bitmap, before the pixels are
        // read.
        wxMemoryDC memory(bitmap);
        wxGCDC dc(memory);  // as the canvas paints: anti-aliased
        draw_pill(dc, {250, 45}, out, in, line);
    }
    const wxImage image = bitmap.ConvertToImage();
    struct Case {
        int x, y;
        wxColour expected;
        const char* where;
    };
    // Colours are compared exactly, so the points avoid the curved outline, where anti-aliasing
    // mixes them. The point (228, 0) is the last one of the top line and shows whether the line
    // reaches its end.
    const Case cases[] = {
        {125, 22, in, "centre"},
        {8, 22, in, "inside the left half disc"},
        {241, 22, in, "inside the right half disc"},
        {0, 0, out, "top-left corner"},
        {249, 0, out, "top-right corner"},
        {0, 44, out, "bottom-left corner"},
        {249, 44, out, "bottom-right corner"},
        {125, 0, line, "top line"},
        {125, 44, line, "bottom line"},
        {228, 0, line, "end of the top line"},
    };
    for (const auto& c : cases) EXPECT_EQ(pixel(image, c.x, c.y), c.expected) << c.where;
}

TEST(ArcBoxCanvas, ChildOfTheFrameWithTheOuterColour) {
    REQUIRE_TOOLKIT();
    auto frame = make_frame();
    // The result is a plain pointer, and the canvas belongs to the frame as its child, so the test
    // doesn't delete it.
    wxWindow* canvas = arc_box_canvas(frame.get(), 250, 45, wxColour("#fafafa"), *wxWHITE, wxColour("#067586"));
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetParent(), frame.get());
    EXPECT_EQ(canvas->GetSize(), wxSize(250, 45));
    EXPECT_EQ(canvas->GetBackgroundColour(), wxColour("#fafafa"));
}

// ---- pictures ----

class Picture : public test_support::ScratchDir {
protected:
    // The base class sets up the scratch folder before the skip, because its TearDown runs for a
    // skipped test as well.
    void SetUp() override {
        ScratchDir::SetUp();
        if (!test_support::toolkit_ready()) GTEST_SKIP() << "no X display (DISPLAY unset)";
    }
};

TEST_F(Picture, RescaledToTheAskedSizeKeepingColourAndAlpha) {
    // 60 × 20: red left half, blue right half, the top 5 rows fully transparent.
    wxImage source(60, 20);
    // Gives the image an alpha channel, which must exist before single pixels can be given a value
    // in it.
    source.SetAlpha();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            if (x < 30)
                source.SetRGB(x, y, 255, 0, 0);
            else
                source.SetRGB(x, y, 0, 0, 255);
            source.SetAlpha(x, y, y < 5 ? 0 : 255);
        }
    ASSERT_TRUE(source.SaveFile(path("two.png"), wxBITMAP_TYPE_PNG));

    // Width shrinks from 60 to 40 and height doubles from 20, so the colours now meet at x = 20
    // and the transparent part covers rows 0 to 9. The probes at columns 5 and 35 and rows 0 and
    // 35 stay clear of both borders, where scaling may blend.
    const wxBitmap bitmap = photoimage_cleate(path("two.png"), 40, 40);
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetSize(), wxSize(40, 40));
    const wxImage image = bitmap.ConvertToImage();
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(image.GetAlpha(5, 0), 0) << "transparent rows stay transparent";
    EXPECT_EQ(image.GetAlpha(5, 35), 255);
    EXPECT_EQ(pixel(image, 5, 35), wxColour(255, 0, 0));
    EXPECT_EQ(pixel(image, 35, 35), wxColour(0, 0, 255));
}

TEST_F(Picture, PaletteImagesScaleWithoutBlending) {
    // A 2 × 2 checkerboard saved with a palette: blending would invent purples.
    wxImage source(2, 2);
    source.SetRGB(0, 0, 255, 0, 0);
    source.SetRGB(1, 1, 255, 0, 0);
    source.SetRGB(1, 0, 0, 0, 255);
    source.SetRGB(0, 1, 0, 0, 255);
    // Makes the PNG writer store a palette instead of full RGB; without it the file would not test
    // the palette case.
    source.SetOption(wxIMAGE_OPTION_PNG_FORMAT, wxPNG_TYPE_PALETTE);
    ASSERT_TRUE(source.SaveFile(path("checker.png"), wxBITMAP_TYPE_PNG));

    const wxImage image = photoimage_cleate(path("checker.png"), 16, 16).ConvertToImage();
    ASSERT_EQ(image.GetSize(), wxSize(16, 16));
    // Each source pixel becomes an 8 × 8 block and blending would show along the block borders, so
    // the whole image is checked rather than a few points.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const wxColour c = pixel(image, x, y);
            EXPECT_TRUE(c == wxColour(255, 0, 0) || c == wxColour(0, 0, 255))
                << "(" << x << ", " << y << ") is " << c.GetAsString(wxC2S_HTML_SYNTAX);
        }
}

TEST_F(Picture, MissingOrBrokenFilesGiveAPlainPlaceholderOfThatSize) {
    // A PNG cut off after its header, and bytes that are no picture at all.
    wxImage source(30, 30);
    ASSERT_TRUE(source.SaveFile(path("whole.png"), wxBITMAP_TYPE_PNG));
    // A PNG begins with an 8-byte signature and a 25-byte header chunk, 33 bytes in all. Cutting
    // at 40 keeps the size readable but leaves the picture data out.
    test_support::spit(path("cut.png"), test_support::slurp(path("whole.png")).substr(0, 40));
    test_support::spit(path("text.png"), "not a picture");
    for (const char* name : {"missing.png", "cut.png", "text.png"}) {
        const wxBitmap bitmap = photoimage_cleate(path(name), 37, 23);
        ASSERT_TRUE(bitmap.IsOk()) << name;
        EXPECT_EQ(bitmap.GetSize(), wxSize(37, 23)) << name;
        const wxImage image = bitmap.ConvertToImage();
        // This is the centre of the 37 × 23 placeholder, taken as the reference for the fill.
        const wxColour fill = pixel(image, 18, 11);
        EXPECT_EQ(pixel(image, 5, 5), fill) << name << ": the inside is one plain colour";
        EXPECT_NE(pixel(image, 0, 0), fill) << name << ": with an outline";
        EXPECT_GT(fill.Red(), 0x80) << name << ": light, not black";
    }
}

// ---- list and entry refills ----

TEST(Refill, ListboxHoldsExactlyTheNewItems) {
    REQUIRE_TOOLKIT();
    auto frame = make_frame();
    auto* list = new HistoryList(frame.get(), wxFont(wxFontInfo(11)), 8, 235);
    // Three old rows against two new ones: a refill that only overwrote from the top would leave
    // "old 3" behind.
    list->set_items({"old 1", "old 2", "old 3"});
    refresh_listbox(list, {"アプリ", "chrome.exe"});
    EXPECT_EQ(list->items(), (std::vector<std::string>{"アプリ", "chrome.exe"}));
    // The control's own row count is checked beside the stored items, so the two can't drift apart
    // unnoticed.
    ASSERT_EQ(list->rows()->GetItemCount(), 2u);
    refresh_listbox(list, {});
    EXPECT_TRUE(list->items().empty());
    EXPECT_EQ(list->rows()->GetItemCount(), 0u);
}

TEST(Refill, EntryHoldsExactlyTheNewText) {
    REQUIRE_TOOLKIT();
    auto frame = make_frame();
    auto* entry = new wxTextCtrl(frame.get(), wxID_ANY, "previous words");
    // With the cursor behind the old words, a refill that merely inserted its text would append to
    // them and fail the comparison.
    entry->SetInsertionPointEnd();
    refresh_entry(entry, "キーワード|検索");
    EXPECT_EQ(entry->GetValue().utf8_string(), "キーワード|検索");
    // An empty text must clear the entry, not be taken as nothing to do.
    refresh_entry(entry, "");
    EXPECT_TRUE(entry->GetValue().empty());
}

TEST(ListFonts, TheHeadingTakesItsOwnFontAndTheRowsTheirs) {
    REQUIRE_TOOLKIT();
    FramePtr frame(new wxFrame(nullptr, wxID_ANY, "list"));
    // Columns and their heading exist only in report mode, so the style is needed here.
    auto* list = new wxListCtrl(frame.get(), wxID_ANY, wxDefaultPosition, wxSize(300, 200), wxLC_REPORT);
    list->AppendColumn("heading");
    list->InsertItem(0, "row");
    // Rows and heading share a face and differ in size, 11 against 12, so fonts passed on in the
    // wrong order would show.
    const wxFont rows(wxFontInfo(11).FaceName("Meiryo UI"));
    const wxFont heading(wxFontInfo(12).FaceName("Meiryo UI"));
    list_fonts(list, rows, heading);
    // The list is shown and its pending events are handled before the heading's font is read.
    frame->Show();
    test_support::run_event_loop_until_idle();

    const wxFont shown = test_support::list_heading_font(list);
    ASSERT_TRUE(shown.IsOk()) << "the heading has no font of its own";
    EXPECT_EQ(shown.GetFaceName(), "Meiryo UI");
    EXPECT_EQ(shown.GetPointSize(), 12);
    EXPECT_EQ(list->GetFont().GetPointSize(), 11);
}
