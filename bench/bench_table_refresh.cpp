// The timestamp table window's refresh after a rebuild, on the GUI thread: a month in
// which every minute is logged (44,640 samples), the rows worked out and the first page
// shown and painted. Target ≤ 50 ms. Needs a display (tests/support/with-display).
#include "bench/bench_support.hpp"
#include "tests/support/build_report.hpp"
#include "bench/gui_main.hpp"
#include "common/dat_func.hpp"
#include "viewer/model/dataset.hpp"
#include "viewer/model/session.hpp"
#include "viewer/table_window.hpp"
#include "viewer/teisu.hpp"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/frame.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const Date kToday{2025, 12, 31};

using bench_support::run_program;

// October of a year logged every minute, with an empty NG list so every sample counts.
void enter_full_month() {
    const fs::path root = fs::temp_directory_path() / "vexmora-bench-table";
    if (!fs::exists(root / "log" / "20251031-log_bin")) {
        fs::remove_all(root);
        run_program({VEXMORA_GEN_DEMO_LOGS, "--out", (root / "log").string(), "--from", "2025-10-01", "--days", "31",
                     "--seed", "7", "--full"});
    }
    fs::create_directories(root / "Vexmora_Reader");
    fs::current_path(root / "Vexmora_Reader");
    dat_func::dat_write_bin("../dat/ngset.dat", Value::array());
}

}  // namespace

static void BM_TableRefresh_FullMonth(benchmark::State& state) {
    if (!wxTheApp) {
        state.SkipWithError("no display");
        return;
    }
    enter_full_month();
    const Session session = start_session(DataRoot::working_folder(), kToday, Date{2025, 10, 15}, SpanType::month);
    const DataSet& data = session.shown();
    std::size_t samples = 0;
    for (const auto& day : data.tabledata.days) samples += day.records.size();

    auto* frame = new wxFrame(nullptr, wxID_ANY, "Vexmora");
    frame->SetClientSize(1280, 720);
    frame->Show();
    auto* table = new TableWindow(session, frame);
    wxTheApp->ProcessPendingEvents();
    for (auto _ : state) {
        table->table_refresh(data, false);
        table->Update();  // the first page painted, as the user sees it
    }
    state.counters["samples"] = static_cast<double>(samples);
    state.counters["rows"] = table->table_timestamp->number_total;
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

BENCHMARK(BM_TableRefresh_FullMonth)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench_support::run_gui_benchmarks(argc, argv); }
