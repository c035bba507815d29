// The report model of one period (week, month or year) under one search: everything the
// main window, the table, the export and the share text show.
#pragma once

#include "viewer/model/binaryset.hpp"
#include "viewer/model/cash.hpp"
#include "viewer/model/config.hpp"
#include "viewer/model/data_root.hpp"
#include "viewer/model/date.hpp"
#include "viewer/model/kinds.hpp"
#include "viewer/model/records.hpp"
#include "viewer/model/settings.hpp"
#include "viewer/model/teisu_model.hpp"

#include <atomic>
#include <exception>
#include <string>
#include <utility>
#include <vector>

// A build whose stop flag was set ends with this, between two days: nothing it read is kept
// and nothing is written.
class BuildStopped : public std::exception {
public:
    const char* what() const noexcept override { return "the report build was stopped"; }
};

class DataSet {
public:
    // Builds the whole report of `request` (the span that contains its date) with
    // `settings`, reading the day files and the caches of the viewer's folder `root` and
    // no settings file. `today` is the calendar's today.
    // `stop`, when given, is read between days; once it is set the build throws BuildStopped.
    // With `digests`, past days are counted from the day digests kept beside the cache
    // wherever no sample is needed (a year's bars, the totals), and the digests of the days
    // read are kept; a Year's table then waits for load_table. The figures are the same.
    DataSet(const Date& today, const DataRoot& root, const ReportRequest& request, const Settings& settings,
            const std::atomic<bool>* stop = nullptr, bool digests = false);

    // Reads the period's samples into tabledata when the build left them out (samples_read
    // false); the figures stay as built.
    void load_table();

    // Hours of the current search over `days` days from `start`.
    double calculate_time(const Date& start, long days);
    // Fills key, apps, val, total, tabledata, pathdata and ave for the period from `first`.
    void calculate_appdata(const Date& first, const std::string& searchkey, SearchType searchtype, const NgList& nglst);

    Date today;
    Date baseday;
    SpanType type = SpanType::week;
    std::string searchkey;
    SearchType searchtype = SearchType::app;
    Date date;
    int days = 0;
    Date lastdate;
    int bars = 0;
    std::vector<std::string> date_label;
    std::string graph_title;
    std::string graph_title_jp;
    std::string analy_title;
    int days_enable = 0;
    int ydays_enable = 0;
    std::string logstyle;
    // What the build counted with, as the settings were when it started (the session's
    // settings are the current ones).
    NgList nglst;
    RuleList appsetlst;
    ConfigSet cfg;
    std::uint64_t settings_version = 0;
    std::vector<std::string> key;
    std::vector<std::string> apps;
    std::vector<std::vector<double>> val;
    double total = 0.0;
    double ave = 0.0;
    TableData tabledata;
    // False while tabledata has the period's days without their samples (see load_table).
    bool samples_read = true;
    PathMap pathdata;
    std::vector<std::pair<std::string, double>> totals;
    // The names of other PCs' folders (pcfolders.dat) that could not be read in this
    // build: missing or not listable. Their days counted as empty.
    std::vector<std::string> unreadable_pcs;

    // True when other PCs are set (pcfolders.dat lists a folder that is not this PC's):
    // the rows then name their PC.
    bool several_pcs() const { return !pc_ids_.empty(); }

    // Hours of legend entry `entry` over the whole period: its bars summed unrounded, in
    // bar order; 0 for an entry without values.
    double entry_hours(std::size_t entry) const;

private:
    LogReader& reader();
    std::shared_ptr<LogReader> make_reader(const std::string& key, SearchType type, const NgList& ng) const;
    // Reads `files` into the build's reader in one pass; BuildStopped once the flag is set.
    void read_all(const std::vector<std::string>& files, bool samples = true);
    // Each day's files of the period from `first`, this PC's first.
    std::vector<std::vector<std::string>> period_files(const Date& first) const;
    void stop_point() const;
    // Sets the folders this build reads: `own_prefix` first, then the other PCs of `settings`.
    void read_pc_folders(const std::string& own_prefix, const Settings& settings);
    // Matched seconds of `count` days from `start` in every folder read.
    std::int64_t folder_seconds(const Date& start, long count);
    // Matched seconds and fingerprints of `files`, for the year total.
    std::vector<cash::DayCount> count_days(const std::vector<std::string>& files);
    // A date's day file in every folder read, this PC's first, as opened (under the root).
    std::vector<std::string> day_files(const Date& day) const;

    // Where the day files and caches are; logstyle and other_styles_ stay as the
    // settings name them, for they name the folders in the caches.
    DataRoot root_;

    // The day-file patterns of the other PCs' readable folders (this PC's is logstyle),
    // and the PC names of all, this PC's first, in the table's pool. Both empty when no
    // other PC is set, so that a build of one PC does exactly what it always did.
    std::vector<std::string> other_styles_;
    std::vector<TextId> pc_ids_;

    // Only while the constructor runs.
    const std::atomic<bool>* stop_ = nullptr;
    std::shared_ptr<day_digest::Store> digests_;

    // The build's reader: every day file is decoded at most once per build. Dropped when
    // construction ends, so a finished report holds no decoding state.
    std::shared_ptr<LogReader> reader_;
};
