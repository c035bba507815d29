// Where the system puts a message box. A box belongs to the window it speaks for and
// stands centred on it; on Windows the box's own placement does not always do that (the
// second box in a row may open in the screen's top-left corner), so the box is moved
// onto its owner once it has its size.
#pragma once

namespace platform {

// While it lives, a message box this thread opens is centred on `owner` (a native
// top-level window handle: HWND on Windows), kept inside the owner's monitor's work area.
// No owner, or a system that centres transient dialogs itself (X11 toolkits): nothing.
class CentreNextBox {
public:
    explicit CentreNextBox(void* owner);
    ~CentreNextBox();
    CentreNextBox(const CentreNextBox&) = delete;
    CentreNextBox& operator=(const CentreNextBox&) = delete;
};

}  // namespace platform
