// The user's changes to the NG list, the rules and the history made while a report is
// built: the built report keeps the user's values for exactly the fields changed since the
// build started, and installing reports keeps the session's record.
#include "viewer/model/user_changes.hpp"

#include "viewer/model/dataset.hpp"
#include "viewer/model/session.hpp"
#include "viewer/teisu.hpp"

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
    static void change(DataSet& shown, UserChanges& record, UserField field) {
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
        record.record(field);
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
        UserChanges record;
        for (UserField f : c.before) change(shown, record, f);
        const UserChanges::Mark since = record.mark();
        DataSet fresh({2024, 1, 31}, {2024, 1, 10});  // has read the old files
        for (UserField f : c.during) change(shown, record, f);

        record.keep_changes(since, shown, fresh);
        const auto during = [&](UserField f) { return std::find(c.during.begin(), c.during.end(), f) != c.during.end(); };
        EXPECT_EQ(fresh.nglst, during(UserField::nglst) ? kNewNg : kOldNg) << c.what;
        EXPECT_EQ(fresh.appsetlst, during(UserField::appsetlst) ? kNewRules : kOldRules) << c.what;
        EXPECT_EQ(fresh.cfg.data, history({during(UserField::cfg) ? "new" : "old"})) << c.what;
        // Everything else is the build's.
        EXPECT_EQ(fresh.date, (Date{2024, 1, 8})) << c.what;
    }
}

TEST_F(UserChangesTest, InstallingAReportKeepsTheSessionsRecord) {
    write_old_settings();
    Session session(DataSet({2024, 1, 31}, {2024, 1, 3}));
    const UserChanges::Mark first = session.mark();
    DataSet stale({2024, 1, 31}, {2024, 1, 10});  // has read the old NG list
    ASSERT_EQ(session.hide("hidden.exe"), HideOutcome::done);
    const UserChanges::Mark second = session.mark();

    // A build installed now must not reset the record: a build that started before the
    // change (at `first`) still has to see it when it hands over after this one.
    ASSERT_TRUE(session.install(DataSet({2024, 1, 31}, {2024, 1, 17}), second));
    ASSERT_TRUE(session.install(std::move(stale), first));
    EXPECT_EQ(session.shown().nglst, kNewNg);
    EXPECT_EQ(session.shown().date, (Date{2024, 1, 8})) << "the stale build is on show";
}
