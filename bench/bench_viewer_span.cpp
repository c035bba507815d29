// A click on a span label in the main window, to the new report drawn: the worker's
// build, the hand-off on the GUI thread, the labels and the chart painted. A full year of
// minute samples (525,600 samples, 365 day files) in the page cache. Target: Year
// ≤ 100 ms; with the day digests the viewer keeps, Year ≤ 50 ms and three PCs' Year
// ≤ 70 ms. Needs a display (tests/support/with-display).
#include "bench/bench_support.hpp"
#include "tests/support/build_report.hpp"
#include "bench/gui_main.hpp"
#include "viewer/graph.hpp"
#include "viewer/model/dataset.hpp"
#include "viewer/model/session.hpp"
#include "viewer/teisu.hpp"
#include "viewer/widget_make.hpp"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/frame.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

const Date kToday{2025, 12, 31};

// The same full year as the whole-process benchmark, with the viewer's pictures beside it.
void enter_full_year() {
    const fs::path root = fs::temp_directory_path() / "vexmora-bench-full";
    if (!fs::exists(root / "log" / "20251231-log_bin")) {
        fs::remove_all(root);
        bench_support::run_program({VEXMORA_GEN_DEMO_LOGS, "--out", (root / "log").string(), "--from", "2025-01-01",
                                    "--days", "365", "--seed", "7", "--full"});
    }
    const fs::path work = root / "Vexmora_Reader";
    fs::create_directories(work);
    fs::remove_all(work / "picture");
    fs::copy(fs::path(VEXMORA_SOURCE_DIR) / "assets" / "picture", work / "picture", fs::copy_options::recursive);
    fs::current_path(work);
}

// The three PCs' full years of the whole-process benchmark: this PC's year above and two
// more listed in pcfolders.dat.
void enter_three_pcs() {
    enter_full_year();
    const fs::path one = fs::temp_directory_path() / "vexmora-bench-full";
    const fs::path root = fs::temp_directory_path() / "vexmora-bench-full-3pcs";
    const std::pair<const char*, const char*> others[] = {{"laptop", "8"}, {"desk", "9"}};
    for (const auto& [name, seed] : others) {
        if (fs::exists(root / name / "20251231-log_bin")) continue;
        fs::remove_all(root / name);
        bench_support::run_program({VEXMORA_GEN_DEMO_LOGS, "--out", (root / name).string(), "--from", "2025-01-01",
                                    "--days", "365", "--seed", seed, "--full"});
    }
    const fs::path work = root / "Vexmora_Reader";
    fs::create_directories(work);
    fs::create_directories(root / "dat");
    std::ofstream(root / "dat" / "logdir.dat", std::ios::binary) << (one / "log").string() << "/";
    std::ofstream(root / "dat" / "pcfolders.dat", std::ios::binary) << "\x92\xaa../laptop/\xa8../desk/";
    fs::remove_all(work / "picture");
    fs::copy(fs::path(VEXMORA_SOURCE_DIR) / "assets" / "picture", work / "picture", fs::copy_options::recursive);
    fs::current_path(work);
}

// Delivers events until the rebuild has been handed to the window; the wait between
// looks is short beside the figure it would otherwise blur.
bool deliver_until_idle(const GUI_design& g) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (g.process_flag) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        wxTheApp->ProcessPendingEvents();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

void span_click(benchmark::State& state, SpanType span, bool three_pcs = false) {
    if (!wxTheApp) {
        state.SkipWithError("no display");
        return;
    }
    if (three_pcs) enter_three_pcs();
    else enter_full_year();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Vexmora  1.0.100");
    frame->SetClientSize(1280, 720);
    frame->Show();
    // Built for the folder the window runs in, as the viewer does.
    Session session = start_session(DataRoot::working_folder(), kToday, kToday);
    {
        GUI_design g(session, frame, [] { return kToday; });
        wxTheApp->ProcessPendingEvents();
        frame->Update();
        const SpanType other = span == SpanType::week ? SpanType::month : SpanType::week;
        for (auto _ : state) {
            g.scalebtn_click(other);  // untimed: back to another span first
            if (!deliver_until_idle(g)) {
                state.SkipWithError("the rebuild did not finish");
                break;
            }
            frame->Update();
            const auto start = std::chrono::steady_clock::now();
            g.scalebtn_click(span);
            if (!deliver_until_idle(g)) {
                state.SkipWithError("the rebuild did not finish");
                break;
            }
            frame->Update();  // every control and the chart painted, as the user sees them
            const auto end = std::chrono::steady_clock::now();
            state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        }
        state.counters["days"] = session.shown().days;
    }
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

}  // namespace

static void BM_ClickYear(benchmark::State& s) { span_click(s, SpanType::year); }
static void BM_ClickMonth(benchmark::State& s) { span_click(s, SpanType::month); }
static void BM_ClickWeek(benchmark::State& s) { span_click(s, SpanType::week); }
static void BM_ClickYear3Pcs(benchmark::State& s) { span_click(s, SpanType::year, true); }

BENCHMARK(BM_ClickYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ClickMonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ClickWeek)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ClickYear3Pcs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) { return bench_support::run_gui_benchmarks(argc, argv); }
