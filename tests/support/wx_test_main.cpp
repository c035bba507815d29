// main() for tests that need the toolkit: one application object for the process, on
// the display given by DISPLAY (tests/support/with-display provides one).
#include "tests/support/wx_test_env.hpp"

#include <wx/app.h>
#include <wx/image.h>

#include <cstdlib>

namespace {
bool g_toolkit_ready = false;
}

bool test_support::toolkit_ready() { return g_toolkit_ready; }

void test_support::run_event_loop_until_idle() {
    for (int i = 0; i < 20 && wxTheApp->Pending(); ++i) wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
        wxApp::SetInstance(new wxApp);
        g_toolkit_ready = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
        if (g_toolkit_ready) wxImage::AddHandler(new wxPNGHandler);
    }
    const int result = RUN_ALL_TESTS();
    if (g_toolkit_ready) {
        wxTheApp->OnExit();
        wxEntryCleanup();
    }
    return result;
}
