#include "viewer/fonts.hpp"

#include "viewer/utf8.hpp"

#include <wx/menuitem.h>

#include <cstring>

std::string font_face(const char* windows_face) {
#ifdef _WIN32
    return windows_face;
#else
    // Stand-ins the set-up installs: the Japanese UI faces share one CJK family, the
    // Latin ones have metric-compatible twins so the fixed layouts keep their widths.
    for (const char* japanese : {"Meiryo", "Meiryo UI", "Yu Gothic UI"})
        if (std::strcmp(windows_face, japanese) == 0) return "Noto Sans CJK JP";
    if (std::strcmp(windows_face, "Arial") == 0) return "Liberation Sans";
    if (std::strcmp(windows_face, "Calibri") == 0) return "Carlito";
    return windows_face;
#endif
}

wxFont make_font(const teisu::FontSpec& spec) {
    return wxFont(wxFontInfo(spec.points)
                      .FaceName(u8(font_face(spec.face)))
                      .Bold(spec.bold)
                      .Underlined(spec.underline));
}

void menu_item_style(wxMenuItem* item, const teisu::FontSpec& font, const char* foreground, const char* background) {
#if defined(__WXMSW__) && wxUSE_OWNER_DRAWN
    item->SetFont(make_font(font));
    if (foreground) item->SetTextColour(wxColour(foreground));
    if (background) item->SetBackgroundColour(wxColour(background));
#else
    (void)item, (void)font, (void)foreground, (void)background;
#endif
}
