// Rows of the timestamp table: consecutive samples of one window merged, with the flag
// that tells the simple view where an application's stretch ends.
#pragma once

#include "viewer/model/records.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct TableRow {
    std::string date;   // "%Y/%m/%d"
    std::string start;  // "%H:%M:%S" of the row's first sample
    std::string app;
    std::string title;
    // The row's minutes as the table shows them: seconds / 60 rounded to one decimal, so
    // that the simple view's sums add up the figures the detailed view shows.
    double minutes = 0.0;
    std::string exe;
    std::string path;
    bool breaks = true;  // the simple view's group ends with this row
    // The PC whose folder the row comes from (its folder's last name); empty when no
    // other PC is set.
    std::string pc;
    bool operator==(const TableRow&) const = default;
};

std::vector<TableRow> tabledata_calk(const TableData& tabledata);

// minutes / 60 of `seconds`, rounded to one decimal as DECPOINT1 prints it.
double shown_minutes(std::int64_t seconds);

// The minutes as the table and the report file write them: DECPOINT1, "3.0  ".
std::string minutes_text(double minutes);

// The row as eight texts: date, start, application, title, minutes, executable, path,
// and the break flag "True" / "False".
std::array<std::string, 8> row_texts(const TableRow& row);
