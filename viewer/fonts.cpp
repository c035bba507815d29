#include "viewer/fonts.hpp"

#include "viewer/ui_scale.hpp"
#include "viewer/utf8.hpp"

#include <wx/dcscreen.h>
#include <wx/menuitem.h>

#include <cstring>

#ifdef __WXGTK__
#include <dlfcn.h>
#endif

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

double font_dpi() {
    static const double dpi = [] {
#ifdef __WXGTK__
        // GTK lays fonts out at the screen's font resolution (Xft.dpi); the toolkit library
        // is already loaded, so its two functions are looked up rather than linked.
        using screen_fn = void* (*)();
        using resolution_fn = double (*)(void*);
        const auto screen = reinterpret_cast<screen_fn>(dlsym(RTLD_DEFAULT, "gdk_screen_get_default"));
        const auto resolution = reinterpret_cast<resolution_fn>(dlsym(RTLD_DEFAULT, "gdk_screen_get_resolution"));
        void* default_screen = screen ? screen() : nullptr;
        const double value = default_screen && resolution ? resolution(default_screen) : -1.0;
        return value > 0.0 ? value : 96.0;  // -1: none set, GTK's own default
#else
        const int value = wxScreenDC().GetPPI().y;
        return value > 0 ? static_cast<double>(value) : 96.0;
#endif
    }();
    return dpi;
}

wxFont make_font(const teisu::FontSpec& spec) {
    // Sized so that it is drawn at points × 96/72 × the factor in pixels, whatever the
    // system's font DPI: text grows exactly as the boxes do.
    return wxFont(wxFontInfo(ui_scale::font_points(spec.points, font_dpi()))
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
