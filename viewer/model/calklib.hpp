// Calendar and list routines shared by the report model and the windows.
#pragma once

#include "viewer/model/date.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace calklib {

// A mapping from name to number that keeps the order in which names were first added.
using NameValues = std::vector<std::pair<std::string, double>>;

int monthdays(const Date& date);  // 28 to 31
int yeardays(const Date& date);   // 365 or 366

// `count` axis labels: index i gets the date first + i*month_step months + i*day_step
// days in `format` when i is a multiple of `label_step`, else the empty text. Any label
// that cannot be formatted makes the whole result empty.
std::vector<std::string> datelist_make(const Date& first, int month_step, int day_step, int label_step, int count,
                                       std::string_view format);

// Sums per name; names whose sum is not above zero are dropped. Order: the first
// operand's names, then the names only the second has.
NameValues merge_dict(const NameValues& a, const NameValues& b);
NameValues merge_dictlist(const std::vector<NameValues>& list);

// merge_dict folded over many lists, one after the other, without copying what is summed
// already: a year's days into its bars. Gives exactly what `sum = merge_dict(sum, list)`
// gives for lists whose names are unique within each (as a day's reading gives them).
class NameSums {
public:
    void add(const NameValues& list);
    const NameValues& values() const { return values_; }

private:
    NameValues values_;
    std::unordered_map<std::string, std::size_t> index_;  // name -> place in values_
};
std::vector<double> merge_list(const std::vector<double>& a, const std::vector<double>& b);
std::vector<std::vector<double>> list_2_div(const std::vector<std::vector<double>>& lists, double divisor);

std::vector<std::string> list_remove(const std::vector<std::string>& list, const std::string& item);
std::vector<std::string> insert_remove_items_fromlist(const std::vector<std::string>& list, const std::string& item);

// False for no text, the empty text, or white space only (Unicode white space, the
// ideographic space included).
bool entry_test(const std::optional<std::string>& text);

// Hours (or minutes) with one decimal place, "{:.1f}": rounded half to even on the exact
// binary value, so 0.25 gives "0.2", 0.75 "0.8" and 0.26 "0.3".
std::string one_decimal(double value);

// Removes the folder with everything below it, if it exists. False when something that
// exists could not be removed.
bool folder_delete(const std::string& path);

}  // namespace calklib
