// The viewer's working folder as the report model finds its files from it: the settings
// in ../dat/, the log folders the user named relative to it and the caches in cashdata/.
// The model is given it as a value instead of reading the process's working folder, so
// that whoever builds a report says where its files are, and reports of several folders
// can be built in one process.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class DataRoot {
public:
    // `folder` made absolute (against the working folder of the moment when relative).
    explicit DataRoot(const std::filesystem::path& folder);
    // The process's working folder, as the viewer is started in its own folder.
    static DataRoot working_folder();

    // The absolute folder, as UTF-8 text.
    const std::string& folder() const { return folder_; }

    // The place of `name` (a data file, a log prefix, a day file) as the model opens it:
    // a relative name under the folder, its own text appended unchanged; an absolute name
    // as it is (on Windows also a name with a drive or a leading separator). The names the
    // model stores or shows stay the relative ones: only what it opens goes through here.
    std::string at(std::string_view name) const;

    bool operator==(const DataRoot&) const = default;

private:
    std::string folder_;
};
