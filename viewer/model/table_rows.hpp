// Rows of the timestamp table: consecutive samples of one window merged, with the flag
// that tells the simple view where an application's stretch ends.
#pragma once

#include "viewer/model/records.hpp"

#include <array>
#include <string>
#include <vector>

// date, start time, application, title, minutes ("{:.1f}  "), executable, path,
// break flag ("True" / "False").
using TableRow = std::array<std::string, 8>;

std::vector<TableRow> tabledata_calk(const TableData& tabledata);
