// The timestamp table's views and pages, without a window: the simple view's groups, the
// values each view shows and the paging arithmetic (the copy texts: table_copy).
#pragma once

#include "viewer/model/table_rows.hpp"

#include <optional>
#include <string>
#include <vector>

// One simple row per group of one PC's detailed rows ending at a break flag, where its
// first row stands; its minutes are the group's sum. Rows after the last flagged row of
// their PC belong to no simple row.
std::vector<TableRow> easy_rows(const std::vector<TableRow>& rows);

// Index of the last row whose date and start time are not later than the given ones,
// looking through every row (times go back when the clock was set back); 0 when every
// row is later (and for no rows).
int row_number_calk(const std::vector<TableRow>& rows, const std::string& date, const std::string& time);

// The values a view shows of a row: simple view without the title, detailed with it.
std::vector<std::string> shown_values(const TableRow& row, bool easy);

struct PageRange {
    int st = 0;
    int end = 0;
    bool operator==(const PageRange&) const = default;
};

// The page that holds row n.
PageRange page_of(int n, int number_total);

// The page after moving `pages` pages from `from`; nothing when the move does nothing.
std::optional<PageRange> page_move(PageRange from, int number_total, int pages);

// "st - end / total".
std::string range_text(int st, int end, int number_total);
