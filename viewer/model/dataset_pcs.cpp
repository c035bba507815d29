// The part of a build that reads other PCs' folders beside this PC's.
#include "viewer/model/dataset.hpp"

#include "viewer/model/folder_probe.hpp"
#include "viewer/model/pcfolders.hpp"

#include <iterator>
#include <limits>

void DataSet::read_pc_folders(const std::string& own_prefix, const Settings& settings) {
    other_styles_.clear();
    pc_ids_.clear();
    unreadable_pcs.clear();
    const std::vector<pcfolders::PcEntry>& listed = settings.pcs;
    if (listed.empty()) return;  // one PC: its name is shown nowhere
    // Each folder is looked at once per build, not once per day, and on a helper thread:
    // one that is offline, not synced yet, removed or not answering (a dead share) counts
    // as days without activity.
    std::vector<std::string> prefixes;
    for (const auto& e : listed) prefixes.push_back(e.prefix);
    const auto answers = pcfolders::probe_folders(root_, prefixes);
    std::vector<bool> answering;
    for (const auto a : answers) answering.push_back(a != pcfolders::FolderAnswer::silent);
    const auto folders = pcfolders::log_folders(root_, own_prefix, settings.own_name, listed, answering);
    if (folders.size() < 2) return;
    pc_ids_.push_back(tabledata.texts->intern(folders[0].name));
    for (std::size_t i = 1; i < folders.size(); ++i) {
        if (answers[folders[i].listed_at] != pcfolders::FolderAnswer::readable) {
            unreadable_pcs.push_back(folders[i].name);
            continue;
        }
        other_styles_.push_back(pcfolders::day_file_pattern(folders[i].prefix));
        pc_ids_.push_back(tabledata.texts->intern(folders[i].name));
    }
}

std::vector<std::string> DataSet::day_files(const Date& day) const {
    std::vector<std::string> files;
    if (const auto own = format_date(day, logstyle))
        files.push_back(root_.at(*own));
    else return files;  // a date the patterns cannot name has no file in any folder
    for (const auto& style : other_styles_)
        if (const auto file = format_date(day, style)) files.push_back(root_.at(*file));
    return files;
}

std::int64_t DataSet::folder_seconds(const Date& start, long count) {
    std::vector<std::string> files;
    for (long i = 0; i < count; ++i) {
        auto day = day_files(add_days(start, i));
        files.insert(files.end(), std::make_move_iterator(day.begin()), std::make_move_iterator(day.end()));
    }
    read_all(files, false);
    std::int64_t seconds = 0;
    for (const auto& file : files) {
        const std::int64_t part = reader().read(file).total;
        seconds = part > 0 && seconds > std::numeric_limits<std::int64_t>::max() - part
                      ? std::numeric_limits<std::int64_t>::max()
                      : seconds + part;
    }
    return seconds;
}
