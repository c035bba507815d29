// What the timestamp table's copy menu puts on the clipboard: a cell, a row, the page.
// The copy is pasted into spreadsheets and editors, where a TAB ends a column and a line
// break a row: each TAB, CR or LF inside a value becomes one space, as the report file
// does with line breaks, so that a pasted copy keeps its rows and columns.
#pragma once

#include "viewer/model/table_pages.hpp"

#include <string>
#include <string_view>
#include <vector>

// One value as a cell copy gives it.
std::string copy_cell(std::string_view value);

// The values as cells, joined by TAB, without a line end: a row copy.
std::string copy_line(const std::vector<std::string>& values);

// Rows [st, end) of a view as copy text: one line per row, each ending in CR LF.
std::string page_copy_text(const std::vector<TableRow>& rows, int st, int end, bool easy);
