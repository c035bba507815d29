// Whether the other PCs' folders answer at all. An offline network share can leave a
// look at its folder hanging for minutes; a build must not wait on it. Each folder is
// looked at on a helper thread, all at once, and one that has not answered in time counts
// as unreadable for that build.
#pragma once

#include "viewer/model/data_root.hpp"

#include <chrono>
#include <string>
#include <vector>

namespace pcfolders {

enum class FolderAnswer { readable, unreadable, silent };

// How long a build waits for the listed folders to answer.
inline constexpr std::chrono::milliseconds FOLDER_ANSWER_WAIT{3000};

// The answer of each folder of `prefixes` (folder_readable under `root`), given within `wait` from the
// call, or `silent`. A folder whose earlier look still hangs gets no second helper thread:
// the build waits on that one, so no more than one look per folder ever hangs.
std::vector<FolderAnswer> probe_folders(const DataRoot& root, const std::vector<std::string>& prefixes,
                                        std::chrono::milliseconds wait = FOLDER_ANSWER_WAIT);

}  // namespace pcfolders
