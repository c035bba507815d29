/*
 * Small helpers for calendar lengths and date labels, sums of name/value lists, element-wise
 * number lists, text checks and folder removal. The free functions build new results and leave
 * their arguments unchanged; NameSums alone keeps state between calls. Its values_ holds the
 * running sums in order and index_ gives each name's place there, so the two have to agree after
 * every add. merge_dict sets the rules for order and for dropping values that merge_dictlist and
 * the slow path of NameSums::add rely on.
 */
#include "viewer/model/calklib.hpp"

#include <fmt/format.h>

#include "common/file_io.hpp"
#include "viewer/model/teisu_model.hpp"

#include <utf8proc.h>

#include <algorithm>
#include <filesystem>
#include <unordered_map>

namespace calklib {

// Counts from the 1st to the 1st of the next month, so date.day plays no part: any day in February
// 2024 gives 29.
int monthdays(const Date& date) {
    const Date first{date.year, date.month, 1};
    return static_cast<int>(days_between(first, add_months(first, 1)));
}

// Gregorian rule: 1900 has 365 days, 2000 has 366.
int yeardays(const Date& date) {
    const int y = date.year;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return leap ? 366 : 365;
}

// An entry without a label stays as an empty string, so that index i still means period i: count 5
// with label_step 2 labels 0, 2 and 4. A count of zero or less gives an empty list.
std::vector<std::string> datelist_make(const Date& first, int month_step, int day_step, int label_step, int count,
                                       std::string_view format) {
    std::vector<std::string> labels;
    if (count <= 0) return labels;
    // A step of zero or less would label nothing sensible; label every entry instead.
    const int step = label_step > 0 ? label_step : 1;
    labels.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        if (i % step != 0) {
            labels.emplace_back();
            continue;
        }
        // Each date is worked out from first, not from the previous label, because skipped entries
        // compute no date.
        const Date date = add_days(add_months(first, i * month_step), static_cast<long>(i) * day_step);
        auto label = format_date(date, format);
        // One date that cannot be formatted empties the whole list, so callers get either count
        // entries or none.
        if (!label) return {};
        labels.push_back(std::move(*label));
    }
    return labels;
}

// Names of a come first in their order, then those only in b; sums of zero or below are left out.
// {x:3, y:1} with {y:-1, z:2} gives {x:3, z:2}. The maps hold views into a and b, which outlive
// them here.
NameValues merge_dict(const NameValues& a, const NameValues& b) {
    std::unordered_map<std::string_view, double> b_values;
    b_values.reserve(b.size());
    for (const auto& [name, value] : b) b_values[name] += value;

    NameValues merged;
    merged.reserve(a.size() + b.size());
    std::unordered_map<std::string_view, bool> in_a;
    in_a.reserve(a.size());
    for (const auto& [name, value] : a) {
        // Marked even when the sum is dropped below; otherwise the second loop would add b's value
        // alone for that name.
        in_a[name] = true;
        double sum = value;
        if (const auto it = b_values.find(name); it != b_values.end()) sum += it->second;
        if (sum > 0) merged.emplace_back(name, sum);
    }
    for (const auto& [name, value] : b) {
        if (in_a.count(name)) continue;
        if (value > 0) merged.emplace_back(name, value);
    }
    return merged;
}

void NameSums::add(const NameValues& list) {
    // With every value above zero no sum can drop to zero or below, so that no name leaves
    // its place: summing in place is the merge. Anything else takes the merge itself.
    const bool all_positive = std::all_of(list.begin(), list.end(), [](const auto& e) { return e.second > 0; });
    if (!all_positive) {
        values_ = merge_dict(values_, list);
        // The merge may have dropped names and moved later ones up, so every stored place is
        // rebuilt.
        index_.clear();
        for (std::size_t i = 0; i < values_.size(); ++i) index_.emplace(values_[i].first, i);
        return;
    }
    for (const auto& [name, value] : list) {
        const auto [it, added] = index_.try_emplace(name, values_.size());
        if (added) values_.emplace_back(name, value);
        else values_[it->second].second += value;
    }
}

// Merges from left to right, dropping a sum of zero or below at each step instead of carrying it
// on: {x:-3} then {x:5} gives 5.
NameValues merge_dictlist(const std::vector<NameValues>& list) {
    NameValues merged;
    for (const auto& item : list) merged = merge_dict(merged, item);
    return merged;
}

std::vector<double> merge_list(const std::vector<double>& a, const std::vector<double>& b) {
    // Callers pass lists of one period's length; a shorter one ends the sum.
    const std::size_t n = std::min(a.size(), b.size());
    std::vector<double> sum(n);
    for (std::size_t i = 0; i < n; ++i) sum[i] = a[i] + b[i];
    return sum;
}

std::vector<std::vector<double>> list_2_div(const std::vector<std::vector<double>>& lists, double divisor) {
    std::vector<std::vector<double>> divided;
    divided.reserve(lists.size());
    for (const auto& list : lists) {
        auto& out = divided.emplace_back();
        out.reserve(list.size());
        for (const double value : list) out.push_back(value / divisor);
    }
    return divided;
}

std::vector<std::string> list_remove(const std::vector<std::string>& list, const std::string& item) {
    std::vector<std::string> kept;
    kept.reserve(list.size());
    for (const auto& entry : list)
        if (entry != item) kept.push_back(entry);
    return kept;
}

// Puts item at the front and drops its other occurrences: b into [a, b, c] gives [b, a, c]. A new
// item makes the list one longer; nothing is trimmed.
std::vector<std::string> insert_remove_items_fromlist(const std::vector<std::string>& list, const std::string& item) {
    std::vector<std::string> result;
    result.reserve(list.size() + 1);
    result.push_back(item);
    for (const auto& entry : list)
        if (entry != item) result.push_back(entry);
    return result;
}

namespace {

// The code points with Unicode's White_Space property. Zero-width space U+200B is not among them
// and counts as text.
bool is_white_space(utf8proc_int32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

// True once one character is not white space; no value, empty text and blanks alone give false.
bool entry_test(const std::optional<std::string>& text) {
    if (!text) return false;
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text->data());
    auto left = static_cast<utf8proc_ssize_t>(text->size());
    while (left > 0) {
        utf8proc_int32_t c = -1;
        const utf8proc_ssize_t used = utf8proc_iterate(bytes, left, &c);
        // An ill-formed byte is something the user typed, not white space.
        if (used <= 0 || !is_white_space(c)) return true;
        bytes += used;
        left -= used;
    }
    return false;
}

// True means that nothing is left at path, including when nothing was there. A false from
// remove_all may leave the folder partly emptied.
bool folder_delete(const std::string& path) {
    const auto folder = file_io::fs_path(path);
    std::error_code ec;
    // Does not follow links, so a link to a folder shows up as a link and is refused below.
    const auto status = std::filesystem::symlink_status(folder, ec);
    // Tested before ec, which may be set for a missing path too.
    if (status.type() == std::filesystem::file_type::not_found) return true;
    if (ec) return false;
    // Only a real folder is ours to remove; a file or a link of that name is left alone.
    if (status.type() != std::filesystem::file_type::directory) return false;
    std::filesystem::remove_all(folder, ec);
    return !ec;
}

std::string one_decimal(double value) { return fmt::format(teisu::DECPOINT, value); }

}  // namespace calklib
