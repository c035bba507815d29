#include "viewer/model/table_rows.hpp"

#include "common/daylog.hpp"
#include "viewer/model/teisu_model.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace {

constexpr std::int64_t SECONDS_PER_DAY = 86'400;

// Seconds since midnight of "HH:MM:SS". Our logger never writes anything else; a stamp
// of another form counts as midnight rather than stopping the table.
std::int64_t stamp_seconds(std::string_view stamp) { return std::max(0, daylog::stamp_seconds(stamp)); }

bool same_window(const LogRecord& a, const LogRecord& b) {
    return a.app == b.app && a.title == b.title && a.exe == b.exe && a.path == b.path;
}

}  // namespace

std::vector<TableRow> tabledata_calk(const TableData& tabledata) {
    const TextPool& texts = *tabledata.texts;

    std::size_t samples = 0;
    for (const auto& day : tabledata.days) samples += day.records.size();
    std::vector<TableRow> rows;
    rows.reserve(samples);

    // Rounding goes through the decimal text, which costs more than the rest of a row, and
    // a month's runs share few distinct lengths: round each length once.
    std::unordered_map<std::int64_t, double> minutes_of;
    const auto minutes = [&](std::int64_t seconds) {
        auto it = minutes_of.find(seconds);
        if (it == minutes_of.end()) it = minutes_of.emplace(seconds, shown_minutes(seconds)).first;
        return it->second;
    };

    // A run of one PC goes on across the other PCs' samples: the state of each PC's open
    // run, found by its PC (one PC: one state, and the rows are as they always were).
    struct OpenRun {
        TextId pc = TextPool::EMPTY;
        const StampedRecord* first = nullptr;
        std::size_t row = 0;  // its row, made when the run began
        std::int64_t seconds = 0;
        std::int64_t previous_time = 0;
        std::int64_t previous_span = 0;
    };
    std::vector<OpenRun> open;
    for (const auto& day : tabledata.days) {
        const auto& records = day.records;
        if (records.empty()) continue;
        const bool by_pc = day.pcs.size() == records.size();
        open.clear();
        const auto close_run = [&](OpenRun& run, bool break_after) {
            rows[run.row].minutes = minutes(run.seconds);
            rows[run.row].breaks = break_after;
        };
        const auto begin_run = [&](OpenRun& run, const StampedRecord& sample, std::int64_t time) {
            const LogRecord& r = sample.record;
            // Rows are made as runs begin, so they stand in the order of their start.
            rows.push_back(TableRow{day.date, std::string(texts.view(sample.stamp)), std::string(texts.view(r.app)),
                                    std::string(texts.view(r.title)), 0.0, std::string(texts.view(r.exe)),
                                    std::string(texts.view(r.path)), true, std::string(texts.view(run.pc))});
            run.first = &sample;
            run.row = rows.size() - 1;
            run.seconds = 0;
            run.previous_time = time;
            run.previous_span = r.timespan;
        };

        for (std::size_t i = 0; i < records.size(); ++i) {
            const StampedRecord& sample = records[i];
            const TextId pc = by_pc ? day.pcs[i] : TextPool::EMPTY;
            const std::int64_t time = stamp_seconds(texts.view(sample.stamp));
            auto run = std::find_if(open.begin(), open.end(), [pc](const OpenRun& o) { return o.pc == pc; });
            if (run == open.end()) {
                open.push_back(OpenRun{pc});
                run = open.end() - 1;
                begin_run(*run, sample, time);
            } else {
                std::int64_t elapsed = time - run->previous_time;
                // A clock set back: count it as running on into the next day, which is a gap.
                if (elapsed < 0) elapsed += SECONDS_PER_DAY;
                // elapsed > 1.5 × span, kept in integers.
                const bool gap = 2 * elapsed > 3 * run->previous_span;
                if (gap || !same_window(sample.record, run->first->record)) {
                    close_run(*run, gap || sample.record.app != run->first->record.app);
                    begin_run(*run, sample, time);
                }
            }
            run->seconds += sample.record.timespan;
            run->previous_time = time;
            run->previous_span = sample.record.timespan;
        }
        for (auto& run : open) close_run(run, true);
    }
    return rows;
}

double shown_minutes(std::int64_t seconds) {
    // The shown text read back: exactly the figure a reader of the table sees.
    const std::string text = fmt::format("{:.1f}", static_cast<double>(seconds) / 60.0);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string minutes_text(double minutes) { return fmt::format(teisu::DECPOINT1, minutes); }

std::array<std::string, 8> row_texts(const TableRow& row) {
    return {row.date, row.start, row.app, row.title, minutes_text(row.minutes), row.exe, row.path,
            row.breaks ? "True" : "False"};
}
