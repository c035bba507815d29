/*
 * Builds the copy text in layers: copy_cell blanks separators inside a value, copy_line joins such
 * cells, and page_copy_text ends each line.
 */
#include "viewer/model/table_copy.hpp"

std::string copy_cell(std::string_view value) {
    std::string cell(value);
    for (char& c : cell)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return cell;
}

std::string copy_line(const std::vector<std::string>& values) {
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) line += '\t';
        line += copy_cell(values[i]);
    }
    return line;
}

std::string page_copy_text(const std::vector<TableRow>& rows, int st, int end, bool easy) {
    std::string text;
    // The range has to lie within rows; an empty one gives empty text.
    for (int i = st; i < end; ++i) text += copy_line(shown_values(rows[i], easy)) + "\r\n";
    return text;
}
