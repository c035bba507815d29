// Other PCs' log folders. Each PC's logger writes its own folder (one writer per file, so
// a sync service never meets a conflict); the viewer reads this PC's folder and every
// listed one together, day by day. With none listed, nothing changes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pcfolders {

// The listed prefixes of pcfolders.dat, in their order; none when the file is missing or
// not a list of at most PCFOLDERS_MAX texts, each non-empty, at most PCFOLDER_BYTES_MAX
// bytes and ending with "/" or "\".
std::vector<std::string> read_pcfolders();

// True for a list that read_pcfolders would give back as it is.
bool is_pcfolder_list(const std::vector<std::string>& prefixes);

// Replaces the list and clears the year-total cache, whose entries were summed over the
// old list. False, writing nothing, for a list of the wrong shape or when the data
// folder cannot be made; a file that cannot be written is ignored, as the store does.
bool write_pcfolders(const std::vector<std::string>& prefixes);

// A folder as picked by the user, as a prefix: its trailing separators dropped and one
// "/" put on. On Windows "\" becomes "/" too. The empty text stays empty.
std::string folder_prefix(const std::string& folder);

// The PC's name for a prefix: the folder's last name ("desktop" for
// "C:/Users/me/OneDrive/Vexmora/desktop/"); the prefix itself when it has no name.
std::string pc_name(const std::string& prefix);

// The day-file pattern of a prefix: the prefix, its "%" kept literal, then "%Y%m%d-log_bin".
std::string day_file_pattern(const std::string& prefix);

// One log folder a build reads.
struct LogFolder {
    std::string prefix;  // day-file names are appended to it
    std::string name;    // pc_name(prefix)
};

// The distinct folders a build reads: `own` (this PC's prefix) first, then each listed
// prefix that names a folder not met before: normalised absolute paths compared
// (case-insensitively on Windows), and folders that are there compared by what they are
// on disk, so a link, a mapped drive or another spelling of a folder met before adds
// nothing.
std::vector<LogFolder> log_folders(const std::string& own, const std::vector<std::string>& listed);

// This PC's own log folder as a build reads it (dat/logdir.dat; "../log/" without it).
std::string own_prefix();

// Why a folder cannot be added to the list of other PCs.
enum class FolderClash { none, own, listed };
struct Clash {
    FolderClash kind = FolderClash::none;
    std::size_t listed_at = 0;  // for `listed`: the place of the folder in the list
};
// Whether `prefix` names this PC's own folder (`own`) or one of `listed`, under any name.
Clash folder_clash(const std::string& own, const std::vector<std::string>& listed, const std::string& prefix);

// False when the folder of `prefix` is missing or cannot be listed.
bool folder_readable(const std::string& prefix);

}  // namespace pcfolders
