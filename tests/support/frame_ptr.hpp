// A test's own top-level frame, destroyed the toolkit's way (Destroy, not delete) when the
// test ends.
#pragma once

#include <wx/frame.h>

#include <memory>

namespace test_support {

struct FrameDeleter {
    void operator()(wxFrame* frame) const { frame->Destroy(); }
};
using FramePtr = std::unique_ptr<wxFrame, FrameDeleter>;

}  // namespace test_support
