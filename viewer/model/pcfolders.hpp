// Other PCs' log folders. Each PC's logger writes its own folder (one writer per file, so
// a sync service never meets a conflict); the viewer reads this PC's folder and every
// listed one together, day by day. With none listed, nothing changes. Files and relative
// folders are those of the viewer's folder `root`; the prefixes are kept and shown as the
// user gave them.
#pragma once

#include "viewer/model/data_root.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace pcfolders {

// One other PC of the list: its folder's prefix and the name the user gave it (empty:
// none, the folder's own name stands).
struct PcEntry {
    std::string prefix;
    std::string name;
    bool operator==(const PcEntry&) const = default;
};

// The entries of pcfolders.dat, in their order. The file is a list of at most
// PCFOLDERS_MAX entries, each a prefix (a text, non-empty, at most PCFOLDER_BYTES_MAX bytes,
// ending with "/" or "\") or a pair [prefix, name] with a valid name (see is_pc_name). An
// entry of another shape is left out and the rest read; a file that is missing or not
// such a list gives none.
std::vector<PcEntry> read_pc_entries(const DataRoot& root);
// Their prefixes alone.
std::vector<std::string> read_pcfolders(const DataRoot& root);

// True for a list that read_pcfolders would give back as it is.
bool is_pcfolder_list(const std::vector<std::string>& prefixes);

// A name the user may give a PC: valid UTF-8 without control characters, not blank, at
// most PCNAME_BYTES_MAX bytes.
bool is_pc_name(const std::string& name);

// Replaces the list and clears the year-total cache, whose entries were summed over the
// old list. An entry without a name is written as its prefix alone, as before names
// existed. False, writing nothing, for a list of the wrong shape or when the data folder
// cannot be made; a file that cannot be written is ignored, as the store does.
bool write_pc_entries(const DataRoot& root, const std::vector<PcEntry>& entries);
// New names for the stored folders, which `entries` lists in the same order; the cache
// stays. False, writing nothing, when the folders differ or a name is not valid.
bool rename_pcs(const DataRoot& root, const std::vector<PcEntry>& entries);
// The same with `prefixes`, each keeping the name the stored list gives its prefix.
bool write_pcfolders(const DataRoot& root, const std::vector<std::string>& prefixes);

// This PC's name as the user gave it (pcname.dat), or the empty text for none.
std::string read_own_name(const DataRoot& root);
// Stores this PC's name; the empty text removes it. False when `name` is neither empty
// nor valid, or the data folder cannot be made.
bool write_own_name(const DataRoot& root, const std::string& name);

// A folder as picked by the user, as a prefix: its trailing separators dropped and one
// "/" put on. On Windows "\" becomes "/" too. The empty text stays empty.
std::string folder_prefix(const std::string& folder);

// The PC's name for a prefix when the user gave none: the folder's last name ("desktop"
// for "C:/Users/me/OneDrive/Vexmora/desktop/"), or its parent's when the last is a
// generic one such as "log" or "Logs" ("desk" for "D:/Sync/desk/log/"); the parent of a
// relative prefix is looked up from `root`. The prefix itself when it has no name.
std::string pc_name(const DataRoot& root, const std::string& prefix);

// The day-file pattern of a prefix: the prefix, its "%" kept literal, then "%Y%m%d-log_bin".
std::string day_file_pattern(const std::string& prefix);

// One log folder a build reads.
struct LogFolder {
    std::string prefix;  // day-file names are appended to it
    std::string name;    // the name given, or pc_name(prefix)
    std::size_t listed_at = 0;  // a listed folder's place in the list; 0 for this PC's
};

// The distinct folders a build reads: `own` (this PC's prefix, named `own_name` or by
// default) first, then each listed prefix that names a folder not met before: normalised
// absolute paths compared (relative ones taken from `root`; case-insensitively on
// Windows), and folders that are there
// compared by what they are on disk, so a link, a mapped drive or another spelling of a
// folder met before adds nothing.
std::vector<LogFolder> log_folders(const DataRoot& root, const std::string& own,
                                   const std::vector<std::string>& listed);
// A listed folder whose `answering` is false (one that did not answer in time) is never
// looked at on disk: only its text is compared.
std::vector<LogFolder> log_folders(const DataRoot& root, const std::string& own, const std::string& own_name,
                                   const std::vector<PcEntry>& listed, const std::vector<bool>& answering = {});

// This PC's own log folder as a build reads it (dat/logdir.dat; "../log/" without it).
std::string own_prefix(const DataRoot& root);

// Why a folder cannot be added to the list of other PCs.
enum class FolderClash { none, own, listed };
struct Clash {
    FolderClash kind = FolderClash::none;
    std::size_t listed_at = 0;  // for `listed`: the place of the folder in the list
};
// Whether `prefix` names this PC's own folder (`own`) or one of `listed`, under any name.
Clash folder_clash(const DataRoot& root, const std::string& own, const std::vector<std::string>& listed,
                   const std::string& prefix);

// False when the folder of `prefix` is missing or cannot be listed.
bool folder_readable(const DataRoot& root, const std::string& prefix);

}  // namespace pcfolders
