/*
 * Checks calendar, label-list, merging and text helpers against tables of inputs and expected
 * results, and folder_delete against real folders on disk. The table loops use EXPECT and stream
 * something that names the row, so one bad row neither hides the next nor goes unidentified. The
 * folder tests work below dir_, the scratch folder of their fixture. Content that cannot be
 * removed is tested through one helper, which runs in a forked child when the POSIX user is root,
 * so that the parent keeps its rights.
 */
#include "viewer/model/calklib.hpp"

#include "tests/support/scratch.hpp"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>
#include <vector>

using namespace calklib;
using Strings = std::vector<std::string>;

TEST(Calklib, MonthAndYearLengths) {
    struct Case {
        Date date;
        int month_days;
        int year_days;
    };
    // The rows cover the Gregorian leap rule: 1900 divides by 100 but not by 400, so February has
    // 28 days, while 2000 divides by 400 and gets 29. The year length must not depend on the
    // month: 2024 gives 366 from February, April and December alike.
    const Case cases[] = {
        {{2024, 2, 15}, 29, 366}, {{2023, 2, 28}, 28, 365}, {{2024, 4, 30}, 30, 366}, {{2024, 12, 31}, 31, 366},
        {{1900, 2, 1}, 28, 365},  {{2000, 2, 29}, 29, 366}, {{2023, 1, 1}, 31, 365},
    };
    for (const auto& c : cases) {
        const auto what = std::to_string(c.date.year) + "-" + std::to_string(c.date.month) + "-" +
                          std::to_string(c.date.day);
        EXPECT_EQ(monthdays(c.date), c.month_days) << what;
        EXPECT_EQ(yeardays(c.date), c.year_days) << what;
    }
}

TEST(Calklib, MonthLabelsEveryThirdDay) {
    // The numbers are month step, day step, label step and count. With label step 3 only indexes
    // divisible by 3 carry text, so index 27 shows day 28; the others hold empty strings, which
    // keeps one entry per day.
    const auto labels = datelist_make({2024, 1, 1}, 0, 1, 3, 31, "%#d");
    // Must be an ASSERT: the lines below index up to 30 and would read past the end of a shorter
    // list.
    ASSERT_EQ(labels.size(), 31u);
    EXPECT_EQ(labels[0], "1");
    EXPECT_EQ(labels[1], "");
    EXPECT_EQ(labels[2], "");
    EXPECT_EQ(labels[3], "4");
    EXPECT_EQ(labels[27], "28");
    EXPECT_EQ(labels[29], "");
    EXPECT_EQ(labels[30], "31");
    // Indexes 0, 3, ... 30 make 11 labels; the count catches a stray label at an index not checked
    // above.
    int shown = 0;
    for (const auto& label : labels) shown += !label.empty();
    EXPECT_EQ(shown, 11);
}

TEST(Calklib, LabelListsOfWeekAndYear) {
    struct Case {
        const char* what;
        Date first;
        int month_step, day_step, label_step, count;
        const char* format;
        Strings expected;
    };
    // In each row one of the two steps is 1 and the other 0, so entry i lies i months or i days
    // after the first date. An unknown format field gives no entries at all instead of seven
    // damaged ones, so the size of the result can differ from count.
    const Case cases[] = {
        {"year", {2024, 1, 1}, 1, 0, 1, 12, "%b",
         {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"}},
        {"week", {2024, 1, 1}, 0, 1, 1, 7, "%#m/%#d", {"1/1", "1/2", "1/3", "1/4", "1/5", "1/6", "1/7"}},
        {"week over a month end", {2024, 1, 29}, 0, 1, 1, 7, "%#m/%#d",
         {"1/29", "1/30", "1/31", "2/1", "2/2", "2/3", "2/4"}},
        // Each label is counted from the first date, so a clamped February does not
        // drag the later months to the 29th.
        {"months from the 31st", {2024, 1, 31}, 1, 0, 1, 4, "%#m/%#d", {"1/31", "2/29", "3/31", "4/30"}},
        {"over a year end", {2023, 11, 1}, 1, 0, 1, 3, "%Y/%m", {"2023/11", "2023/12", "2024/01"}},
        {"no entries", {2024, 1, 1}, 0, 1, 1, 0, "%#d", {}},
        {"an unknown field empties the list", {2024, 1, 1}, 0, 1, 1, 7, "%#d %q", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(datelist_make(c.first, c.month_step, c.day_step, c.label_step, c.count, c.format), c.expected)
            << c.what;
}

TEST(Calklib, MergeDictSumsKeepsOrderAndDropsNonPositive) {
    struct Case {
        const char* what;
        NameValues a, b, expected;
    };
    // The filter looks at the sum, not at the single entries: 5 and -5 cancel and "a" disappears,
    // while "x" becomes 1 + 4 = 5 and stays in the place it had in a.
    const Case cases[] = {
        {"zero entry of b", {{"a", 60}}, {{"b", 0}}, {{"a", 60}}},
        {"order: a's names, then b's own", {{"x", 1}, {"y", 2}}, {{"z", 3}, {"x", 4}}, {{"x", 5}, {"y", 2}, {"z", 3}}},
        {"a sum that cancels", {{"a", 5}, {"b", 1}}, {{"a", -5}}, {{"b", 1}}},
        {"zero in a with nothing in b", {{"a", 0}, {"b", 2}}, {}, {{"b", 2}}},
        {"both empty", {}, {}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(merge_dict(c.a, c.b), c.expected) << c.what;
}

TEST(Calklib, MergeDictlistFoldsFromFirstToLast) {
    EXPECT_EQ(merge_dictlist({}), NameValues{});
    // Traced: b is 1, then 1 + 1 = 2 with a = 2 behind it; c is zero and drops out, a grows to 2 +
    // 3 = 5, and d comes last. The check below shows that a lone dictionary is filtered too.
    const std::vector<NameValues> list = {{{"b", 1}}, {{"a", 2}, {"b", 1}}, {{"c", 0}, {"a", 3}}, {{"d", 4}}};
    EXPECT_EQ(merge_dictlist(list), (NameValues{{"b", 2}, {"a", 5}, {"d", 4}}));
    EXPECT_EQ(merge_dictlist({{{"a", 0}}}), NameValues{});
}

TEST(Calklib, NameSumsGivesWhatFoldingMergeDictGives) {
    // Days of one bar, in reading order: new names, repeats, zero and fractional values.
    const std::vector<std::vector<NameValues>> bars = {
        {{{"a", 60}, {"b", 120}}, {{"b", 30}, {"c", 15}}, {}, {{"d", 0}, {"a", 1.5}}, {{"d", 5}, {"e", 0}}},
        {{{"x", 0}}, {{"x", 0}, {"y", 0}}},
        {{{"p", 1e-300}}, {{"q", 86400}, {"p", 2}}, {{"q", 0}, {"r", 3}}, {{"r", 1}}},
    };
    for (std::size_t b = 0; b < bars.size(); ++b) {
        NameSums sums;
        NameValues folded;
        // Comparing after each day also tests the states in between, and that reading values()
        // does not disturb later sums. In the last bar 1e-300 is tiny but positive, so "p" is kept
        // and holds its place ahead of "q".
        for (const auto& day : bars[b]) {
            sums.add(day);
            folded = merge_dict(folded, day);
            EXPECT_EQ(sums.values(), folded) << "bar " << b;
        }
    }
}

TEST(Calklib, ListArithmetic) {
    // The results are sums and quotients that a double holds exactly, such as 30 / 60 = 0.5, so
    // comparing with == is sound here. An empty inner list stays in its place.
    EXPECT_EQ(merge_list({1, 2, 3.5}, {10, 0, 0.5}), (std::vector<double>{11, 2, 4}));
    EXPECT_EQ(list_2_div({{60, 120}, {30}, {}}, 60),
              (std::vector<std::vector<double>>{{1, 2}, {0.5}, {}}));
}

TEST(Calklib, ListRemoveAndMoveToFront) {
    EXPECT_EQ(list_remove({"a", "b", "a", "c"}, "a"), (Strings{"b", "c"}));
    EXPECT_EQ(list_remove({"a", "b"}, "z"), (Strings{"a", "b"}));
    // Every "a" is taken out before one is put in front, so two copies become one; a name that was
    // absent is inserted all the same.
    EXPECT_EQ(insert_remove_items_fromlist({"b", "a", "c", "a"}, "a"), (Strings{"a", "b", "c"}));
    EXPECT_EQ(insert_remove_items_fromlist({"b", "c"}, "a"), (Strings{"a", "b", "c"}));
    EXPECT_EQ(insert_remove_items_fromlist({}, "a"), (Strings{"a"}));
}

TEST(Calklib, EntryTestRejectsOnlyMissingEmptyAndWhiteSpace) {
    struct Case {
        std::optional<std::string> text;
        bool expected;
    };
    const Case cases[] = {
        {std::nullopt, false},
        {"", false},
        {" ", false},
        {"\t\n\v\f\r", false},
        {"\u3000", false},                        // ideographic space
        {"\u00a0\u1680\u2000\u200a\u202f", false},
        {"\u0085\u2028\u2029\u205f", false},
        {"a", true},
        {" \u3000a\u3000 ", true},
        {"\u3042", true},                         // あ
        {"\u200b", true},                         // zero width space is no white space
        {"\x1c", true},                           // nor the information separators
        {"\xff", true},                           // a stray byte
        {"\xe3\x80", true},                       // the ideographic space cut off
        {"\xc0\xa0", true},                       // an overlong space
        {" \xed\xa0\x80", true},                  // an encoded surrogate
    };
    for (const auto& c : cases)
        EXPECT_EQ(entry_test(c.text), c.expected) << (c.text ? "\"" + *c.text + "\"" : std::string("nullopt"));
}

class FolderDelete : public test_support::ScratchDir {};

TEST_F(FolderDelete, RemovesTheWholeTree) {
    // Files at two levels and an empty inner folder force a recursive removal; the parent dir_ has
    // to survive it.
    const auto folder = dir_ / "cashdata" / "ログ";
    std::filesystem::create_directories(folder / "y-time" / "deeper");
    test_support::spit(folder / "y-time" / "2024", "x");
    test_support::spit(folder / "top", "y");
    EXPECT_TRUE(folder_delete((dir_ / "cashdata").string()));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "cashdata"));
    EXPECT_TRUE(std::filesystem::exists(dir_));
}

// Not even the parent exists here, so a caller need not check for the folder before deleting it.
TEST_F(FolderDelete, AbsentFolderIsSuccess) { EXPECT_TRUE(folder_delete(path("nothing/here"))); }

TEST_F(FolderDelete, AFileOfThatNameIsLeftAlone) {
    test_support::spit(dir_ / "cashdata", "not a folder");
    EXPECT_FALSE(folder_delete(path("cashdata")));
    EXPECT_EQ(test_support::slurp(dir_ / "cashdata"), "not a folder");
}

namespace {

// Makes a folder whose content cannot be removed and checks that folder_delete says so.
// Returns true when it behaved. Windows ignores a folder's read-only flag for its content;
// there a file held open by another handle without delete sharing is what cannot go.
bool unremovable_content_is_failure(const std::filesystem::path& base) {
    const auto root = base / "cashdata";
    const auto locked = root / "locked";
    std::filesystem::create_directories(locked);
    test_support::spit(locked / "entry", "x");
#ifdef _WIN32
    const HANDLE held = CreateFileW((locked / "entry").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Without the open handle the entry could be removed, so the check would prove nothing and
    // counts as failed.
    if (held == INVALID_HANDLE_VALUE) return false;
#else
    // On POSIX, removing a file needs write permission on its folder, not on the file, so the
    // folder is what gets locked.
    test_support::make_read_only(locked);
#endif
    // Both results are taken while the lock still holds. The lock must then be released before
    // remove_all, since the overload without an error_code throws when it cannot remove something.
    const bool reported = !folder_delete(root.string());
    const bool kept = std::filesystem::exists(locked / "entry");
#ifdef _WIN32
    CloseHandle(held);
#else
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
#endif
    std::filesystem::remove_all(root);
    return reported && kept;
}

}  // namespace

TEST_F(FolderDelete, UnremovableContentIsFailure) {
#ifndef _WIN32
    if (geteuid() == 0) {
        // Root may remove anything, so the check runs in a child that gives up root.
        const pid_t pid = fork();
        // Stopping here also keeps a pid of -1 away from waitpid, which would take it as any
        // child.
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The group has to change first: once setuid has given up root, the process may no
            // longer call setgid for a foreign group.
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
            // The child needs a folder that its new user owns. mkdtemp writes the final name over
            // the X characters, so this must be an array and not a pointer to a literal.
            char dir[] = "/tmp/vexmora-nobody-XXXXXX";
            if (!mkdtemp(dir)) _exit(4);
            const bool ok = unremovable_content_is_failure(dir);
            std::filesystem::remove_all(dir);
            // The exit code carries the verdict, because an EXPECT that fails in the child would
            // not be counted in the parent. _exit also skips exit handlers and keeps the child
            // from going on with the tests and the fixture's clean-up.
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // WEXITSTATUS has a meaning only after a normal exit, not when a signal ended the child.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not reported, 3/4: could not set up as an ordinary user";
        return;
    }
#endif
    EXPECT_TRUE(unremovable_content_is_failure(dir_));
}

TEST(OneDecimal, RoundsHalfToEvenOnTheExactValue) {
    // 0.25 and 0.75 are exact ties and go to the even digit, 0.2 and 0.8. The double for 0.05 lies
    // slightly above the tie and gives 0.1; the one for 0.35 lies slightly below and gives 0.3.
    const std::pair<double, const char*> cases[] = {
        {0.25, "0.2"}, {0.75, "0.8"}, {0.26, "0.3"}, {0.05, "0.1"}, {0.35, "0.3"},
        {0.0, "0.0"},  {2.0, "2.0"},  {10.0 / 3, "3.3"}, {8760.0, "8760.0"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(calklib::one_decimal(value), text) << value;
}
