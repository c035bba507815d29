/*
 * Checks how a Windows face name becomes the face used on the running platform, and how a font
 * spec becomes a toolkit font or the style of a menu entry. One table of face pairs, chosen at
 * compile time, feeds both the name mapping test and the font test, so a pair added there is
 * checked for its mapping, its installation and the font built from it. The mapping test works on
 * plain strings; the others build toolkit objects and so ask for the toolkit first.
 */
#include "viewer/fonts.hpp"

#include "tests/support/wx_test_env.hpp"

#include <wx/dcmemory.h>
#include <wx/fontenum.h>
#include <wx/menu.h>

#include <gtest/gtest.h>

namespace {

struct FaceCase {
    const char* windows_face;
    const char* expected;  // the face asked for on this platform
};

#ifdef _WIN32
// On Windows the expected face is the one given, so here the table proves that names pass through
// unchanged.
const FaceCase kFaces[] = {{"Meiryo", "Meiryo"}, {"Meiryo UI", "Meiryo UI"}, {"Yu Gothic UI", "Yu Gothic UI"},
                           {"Arial", "Arial"},   {"Calibri", "Calibri"}};
#else
const FaceCase kFaces[] = {{"Meiryo", "Noto Sans CJK JP"}, {"Meiryo UI", "Noto Sans CJK JP"},
                           {"Yu Gothic UI", "Noto Sans CJK JP"}, {"Arial", "Liberation Sans"},
                           {"Calibri", "Carlito"}};
#endif

}  // namespace

TEST(FontFace, WindowsFacesAndTheirStandIns) {
    for (const auto& c : kFaces) EXPECT_EQ(font_face(c.windows_face), c.expected) << c.windows_face;
    EXPECT_EQ(font_face("DejaVu Sans"), "DejaVu Sans") << "faces without a stand-in pass through";
}

TEST(MakeFont, EveryFaceIsInstalledAndCarriesTheSpec) {
    REQUIRE_TOOLKIT();
    for (const auto& c : kFaces) {
        // An uninstalled face would silently fall back to some default family.
        EXPECT_TRUE(wxFontEnumerator::IsValidFacename(c.expected)) << c.expected << " is not installed";
        // The values after the face are the point size, bold and underline, as the checks below
        // read them back.
        const teisu::FontSpec spec{c.windows_face, 13, true, true};
        const wxFont font = make_font(spec);
        ASSERT_TRUE(font.IsOk()) << c.windows_face;
        EXPECT_EQ(font.GetFaceName(), c.expected);
        EXPECT_EQ(font.GetPointSize(), 13);
        EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_BOLD);
        EXPECT_TRUE(font.GetUnderlined());
    }
    // With the last two values left out, the spec has to default to normal weight and no
    // underline.
    const wxFont plain = make_font(teisu::FontSpec{"Arial", 11});
    EXPECT_EQ(plain.GetWeight(), wxFONTWEIGHT_NORMAL);
    EXPECT_FALSE(plain.GetUnderlined());
}

TEST(MakeFont, JapaneseTextHasGlyphsInTheUiFace) {
    REQUIRE_TOOLKIT();
    wxBitmap bitmap(200, 50);
    wxMemoryDC dc(bitmap);
    dc.SetFont(make_font(teisu::FontSpec{"Meiryo", 12}));
    const wxSize one = dc.GetTextExtent(wxString::FromUTF8("今"));
    const wxSize five = dc.GetTextExtent(wxString::FromUTF8("今日の合計"));
    // Extents of zero would satisfy the width comparison below, since 0 is 5 × 0, so they are
    // ruled out first.
    EXPECT_GT(one.x, 0);
    EXPECT_GT(one.y, 0);
    // CJK glyphs are full width: five of them are about five times one.
    EXPECT_NEAR(five.x, 5 * one.x, one.x / 2);
}

TEST(MenuItemStyle, OwnerDrawnMenusTakeTheFontAndTheColoursGiven) {
    REQUIRE_TOOLKIT();
#if defined(__WXMSW__) && wxUSE_OWNER_DRAWN
    wxMenu menu;
    auto* styled = new wxMenuItem(&menu, wxID_ANY, "styled");
    auto* font_only = new wxMenuItem(&menu, wxID_ANY, "font only");
    menu.Append(styled);
    menu.Append(font_only);
    // The colours are read before styling, so the comparison at the end holds under whatever theme
    // the desktop has.
    const wxColour text_before = font_only->GetTextColour();
    const wxColour back_before = font_only->GetBackgroundColour();
    menu_item_style(styled, teisu::FontSpec{"Arial", 13, true}, "#123456", "#abcdef");
    menu_item_style(font_only, teisu::FontSpec{"Calibri", 9});
    EXPECT_EQ(styled->GetFont().GetFaceName(), "Arial");
    EXPECT_EQ(styled->GetFont().GetPointSize(), 13);
    EXPECT_EQ(styled->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(styled->GetTextColour(), wxColour(0x12, 0x34, 0x56));
    EXPECT_EQ(styled->GetBackgroundColour(), wxColour(0xab, 0xcd, 0xef));
    EXPECT_EQ(font_only->GetFont().GetFaceName(), "Calibri");
    EXPECT_EQ(font_only->GetFont().GetPointSize(), 9);
    EXPECT_EQ(font_only->GetTextColour(), text_before) << "no colour given: the entry keeps its own";
    EXPECT_EQ(font_only->GetBackgroundColour(), back_before);
#else
    GTEST_SKIP() << "only owner-drawn menus take a font per entry";
#endif
}
