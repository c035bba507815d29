// The main of the benchmark programs that need the toolkit: the app is started when a
// display is there, and each benchmark skips itself when wxTheApp is missing.
#pragma once

#include <benchmark/benchmark.h>

#include "platform/platform.hpp"

#include <wx/app.h>

#include <cstdlib>

namespace bench_support {

inline int run_gui_benchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const char* display = std::getenv("DISPLAY");
    bool ready = false;
    if (display && *display) {
        wxApp::SetInstance(new wxApp);
        ready = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
        platform::prepare_heap_for_reports();  // as the viewer does at its start
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (ready) {
        wxTheApp->OnExit();
        wxEntryCleanup();
    }
    return 0;
}

}  // namespace bench_support
