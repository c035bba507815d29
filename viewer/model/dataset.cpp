#include "viewer/model/dataset.hpp"

#include "viewer/model/calklib.hpp"
#include "viewer/model/cash.hpp"
#include "viewer/model/pc_days.hpp"
#include "viewer/model/pcfolders.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <numeric>

namespace {

// Prints how long a named step of a build took, in the diagnostic mode only.
class StepTimer {
public:
    explicit StepTimer(const char* name) : name_(name), start_(std::chrono::steady_clock::now()) {}
    ~StepTimer() {
        if constexpr (teisu::DEBUGMODE) {
            const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
            std::printf("%s: %.1f ms\n", name_, ms);
        }
    }

private:
    const char* name_;
    std::chrono::steady_clock::time_point start_;
};

std::string fmt_date(const Date& d, const char* pattern) { return format_date(d, pattern).value_or(""); }

// A bar's seconds per display name, in the order names first had seconds: what
// calklib::NameSums sums of the days' lists, found by text id instead of by text.
class BarSums {
public:
    void add(const std::vector<NameSeconds>& list, std::size_t ids) {
        if (place_.size() < ids) place_.resize(ids, 0);
        for (const auto& n : list) {
            if (!(n.seconds > 0)) continue;  // seconds are never below zero: a zero adds no name
            std::uint32_t& at = place_[n.app];
            if (at == 0) {
                values_.push_back(n);
                at = static_cast<std::uint32_t>(values_.size());
            } else {
                values_[at - 1].seconds += n.seconds;
            }
        }
    }
    const std::vector<NameSeconds>& values() const { return values_; }
    // Empty again; the places of the names summed are cleared, not the whole table.
    void clear() {
        for (const auto& n : values_) place_[n.app] = 0;
        values_.clear();
    }

private:
    std::vector<NameSeconds> values_;
    std::vector<std::uint32_t> place_;  // by text id: place in values_ + 1, 0 none
};

}  // namespace

DataSet::DataSet(const Date& today_, const DataRoot& root, const ReportRequest& request, const Settings& settings,
                 const std::atomic<bool>* stop, bool digests)
        : today(today_), baseday(request.date), type(request.span), searchkey(request.key),
          searchtype(request.searchtype), nglst(settings.nglst), appsetlst(settings.appsetlst), cfg(settings.cfg),
          settings_version(settings.version), root_(root), stop_(stop) {
    StepTimer whole("DataSet");
    // Taken with the settings: a clearing since they were taken voids this build's cache entry.
    const std::uint64_t generation = settings.cache_generation;

    const char* label_format = teisu::GRAPHLABEL_WEEK;
    teisu::LabelSteps steps = teisu::GRAPHLABEL_WEEK_SCALE;
    if (type == SpanType::month) {
        date = {baseday.year, baseday.month, 1};
        days = calklib::monthdays(baseday);
        bars = days;
        analy_title = "  -  " + fmt_date(date, "%m") + "月";
        label_format = teisu::GRAPHLABEL_MONTH;
        steps = teisu::GRAPHLABEL_MONTH_SCALE;
    } else if (type == SpanType::year) {
        date = {baseday.year, 1, 1};
        days = calklib::yeardays(baseday);
        bars = 12;
        analy_title = "  -  " + fmt_date(date, "%Y") + "年";
        label_format = teisu::GRAPHLABEL_YEAR;
        steps = teisu::GRAPHLABEL_YEAR_SCALE;
    } else {
        date = add_days(baseday, -weekday(baseday));
        days = 7;
        bars = 7;
        analy_title.clear();
    }
    lastdate = add_days(date, days - 1);
    graph_title = fmt_date(date, "%Y/%m/%d") + " - " + fmt_date(lastdate, "%Y/%m/%d");
    graph_title_jp = fmt_date(date, "%Y年%m月%d日") + " - " + fmt_date(lastdate, "%m月%d日");
    date_label = calklib::datelist_make(date, steps.month_step, steps.day_step, steps.label_step, bars, label_format);

    days_enable = today < lastdate ? static_cast<int>(std::max(0L, days_between(date, today) + 1)) : days;
    const Date january_first{baseday.year, 1, 1};
    const Date next_january{baseday.year + 1, 1, 1};
    ydays_enable = today < next_january ? static_cast<int>(std::max(0L, days_between(january_first, today)))
                                        : calklib::yeardays(baseday) - 1;

    const std::string logdir = teisu::DEBUGMODE ? std::string(teisu::DEBUG_LOG_DIR) : settings.own_prefix;
    logstyle = pcfolders::day_file_pattern(logdir);
    read_pc_folders(logdir, settings);
    if (digests) {
        digests_ = std::make_shared<day_digest::Store>(root_, today);
        digests_->add_year(logstyle, baseday.year);
        for (const auto& style : other_styles_) digests_->add_year(style, baseday.year);
    }

    reader_ = make_reader(searchkey, searchtype, nglst);
    {
        StepTimer step("calculate_appdata");
        calculate_appdata(date, searchkey, searchtype, nglst);
    }
    {
        StepTimer step("totals");
        totals.clear();
        totals.emplace_back(teisu::TODAY_LABEL, calculate_time(today, 1));
        totals.emplace_back(teisu::YESTERDAY_LABEL, calculate_time(add_days(today, -1), 1));
        const double last_day = calculate_time(add_days(january_first, ydays_enable), 1);
        std::vector<std::string> patterns{logstyle};
        patterns.insert(patterns.end(), other_styles_.begin(), other_styles_.end());
        const double year = cash::year_total(
            root_, searchkey, searchtype, january_first, ydays_enable, patterns,
            [this](const auto& files) { return count_days(files); },
            [this](const std::string& file) { return reader().fingerprint(file); }, last_day, generation);
        totals.emplace_back(teisu::THISYEAR_LABEL, year);
    }
    reader_.reset();
    if (digests_) {
        StepTimer step("digests");
        digests_->save();
        digests_.reset();
    }
    stop_ = nullptr;  // a finished report outlives whoever could stop its build
}

void DataSet::stop_point() const {
    if (stop_ && stop_->load(std::memory_order_relaxed)) throw BuildStopped();
}

double DataSet::entry_hours(std::size_t entry) const {
    if (entry >= val.size()) return 0.0;
    return std::accumulate(val[entry].begin(), val[entry].end(), 0.0);
}

std::shared_ptr<LogReader> DataSet::make_reader(const std::string& key_, SearchType type_, const NgList& ng) const {
    auto r = std::make_shared<LogReader>(key_, type_, ng, appsetlst, tabledata.texts);
    r->set_stop(stop_);
    r->set_digests(digests_.get());
    return r;
}

LogReader& DataSet::reader() {
    if (!reader_) reader_ = make_reader(searchkey, searchtype, nglst);
    return *reader_;
}

void DataSet::read_all(const std::vector<std::string>& files, bool samples) {
    // One decoding pass over the whole list, on both cores; the stop flag is looked at
    // before each day inside it, so closing the window ends even a slow folder's year soon.
    stop_point();
    if (!reader().prefetch(files, samples)) throw BuildStopped();
}

double DataSet::calculate_time(const Date& start, long count) {
    if (count <= 0) return 0.0;
    return static_cast<double>(folder_seconds(start, count)) / teisu::CALC_UNIT;
}

std::vector<cash::DayCount> DataSet::count_days(const std::vector<std::string>& files) {
    read_all(files, false);
    std::vector<cash::DayCount> counts;
    counts.reserve(files.size());
    for (const auto& file : files) {
        const DayRead& day = reader().read(file);
        counts.push_back({day.total, day.fingerprint});
    }
    return counts;
}

void DataSet::calculate_appdata(const Date& first, const std::string& key_, SearchType type_, const NgList& ng) {
    // The build's reader already carries this search; another search needs its own.
    if (!reader_ || key_ != searchkey || type_ != searchtype || ng != nglst) reader_ = make_reader(key_, type_, ng);
    LogReader& r = *reader_;

    std::vector<double> bar_seconds(bars, 0.0);
    BarSums bar_sums;  // the bar being summed
    std::vector<calklib::NameValues> bar_names;
    bar_names.reserve(bars);
    // By display-name id: its place in paths + 1, 0 none; and whether the path is this PC's.
    std::vector<std::uint32_t> path_place;
    std::vector<NamePath> paths;
    std::vector<char> own_path;
    tabledata.days.clear();
    pathdata.clear();
    const bool by_month = type == SpanType::year;
    // The timestamp table shows no year: a year's bars come from the digests.
    samples_read = !(by_month && digests_);
    // Each day's files, this PC's first, then the other PCs' of that date, all decoded in
    // one pass before they are taken in.
    const std::vector<std::vector<std::string>> files = period_files(first);
    {
        std::vector<std::string> all;
        for (const auto& day : files) all.insert(all.end(), day.begin(), day.end());
        read_all(all, samples_read);
    }
    const TextPool& texts = *tabledata.texts;
    std::size_t day_index = 0;
    std::vector<TextId> pcs;
    pc_days::Joined joined;
    for (int b = 0; b < bars; ++b) {
        Date day = by_month ? add_months(first, b) : add_days(first, b);
        const int count = by_month ? calklib::monthdays(day) : 1;
        for (int i = 0; i < count; ++i, day = add_days(day, 1), ++day_index) {
            static const std::vector<std::string> none;
            DayRead& read = pc_days::read_day(r, day_index < files.size() ? files[day_index] : none, pc_ids_, joined, pcs);
            bar_seconds[b] += static_cast<double>(read.total);
            bar_sums.add(read.per_name, texts.size());
            // The samples move into the report; the reader keeps the day's totals.
            tabledata.days.push_back({fmt_date(day, teisu::TABLE_DATE), std::move(read.samples), std::move(pcs)});
            read.samples = {};
            pcs = {};
            // A later day's path replaces an earlier one's, except that another PC's path
            // never replaces this PC's: "フォルダを開く" and a rule made from the menu
            // name a program as it is installed here whenever this PC has run it.
            if (path_place.size() < texts.size()) path_place.resize(texts.size(), 0);
            for (std::size_t k = 0; k < read.pathmap.size(); ++k) {
                const NamePath& p = read.pathmap[k];
                const bool own = k < read.own_paths;
                std::uint32_t& at = path_place[p.app];
                if (at == 0) {
                    paths.push_back(p);
                    own_path.push_back(own);
                    at = static_cast<std::uint32_t>(paths.size());
                } else if (own || !own_path[at - 1]) {
                    paths[at - 1].path = p.path;
                    own_path[at - 1] = own_path[at - 1] || own;
                }
            }
        }
        bar_names.push_back(name_values(bar_sums.values(), texts));
        bar_sums.clear();
    }
    pathdata = path_map(paths, texts);

    double period_seconds = 0.0;
    for (double s : bar_seconds) period_seconds += s;
    calklib::NameValues names = calklib::merge_dictlist(bar_names);
    std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.second > b.second; });

    key.clear();
    std::vector<std::vector<double>> per_entry;
    std::vector<double> listed(bars, 0.0);
    int count = 0;
    for (const auto& [name, seconds] : names) {
        ++count;
        if (count == teisu::CLRNUM || seconds < period_seconds * teisu::OTHERLIMIT) {
            key.push_back(teisu::OTHER_LABEL);
            std::vector<double> rest(bars);
            for (int b = 0; b < bars; ++b) rest[b] = bar_seconds[b] - listed[b];
            per_entry.push_back(std::move(rest));
            break;
        }
        key.push_back(name);
        std::vector<double> values(bars, 0.0);
        for (int b = 0; b < bars; ++b) {
            for (const auto& [n, v] : bar_names[b])
                if (n == name) values[b] = v;
            listed[b] += values[b];
        }
        per_entry.push_back(std::move(values));
    }
    apps = key;
    val = calklib::list_2_div(per_entry, teisu::CALC_UNIT);
    total = period_seconds / teisu::CALC_UNIT;
    ave = days_enable > 0 ? total / days_enable : 0.0;
}

std::vector<std::vector<std::string>> DataSet::period_files(const Date& first) const {
    const bool by_month = type == SpanType::year;
    const long count = by_month ? days_between(first, add_months(first, bars)) : bars;
    std::vector<std::vector<std::string>> files;
    Date day = first;
    for (long i = 0; i < count; ++i, day = add_days(day, 1)) files.push_back(day_files(day));
    return files;
}

void DataSet::load_table() {
    if (samples_read) return;
    // Read as the build would have read them: the same search, rules, NG list and PCs,
    // into the report's text pool; no digest is used.
    LogReader r(searchkey, searchtype, nglst, appsetlst, tabledata.texts);
    const std::vector<std::vector<std::string>> files = period_files(date);
    std::vector<std::string> all;
    for (const auto& day : files) all.insert(all.end(), day.begin(), day.end());
    r.prefetch(all);
    std::vector<TextId> pcs;
    pc_days::Joined joined;
    for (std::size_t i = 0; i < files.size() && i < tabledata.days.size(); ++i) {
        DayRead& read = pc_days::read_day(r, files[i], pc_ids_, joined, pcs);
        tabledata.days[i].records = std::move(read.samples);
        tabledata.days[i].pcs = std::move(pcs);
        read.samples = {};
        pcs = {};
    }
    samples_read = true;
}
