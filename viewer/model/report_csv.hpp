// The CSV report file: the shown report and its timestamp table as one UTF-8 text that
// spreadsheet programs open directly. Built whole in memory, without any window.
#pragma once

#include "viewer/model/dataset.hpp"

#include <array>
#include <string>
#include <string_view>

namespace csv_teisu {

// Column labels: days of a week or month, and months of a year.
inline constexpr const char* GRAPHTITLE2 = "%m/%d";
inline constexpr const char* GRAPHTITLE3 = "%b";
inline constexpr const char* TOTAL_LABEL = "total";
inline constexpr const char* BOM = "\xEF\xBB\xBF";
inline constexpr const char* NEWLINE = "\r\n";
// The table's columns in the order the file writes them (the title last, so a comma in
// it only adds fields at the end of its line).
inline constexpr std::array<const char*, 7> CSV_TABLE_HEAD = {"日付",   "開始時刻", "アプリ", "時間[min]",
                                                              "実行ファイル", "パス",     "タイトル"};
// With other PCs set, the table names each row's PC in a column after アプリ, as the
// table window does; with none, the table is as it always was.
inline constexpr const char* PC_HEAD = "PC";
inline constexpr std::size_t PC_COLUMN = 3;
// The extension a report file gets when its name has none.
inline constexpr const char* FILE_EXTENSION = "csv";

}  // namespace csv_teisu

// The whole file text: byte-order mark, the summary lines, two empty lines, the table
// head and one line per table row (with a PC column when other PCs are set); every line
// ends with CR LF. Fields are written as they
// are, never quoted; only CR and LF inside a text become a space each, so that no name or
// title can start a new line.
std::string report_csv(const DataSet& data);

// Writes report_csv(data) to `path` in one go, replacing an existing file. False when the
// file cannot be written; the old file, if any, is then unchanged.
bool report_csv_write(const std::string& path, const DataSet& data);

// The name the save dialog answered, with ".csv" added when its last component has no
// extension (a name ending in "." gets "csv"). An empty answer stays empty.
std::string report_csv_filename(std::string_view chosen);
