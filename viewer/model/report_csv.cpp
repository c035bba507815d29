#include "viewer/model/report_csv.hpp"

#include "common/file_io.hpp"
#include "viewer/model/calklib.hpp"
#include "viewer/model/table_rows.hpp"

#include <cstddef>

namespace {

// Fields are never quoted, so a line break inside a text would split its line in two;
// it becomes a space. Everything else (commas, quotes, tabs) is written unchanged.
void append_field(std::string& out, std::string_view text) {
    for (const char c : text) out += (c == '\r' || c == '\n') ? ' ' : c;
}

void end_line(std::string& out) { out += csv_teisu::NEWLINE; }

std::string column_label(const DataSet& data, int bar) {
    if (data.type == SpanType::year)
        return format_date(add_months(data.date, bar), csv_teisu::GRAPHTITLE3).value_or("");
    return format_date(add_days(data.date, bar), csv_teisu::GRAPHTITLE2).value_or("");
}

}  // namespace

std::string report_csv(const DataSet& data) {
    const std::vector<TableRow> rows = tabledata_calk(data.tabledata);

    std::string out;
    // Rows are short; a rough guess saves most of the regrowth for a year of rows.
    out.reserve(1024 + rows.size() * 160);
    out += csv_teisu::BOM;

    append_field(out, data.graph_title_jp);
    end_line(out);
    append_field(out, data.searchkey);
    end_line(out);
    out += calklib::one_decimal(data.total);
    out += teisu::UNIT_B;
    end_line(out);
    end_line(out);

    for (int bar = 0; bar < data.bars; ++bar) {
        out += ',';
        out += column_label(data, bar);
    }
    out += ',';
    out += csv_teisu::TOTAL_LABEL;
    end_line(out);

    for (std::size_t i = 0; i < data.apps.size(); ++i) {
        append_field(out, data.apps[i]);
        if (i < data.val.size()) {
            for (const double h : data.val[i]) {
                out += ',';
                out += calklib::one_decimal(h);
            }
        }
        // The sum of the unrounded bars, rounded once: it may differ from the cells' sum.
        out += ',';
        out += calklib::one_decimal(data.entry_hours(i));
        end_line(out);
    }
    end_line(out);
    end_line(out);

    const bool pcs = data.several_pcs();
    for (std::size_t i = 0; i < csv_teisu::CSV_TABLE_HEAD.size(); ++i) {
        if (i > 0) out += ',';
        if (pcs && i == csv_teisu::PC_COLUMN) {
            out += csv_teisu::PC_HEAD;
            out += ',';
        }
        out += csv_teisu::CSV_TABLE_HEAD[i];
    }
    end_line(out);

    // The title last; the break flag is for the table window only.
    for (const TableRow& row : rows) {
        const std::string minutes = minutes_text(row.minutes);
        const std::string_view fields[] = {row.date, row.start, row.app, minutes, row.exe, row.path, row.title};
        for (std::size_t i = 0; i < std::size(fields); ++i) {
            if (i > 0) out += ',';
            if (pcs && i == csv_teisu::PC_COLUMN) {
                append_field(out, row.pc);
                out += ',';
            }
            append_field(out, fields[i]);
        }
        end_line(out);
    }
    return out;
}

bool report_csv_write(const std::string& path, const DataSet& data) {
    return file_io::replace_file(path, report_csv(data));
}

std::string report_csv_filename(std::string_view chosen) {
    if (chosen.empty()) return {};
#ifdef _WIN32
    const std::size_t slash = chosen.find_last_of("/\\");
#else
    const std::size_t slash = chosen.find_last_of('/');
#endif
    const std::size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
    const std::string_view name = chosen.substr(name_start);
    const std::size_t dot = name.find_last_of('.');
    std::string out(chosen);
    // A leading dot names a hidden file, not an extension.
    if (dot == std::string_view::npos || dot == 0) {
        out += '.';
        out += csv_teisu::FILE_EXTENSION;
    } else if (dot + 1 == name.size()) {
        out += csv_teisu::FILE_EXTENSION;
    }
    return out;
}
