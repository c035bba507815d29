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

    for (const auto& day : tabledata.days) {
        const auto& records = day.records;
        if (records.empty()) continue;

        // With other PCs set each sample has its PC, and a run stays on one PC.
        const bool by_pc = day.pcs.size() == records.size();
        const auto pc_of = [&](std::size_t i) { return by_pc ? day.pcs[i] : TextPool::EMPTY; };
        std::size_t run_start = 0;
        const StampedRecord* run_first = &records[0];
        std::int64_t run_seconds = records[0].record.timespan;
        std::int64_t previous_time = stamp_seconds(texts.view(records[0].stamp));
        std::int64_t previous_span = records[0].record.timespan;

        const auto close_run = [&](bool break_after) {
            const LogRecord& r = run_first->record;
            rows.push_back(TableRow{day.date, std::string(texts.view(run_first->stamp)), std::string(texts.view(r.app)),
                                    std::string(texts.view(r.title)), minutes(run_seconds),
                                    std::string(texts.view(r.exe)), std::string(texts.view(r.path)), break_after,
                                    std::string(texts.view(pc_of(run_start)))});
        };

        for (std::size_t i = 1; i < records.size(); ++i) {
            const StampedRecord& sample = records[i];
            const std::int64_t time = stamp_seconds(texts.view(sample.stamp));
            std::int64_t elapsed = time - previous_time;
            // A clock set back: count it as running on into the next day, which is a gap.
            if (elapsed < 0) elapsed += SECONDS_PER_DAY;
            // elapsed > 1.5 × span, kept in integers.
            const bool gap = 2 * elapsed > 3 * previous_span;

            const bool other_pc = pc_of(i) != pc_of(run_start);
            if (gap || other_pc || !same_window(sample.record, run_first->record)) {
                close_run(gap || other_pc || sample.record.app != run_first->record.app);
                run_first = &sample;
                run_start = i;
                run_seconds = 0;
            }
            run_seconds += sample.record.timespan;
            previous_time = time;
            previous_span = sample.record.timespan;
        }
        close_run(true);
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
