/*
 * Counts changes per field; comparing a mark's copied counts with the current ones decides which
 * fields keep_changes carries over.
 */
#include "viewer/model/user_changes.hpp"

#include "viewer/model/dataset.hpp"

void UserChanges::record(UserField field) { ++counts_[index(field)]; }

UserChanges::Mark UserChanges::mark() const { return Mark{counts_}; }

bool UserChanges::changed_since(const Mark& since, UserField field) const {
    // Counts only grow: 2 in the mark against 3 now means changed, even when the value was set
    // back.
    return counts_[index(field)] != since.counts[index(field)];
}

void UserChanges::keep_changes(const Mark& since, const DataSet& shown, DataSet& fresh) const {
    if (changed_since(since, UserField::nglst)) fresh.nglst = shown.nglst;
    if (changed_since(since, UserField::appsetlst)) fresh.appsetlst = shown.appsetlst;
    if (changed_since(since, UserField::cfg)) fresh.cfg = shown.cfg;
}
