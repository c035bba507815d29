#include "common/dat_func.hpp"

#include "tests/support/scratch.hpp"

#include <gtest/gtest.h>

using namespace dat_func;
using test_support::make_read_only;
using test_support::slurp;
using test_support::spit;

namespace {

const Value kSuggestDefault = Value::object({{"suggest_app", {"- -ALL DATA- -"}}, {"suggest", Value::array()}});
const Value kNgDefault = Value::array({"LockApp.exe", "explorer.exe", "ShellExperienceHost.exe"});

}  // namespace

class Store : public test_support::ScratchDir {};

TEST_F(Store, MissingFolderIsMadeByTheFirstWrite) {
    const auto file = path("dat/sub/ngset.dat");
    EXPECT_EQ(dat_read_bin(file, kNgDefault), kNgDefault);
    EXPECT_EQ(dat_write_bin(file, Value::array({"a.exe"})), WriteResult::written);
    EXPECT_EQ(dat_read_bin(file, kNgDefault), Value::array({"a.exe"}));
}

TEST_F(Store, ReturnedDefaultIsACopy) {
    const auto file = path("nothing.dat");
    Value ng = dat_read_bin(file, kNgDefault);
    ng.push_back("extra.exe");
    EXPECT_EQ(dat_read_bin(file, kNgDefault), kNgDefault);
    std::vector<std::string> lines_default = {"a"};
    auto lines = dat_read_txtlist(file, lines_default);
    lines.push_back("b");
    EXPECT_EQ(dat_read_txtlist(file, lines_default), std::vector<std::string>{"a"});
}

TEST_F(Store, DamagedFilesGiveTheDefaultAndStayUntilTheNextWrite) {
    const auto file = path("dat/suggest.dat");
    Value good = Value::object({{"suggest_app", {"- -ALL DATA- -", "Editor"}}, {"suggest", {"word"}}});
    ASSERT_EQ(dat_write_bin(file, good), WriteResult::written);
    const std::string whole = slurp(file);

    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"cut in the middle", whole.substr(0, whole.size() / 2)},
        {"empty file", ""},
        {"garbage", "\xc1\xc1\xc1"},
        {"wrong shape: a list", value_codec::encode_value(Value::array({"x"}))},
        {"wrong shape: a text", value_codec::encode_value("x")},
    };
    for (const auto& c : cases) {
        spit(file, c.bytes);
        EXPECT_EQ(dat_read_bin(file, kSuggestDefault), kSuggestDefault) << c.what;
        EXPECT_EQ(slurp(file), c.bytes) << c.what << ": a read must not touch the file";
    }
    ASSERT_EQ(dat_write_bin(file, good), WriteResult::written);
    EXPECT_EQ(dat_read_bin(file, kSuggestDefault), good);
}

TEST_F(Store, ADirectoryInPlaceOfTheFileGivesTheDefault) {
    std::filesystem::create_directories(dir_ / "ngset.dat");
    EXPECT_EQ(dat_read_bin(path("ngset.dat"), kNgDefault), kNgDefault);
    EXPECT_EQ(dat_read_txt(path("ngset.dat"), "dflt"), "dflt");
    EXPECT_EQ(dat_write_bin(path("ngset.dat"), kNgDefault), WriteResult::file_failed);
}

TEST_F(Store, CallerShapeCheckRejectsInnerShapes) {
    const auto file = path("appset.dat");
    const auto is_rule_list = [](const Value& v) {
        if (!v.is_array()) return false;
        for (const auto& rule : v)
            if (!rule.is_array() || rule.size() != 3 || !rule[0].is_number_integer()) return false;
        return true;
    };
    ASSERT_EQ(dat_write_bin(file, Value::array({"not a rule"})), WriteResult::written);
    EXPECT_EQ(dat_read_bin(file, Value::array(), is_rule_list), Value::array());
    const Value rules = Value::array({Value::array({3, "exe", "名前"})});
    ASSERT_EQ(dat_write_bin(file, rules), WriteResult::written);
    EXPECT_EQ(dat_read_bin(file, Value::array(), is_rule_list), rules);
}

TEST_F(Store, KindsAreCheckedAgainstTheDefault) {
    const auto file = path("v.dat");
    ASSERT_EQ(dat_write_bin(file, 5), WriteResult::written);
    EXPECT_EQ(dat_read_bin(file, 2.5), 5) << "a decimal accepts an integer";
    EXPECT_EQ(dat_read_bin(file, "t"), "t");
    ASSERT_EQ(dat_write_bin(file, 5.5), WriteResult::written);
    EXPECT_EQ(dat_read_bin(file, 1), 1) << "an integer does not accept a decimal";
}

TEST_F(Store, ReadOnlyTargetIsLeftUnchanged) {
    const auto bin = path("first.dat");
    const auto txt = path("logdir.dat");
    ASSERT_EQ(dat_write_bin(bin, "NotFirst"), WriteResult::written);
    ASSERT_EQ(dat_write_txt(txt, "../log/"), WriteResult::written);
    make_read_only(bin);
    make_read_only(txt);
    EXPECT_EQ(dat_write_bin(bin, "Other"), WriteResult::file_failed);
    EXPECT_EQ(dat_write_txt(txt, "elsewhere/"), WriteResult::file_failed);
    EXPECT_FALSE(write_binaryfile(bin, "Other"));
    EXPECT_EQ(dat_read_bin(bin, ""), "NotFirst");
    EXPECT_EQ(dat_read_txt(txt, ""), "../log/");
    // No temporary file is left beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 2);
}

TEST_F(Store, FolderThatCannotBeMadeIsReported) {
    spit(dir_ / "blocker", "a file where a folder should be");
    EXPECT_EQ(dat_write_bin(path("blocker/dat/x.dat"), 1), WriteResult::folder_failed);
    EXPECT_EQ(dat_write_txt(path("blocker/x.txt"), "x"), WriteResult::folder_failed);
}

TEST_F(Store, TextIsWrittenExactly) {
    const auto file = path("dat/logdir.dat");
    ASSERT_EQ(dat_write_txt(file, "../ログ/"), WriteResult::written);
    EXPECT_EQ(slurp(file), "../ログ/");
    ASSERT_EQ(dat_write_txt(file, ""), WriteResult::written);
    EXPECT_EQ(slurp(file), "");
}

TEST(SplitLines, LineEnds) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {"\n", {""}},
        {"\xEF\xBB\xBF" "a\r\n", {"\xEF\xBB\xBF" "a"}},
    };
    for (const auto& c : cases) EXPECT_EQ(split_lines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST_F(Store, TextReads) {
    const auto file = path("t.txt");
    struct Case {
        const char* what;
        std::string bytes;
        std::string first;
        std::vector<std::string> all;
    };
    const Case cases[] = {
        {"three lines", "../a/\n../b/\n../c/\n", "../a/", {"../a/", "../b/", "../c/"}},
        {"CR LF", "../log/\r\n", "../log/", {"../log/"}},
        {"empty file", "", "", {}},
        {"byte-order mark stays", "\xEF\xBB\xBF../log/", "\xEF\xBB\xBF../log/", {"\xEF\xBB\xBF../log/"}},
        {"not UTF-8", "\xff\xfe\x00", "DEFAULT", {"D"}},
    };
    for (const auto& c : cases) {
        spit(file, c.bytes);
        EXPECT_EQ(dat_read_txt(file, "DEFAULT"), c.first) << c.what;
        EXPECT_EQ(dat_read_txtlist(file, {"D"}), c.all) << c.what;
    }
    EXPECT_EQ(dat_read_txt(path("missing.txt"), "../log/"), "../log/");
    EXPECT_EQ(read_txt_to_list(path("missing.txt")), std::vector<std::string>{});
}
