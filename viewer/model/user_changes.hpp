// The user's own changes to the report on show: the NG list, the display-name rules and
// the search history. The session changes them in their files and in the report while a
// rebuild may be running; the rebuild read the files when it started, so at its hand-off
// every field that the user changed since then keeps the value on show instead of the one
// the build read. The record belongs to the session, never to a report.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class DataSet;

// The fields of DataSet that the user changes directly, and the list of other PCs'
// folders, which no field of a report can keep: a report built on the old list is built
// again.
enum class UserField { nglst, appsetlst, cfg, pcfolders };

class UserChanges {
public:
    // How many changes each field had when a build started.
    struct Mark {
        std::array<std::uint64_t, 4> counts{};
    };

    // The user has just changed `field` of the model that holds this record.
    void record(UserField field);
    Mark mark() const;
    bool changed_since(const Mark& since, UserField field) const;
    // `fresh` was built from the files as they were at `since` and is about to replace
    // `shown`: every field changed since then takes `shown`'s value.
    void keep_changes(const Mark& since, const DataSet& shown, DataSet& fresh) const;

private:
    static std::size_t index(UserField field) { return static_cast<std::size_t>(field); }
    std::array<std::uint64_t, 4> counts_{};
};
