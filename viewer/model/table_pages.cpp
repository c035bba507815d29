#include "viewer/model/table_pages.hpp"

#include "viewer/model/teisu_model.hpp"

#include <algorithm>

std::vector<TableRow> easy_rows(const std::vector<TableRow>& rows) {
    // Each PC's rows make their own groups (another PC's rows may stand between two rows
    // of one group); a group stands where its first row stands.
    std::vector<TableRow> out;
    std::vector<bool> whole;
    struct Open {
        const std::string* pc;
        std::size_t place;
        double sum;
    };
    std::vector<Open> open;
    for (const auto& row : rows) {
        auto group = std::find_if(open.begin(), open.end(), [&](const Open& o) { return *o.pc == row.pc; });
        if (group == open.end()) {
            out.push_back(row);
            whole.push_back(false);
            open.push_back({&row.pc, out.size() - 1, 0.0});
            group = open.end() - 1;
        }
        group->sum += row.minutes;
        if (row.breaks) {
            out[group->place].minutes = group->sum;
            out[group->place].breaks = true;
            whole[group->place] = true;
            open.erase(group);
        }
    }
    // Rows after the last flagged row of their PC belong to no simple row.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < out.size(); ++i)
        if (whole[i]) {
            if (kept != i) out[kept] = std::move(out[i]);
            ++kept;
        }
    out.resize(kept);
    return out;
}

int row_number_calk(const std::vector<TableRow>& rows, const std::string& date, const std::string& time) {
    // Both formats are zero-padded and fixed-width, so the texts order as the moments do.
    // The whole list is looked through: after the clock was set back a later row can
    // start earlier, and the last row not later than the moment is the one meant.
    const std::string moment = date + " " + time;
    int found = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].date + " " + rows[i].start <= moment) found = static_cast<int>(i);
    return found;
}

std::vector<std::string> shown_values(const TableRow& row, bool easy) {
    if (easy) return {row.date, row.start, row.app, minutes_text(row.minutes), row.exe, row.path};
    return {row.date, row.start, row.app, row.title, minutes_text(row.minutes), row.exe, row.path};
}

PageRange page_of(int n, int number_total) {
    const int page = n / teisu::TABLE_ROWMAX;
    const int st = teisu::TABLE_ROWMAX * page;
    return {st, std::min(teisu::TABLE_ROWMAX * (page + 1), number_total)};
}

std::optional<PageRange> page_move(PageRange from, int number_total, int pages) {
    if ((from.st == 0 && pages < 0) || (from.end == number_total && pages > 0)) return std::nullopt;
    int st = from.st + teisu::TABLE_ROWMAX * pages;
    if (st < 0) st = 0;
    // Never an empty page: beyond the end means the last page.
    if (st >= number_total) st = (number_total - 1) / teisu::TABLE_ROWMAX * teisu::TABLE_ROWMAX;
    return PageRange{st, std::min(st + teisu::TABLE_ROWMAX, number_total)};
}

std::string range_text(int st, int end, int number_total) {
    return std::to_string(st) + " - " + std::to_string(end) + " / " + std::to_string(number_total);
}
