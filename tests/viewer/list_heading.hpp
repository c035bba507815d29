// The font a report list's heading is drawn in, read back from the control itself: on
// Windows from the native heading window, elsewhere from the generic list's heading child.
#pragma once

#include <wx/font.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>

#ifdef _WIN32
#include <wx/fontutil.h>
#include <wx/msw/wrapcctl.h>
#endif

namespace test_support {

inline wxFont list_heading_font(wxListCtrl* list) {
#ifdef _WIN32
    const HWND heading = ListView_GetHeader(static_cast<HWND>(list->GetHWND()));
    if (!heading) return {};
    const auto font = reinterpret_cast<HFONT>(::SendMessage(heading, WM_GETFONT, 0, 0));
    LOGFONT described{};
    if (!font || !::GetObject(font, sizeof described, &described)) return {};
    return wxFont(wxNativeFontInfo(described, list));
#else
    // The generic control's heading: the strip along its top, above the rows' window (the
    // one it scrolls).
    const auto* generic = dynamic_cast<const wxScrollHelperBase*>(list);
    if (!generic) return {};
    for (wxWindow* child : list->GetChildren())
        if (child != generic->GetTargetWindow() && child->GetPosition() == wxPoint(0, 0) &&
            child->GetSize().y < list->GetClientSize().y)
            return child->GetFont();
    return {};
#endif
}

}  // namespace test_support
