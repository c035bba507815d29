// The user's changes to the NG list, the rules and the history made while a report is
// built: the built report keeps the user's values for exactly the fields changed since the
// build started, and installing it keeps the record.
#include "viewer/model/user_changes.hpp"

#include "viewer/model/dataset.hpp"

#include "model_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

Value history(const std::vector<std::string>& keywords) {
    return Value::object({{teisu::SET_SUGGESTAPP_KEY, Value::array({teisu::ALL_LABEL})},
                          {teisu::SET_SUGGEST_KEY, Value(keywords)}});
}

const NgList kOldNg{"old.exe"};
const NgList kNewNg{"old.exe", "hidden.exe"};
const RuleList kOldRules{{RuleKind::exe_equals, "a.exe", "A"}};
const RuleList kNewRules{{RuleKind::exe_equals, "a.exe", "A"}, {RuleKind::title_starts, "Inbox", "Mail"}};

}  // namespace

class UserChangesTest : public ModelFixture {
protected:
    void write_old_settings() {
        write_ng(kOldNg);
        write_rules(kOldRules);
        dat_func::dat_write_bin(teisu::DAT_SUGGEST_PATH, history({"old"}));
    }
    // What the settings window and the entry menu do: the model (and the file) changes,
    // and the change is recorded.
    static void change(DataSet& shown, UserField field) {
        switch (field) {
            case UserField::nglst:
                shown.nglst = kNewNg;
                break;
            case UserField::appsetlst:
                shown.appsetlst = kNewRules;
                break;
            case UserField::cfg:
                shown.cfg.data = history({"new"});
                break;
            case UserField::pcfolders:
                break;  // no field: the report is built again instead
        }
        shown.user_changes.record(field);
    }
};

TEST_F(UserChangesTest, TheBuiltReportKeepsExactlyTheFieldsChangedWhileItWasBuilt) {
    struct Case {
        const char* what;
        std::vector<UserField> during;  // changed after the build read the files
        std::vector<UserField> before;  // changed before the build started
    };
    const Case cases[] = {
        {"nothing changed", {}, {}},
        {"NG list", {UserField::nglst}, {}},
        {"rules", {UserField::appsetlst}, {}},
        {"history", {UserField::cfg}, {}},
        {"all three", {UserField::nglst, UserField::appsetlst, UserField::cfg}, {}},
        {"the NG list twice and the rules", {UserField::nglst, UserField::nglst, UserField::appsetlst}, {}},
        // A change before the mark is in the files the build reads; the build's own value
        // is the newer one then (here: the files still hold the old lists).
        {"all three before the build started", {}, {UserField::nglst, UserField::appsetlst, UserField::cfg}},
    };
    for (const Case& c : cases) {
        write_old_settings();
        DataSet shown({2024, 1, 31}, {2024, 1, 3});
        for (UserField f : c.before) change(shown, f);
        const UserChanges::Mark since = shown.user_changes.mark();
        DataSet fresh({2024, 1, 31}, {2024, 1, 10});  // has read the old files
        for (UserField f : c.during) change(shown, f);

        shown.user_changes.keep_changes(since, shown, fresh);
        const auto during = [&](UserField f) { return std::find(c.during.begin(), c.during.end(), f) != c.during.end(); };
        EXPECT_EQ(fresh.nglst, during(UserField::nglst) ? kNewNg : kOldNg) << c.what;
        EXPECT_EQ(fresh.appsetlst, during(UserField::appsetlst) ? kNewRules : kOldRules) << c.what;
        EXPECT_EQ(fresh.cfg.data, history({during(UserField::cfg) ? "new" : "old"})) << c.what;
        // Everything else is the build's.
        EXPECT_EQ(fresh.date, (Date{2024, 1, 8})) << c.what;
    }
}

TEST_F(UserChangesTest, InstallingAReportKeepsTheModelsRecord) {
    write_old_settings();
    DataSet shown({2024, 1, 31}, {2024, 1, 3});
    const UserChanges::Mark first = shown.user_changes.mark();
    change(shown, UserField::nglst);
    const UserChanges::Mark second = shown.user_changes.mark();

    // A build installed now must not reset the record: a build that started before the
    // change (at `first`) still has to see it when it hands over after this one.
    DataSet built({2024, 1, 31}, {2024, 1, 10});
    built.user_changes.record(UserField::appsetlst);  // a report's own record never travels
    shown.user_changes.keep_changes(second, shown, built);
    shown = std::move(built);
    EXPECT_TRUE(shown.user_changes.changed_since(first, UserField::nglst));
    EXPECT_FALSE(shown.user_changes.changed_since(second, UserField::nglst));
    EXPECT_FALSE(shown.user_changes.changed_since(first, UserField::appsetlst));
    EXPECT_FALSE(shown.user_changes.changed_since(first, UserField::cfg));

    // Nor does a copy assignment.
    const DataSet other({2024, 1, 31}, {2024, 1, 3});
    shown = other;
    EXPECT_TRUE(shown.user_changes.changed_since(first, UserField::nglst));
    EXPECT_EQ(shown.nglst, kOldNg) << "the report's own lists came with it";
}
