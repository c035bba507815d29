// main() for tests that need the toolkit: one application object for the process, on
// the display given by DISPLAY (tests/support/with-display provides one), or on Windows
// on its desktop.
#include "tests/support/wx_test_env.hpp"

#include <wx/app.h>
#include <wx/image.h>

#include <cstdlib>

#ifdef _WIN32
#include <wx/msw/wrapwin.h>
#endif

namespace {
bool g_toolkit_ready = false;
}

bool test_support::toolkit_ready() { return g_toolkit_ready; }

bool test_support::running_under_wine() {
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

void test_support::run_event_loop_until_idle() {
    for (int i = 0; i < 20 && wxTheApp->Pending(); ++i) wxTheApp->Dispatch();
    wxTheApp->ProcessIdle();
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
#ifdef _WIN32
    const bool have_display = true;  // Windows always has its desktop
#else
    const char* display = std::getenv("DISPLAY");
    const bool have_display = display && *display;
#endif
    if (have_display) {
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
