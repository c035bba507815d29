// The committed pictures and window icon load through the toolkit at the sizes the viewer
// shows them, and carry a visible glyph on a transparent background.
#include "tests/support/wx_test_env.hpp"
#include "viewer/guilib.hpp"

#include <wx/iconbndl.h>
#include <wx/image.h>

#include <set>
#include <string>

namespace {

const std::string kAssets = std::string(VEXMORA_SOURCE_DIR) + "/assets/";

struct Coverage {
    int transparent = 0;  // alpha 0
    int solid = 0;        // alpha 255
    int glyph_grey = 0;   // solid and within a few steps of #575757
};

Coverage coverage(const wxImage& image) {
    Coverage c;
    if (!image.HasAlpha()) return c;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            const int a = image.GetAlpha(x, y);
            if (a == 0) ++c.transparent;
            if (a != 255) continue;
            ++c.solid;
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            if (std::abs(r - 0x57) <= 4 && std::abs(g - 0x57) <= 4 && std::abs(b - 0x57) <= 4) ++c.glyph_grey;
        }
    return c;
}

TEST(Assets, PicturesLoadAtTheirShownSizes) {
    REQUIRE_TOOLKIT();
    struct Case {
        const char* name;
        int size;
    };
    const Case cases[] = {
        {"config_mark.png", 40}, {"book_mark.png", 40},  {"comment_mark.png", 40}, {"twitter_mark.png", 40},
        {"copy_mark.png", 40},   {"table_mark.png", 40}, {"import_mark.png", 40},  {"search_glass.png", 40},
        {"search_glass.png", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.size));
        wxImage source;
        ASSERT_TRUE(source.LoadFile(wxString::FromUTF8(kAssets + "picture/" + c.name), wxBITMAP_TYPE_PNG));
        EXPECT_EQ(source.GetSize(), wxSize(128, 128));

        const wxBitmap shown = photoimage_cleate(kAssets + "picture/" + c.name, c.size, c.size);
        ASSERT_TRUE(shown.IsOk());
        EXPECT_EQ(shown.GetSize(), wxSize(c.size, c.size));
        const Coverage cov = coverage(shown.ConvertToImage());
        const int area = c.size * c.size;
        // A glyph in the character grey over a background that shows through.
        EXPECT_GT(cov.transparent, area / 5);
        EXPECT_GT(cov.glyph_grey, area / 40);
        EXPECT_LT(cov.solid, area * 4 / 5);
    }
}

TEST(Assets, WindowIconHoldsItsFourSizes) {
    REQUIRE_TOOLKIT();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO)) wxImage::AddHandler(new wxICOHandler);
    const wxIconBundle bundle(wxString::FromUTF8(kAssets + "icon.ico"), wxBITMAP_TYPE_ICO);
    ASSERT_TRUE(bundle.IsOk());
    ASSERT_EQ(bundle.GetIconCount(), 4u);
    std::set<int> sides;
    for (size_t i = 0; i < bundle.GetIconCount(); ++i) {
        const wxIcon icon = bundle.GetIconByIndex(i);
        SCOPED_TRACE(icon.GetWidth());
        ASSERT_TRUE(icon.IsOk());
        EXPECT_EQ(icon.GetWidth(), icon.GetHeight());
        sides.insert(icon.GetWidth());
        wxBitmap bitmap;
        bitmap.CopyFromIcon(icon);
        const wxImage image = bitmap.ConvertToImage();
        const Coverage cov = coverage(image);
        const int area = icon.GetWidth() * icon.GetHeight();
        EXPECT_GT(cov.solid, area / 2);  // the rounded square fills most of it
        EXPECT_GT(cov.transparent, 0);   // its corners are cut off
        // The teal of the square at its left edge, halfway down.
        const int y = icon.GetHeight() / 2, x = icon.GetWidth() / 8;
        EXPECT_EQ(wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)), wxColour("#067586"));
    }
    EXPECT_EQ(sides, (std::set<int>{16, 32, 48, 256}));
}

}  // namespace
