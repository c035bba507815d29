/*
 * Takes the two remembered lists of a ConfigSet, application names and keywords, through their
 * cycle: read from a data root, change with the refresh calls, write, read again. Reading falls
 * back to the default when the file is absent or unusable, and changes stay in memory until write
 * is called. Some tests set config.data directly to get a starting state, then look at the result
 * through the history accessors. The fixture builds its folders anew for each test, so no stored
 * list carries over.
 */
#include "viewer/model/config.hpp"

#include "common/dat_func.hpp"
#include "tests/support/scratch.hpp"
#include "viewer/model/teisu_model.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using test_support::slurp;
using test_support::spit;
using Strings = std::vector<std::string>;

namespace {

const std::string ALL = teisu::ALL_LABEL;

}  // namespace

// ConfigSet reads "../dat/suggest.dat" from the viewer's folder, as the installed viewer does.
class Config : public test_support::ScratchDir {
protected:
    void SetUp() override {
        // Has to run first, because the paths below are built on the dir_ it prepares.
        ScratchDir::SetUp();
        reader_dir_ = dir_ / "Vexmora" / "Vexmora_Reader";
        // Only the reader's folder is made. The sibling "dat" stays absent, so a test that writes
        // also shows that write creates it.
        std::filesystem::create_directories(reader_dir_);
        root_ = DataRoot(reader_dir_);
    }
    // Spells out where "../dat/suggest.dat" leads from reader_dir_, without going through
    // DataRoot, so a wrongly resolved path shows up as a missing file.
    std::filesystem::path dat_file() const { return dir_ / "Vexmora" / "dat" / "suggest.dat"; }

    Strings apps(const ConfigSet& c) const { return c.app_history(); }
    Strings keys(const ConfigSet& c) const { return c.keyword_history(); }

    std::filesystem::path reader_dir_;
    DataRoot root_{std::filesystem::path("/")};  // set for each test
};

TEST_F(Config, NoFileGivesTheDefaultEveryTime) {
    ConfigSet first = ConfigSet::read(root_);
    // Comparing the dumped text fixes the order of the two keys as well as their content.
    EXPECT_EQ(first.data.dump(), R"({"suggest_app":["- -ALL DATA- -"],"suggest":[]})");
    first.suggestlist_refresh("news");
    first.applist_refresh({"Editor"});
    ConfigSet second = ConfigSet::read(root_);
    // The entries just added to first must not show up here, as they would if both objects shared
    // one default value.
    EXPECT_EQ(second.data, ConfigSet::default_data());
    EXPECT_FALSE(std::filesystem::exists(dat_file())) << "loading alone writes nothing";
}

// The lists as the windows read them are the lists of the value that is stored.
TEST_F(Config, HistoriesAreTheStoredLists) {
    ConfigSet config = ConfigSet::read(root_);
    // Assigning to data bypasses the refresh rules. The accessors have to follow it, and later the
    // reset, so they may not serve a list remembered from read.
    config.data[teisu::SET_SUGGESTAPP_KEY] = Strings{ALL, "Editor", "ブラウザ"};
    config.data[teisu::SET_SUGGEST_KEY] = Strings{"news", "mail"};
    EXPECT_EQ(config.app_history(), (Strings{ALL, "Editor", "ブラウザ"}));
    EXPECT_EQ(config.keyword_history(), (Strings{"news", "mail"}));
    config.reset();
    EXPECT_EQ(config.data, ConfigSet::default_data());
    EXPECT_EQ(config.app_history(), (Strings{ALL}));
    EXPECT_EQ(config.keyword_history(), Strings{});
    EXPECT_FALSE(std::filesystem::exists(dat_file())) << "a reset alone writes nothing";
}

TEST_F(Config, WriteMakesTheFolderAndReadsBack) {
    ConfigSet config = ConfigSet::read(root_);
    config.suggestlist_refresh("news");
    config.applist_refresh({"Editor", "ブラウザ"});
    config.write(root_);
    // An ASSERT, because without the file the second read would return the default and the
    // comparisons below would only repeat the failure.
    ASSERT_TRUE(std::filesystem::is_regular_file(dat_file()));
    ConfigSet again = ConfigSet::read(root_);
    EXPECT_EQ(again.data, config.data);
    EXPECT_EQ(apps(again), (Strings{ALL, "Editor", "ブラウザ"}));
    EXPECT_EQ(keys(again), (Strings{"news"}));
}

TEST_F(Config, KeywordsNewestFirstWithoutDuplicates) {
    ConfigSet config = ConfigSet::read(root_);
    // The list goes from news to mail, news; the repeated "news" then moves to the front instead
    // of being added again.
    for (const char* word : {"news", "mail", "news"}) config.suggestlist_refresh(word);
    EXPECT_EQ(keys(config), (Strings{"news", "mail"}));
}

TEST_F(Config, FiftyFirstKeywordPushesOutTheOldest) {
    ConfigSet config = ConfigSet::read(root_);
    // The <= is deliberate: with a limit of 50 it adds k0 to k50, which is 51 keywords, and k0
    // falls out.
    for (int i = 0; i <= teisu::LIST_MAX; ++i) config.suggestlist_refresh("k" + std::to_string(i));
    const auto list = keys(config);
    ASSERT_EQ(list.size(), static_cast<std::size_t>(teisu::LIST_MAX));
    EXPECT_EQ(list.front(), "k50");
    EXPECT_EQ(list.back(), "k1");
    // Repeating a kept keyword moves it to the front and loses nothing else.
    config.suggestlist_refresh("k1");
    // k1 was the oldest entry of a full list. Cutting to the limit before removing the old copy
    // would lose k2 as well, so the last entry and the size are both checked.
    EXPECT_EQ(keys(config).front(), "k1");
    EXPECT_EQ(keys(config).back(), "k2");
    EXPECT_EQ(keys(config).size(), static_cast<std::size_t>(teisu::LIST_MAX));
}

TEST_F(Config, NamesOfTheApplicationListNeverBecomeKeywords) {
    ConfigSet config = ConfigSet::read(root_);
    config.applist_refresh({"chrome.exe"});
    // The application list must already hold the name for it to be refused, hence the order of the
    // calls. Whole names are compared: "chrome" is accepted although "chrome.exe" is listed. ALL
    // is an entry of the same list and is refused too.
    config.suggestlist_refresh("chrome.exe");
    config.suggestlist_refresh(ALL);
    config.suggestlist_refresh("chrome");
    EXPECT_EQ(keys(config), (Strings{"chrome"}));
    EXPECT_EQ(apps(config), (Strings{ALL, "chrome.exe"}));
}

TEST_F(Config, ApplicationListTakesTheReportOrder) {
    struct Case {
        const char* what;
        Strings before;
        Strings items;
        Strings expected;
    };
    // The result is ALL, then the items in their given order without repeats, then what is left of
    // the earlier list. In the first row C moves behind A and B because the items place it there,
    // and X follows as the only leftover. "A|B" is one name and is not split.
    const Case cases[] = {
        {"legend before earlier names", {ALL, "C", "X"}, {"A", "B", "C"}, {ALL, "A", "B", "C", "X"}},
        {"a keyword name beside its parts", {ALL}, {"A|B", "A", "B"}, {ALL, "A|B", "A", "B"}},
        {"a name given twice keeps its first place", {ALL, "Z"}, {"A", "B", "A"}, {ALL, "A", "B", "Z"}},
        {"ALL_LABEL among the names stays first, once", {ALL, "X"}, {"A", ALL, "B"}, {ALL, "A", "B", "X"}},
        {"a list without ALL_LABEL gets it back", {"X", "Y"}, {"Y"}, {ALL, "Y", "X"}},
        {"nothing new", {ALL, "X"}, {}, {ALL, "X"}},
    };
    for (const auto& c : cases) {
        ConfigSet config = ConfigSet::read(root_);
        // Replaces the default list, so a row can also start from a list that lacks ALL.
        config.data[teisu::SET_SUGGESTAPP_KEY] = c.before;
        config.applist_refresh(c.items);
        EXPECT_EQ(apps(config), c.expected) << c.what;
    }
}

TEST_F(Config, ApplicationListKeepsAllLabelAndTheMostRecent) {
    ConfigSet config = ConfigSet::read(root_);
    // ALL takes one of the 50 places, which leaves 49 for names: app59 down to app11.
    for (int i = 0; i < 60; ++i) config.applist_refresh({"app" + std::to_string(i)});
    const auto list = apps(config);
    ASSERT_EQ(list.size(), static_cast<std::size_t>(teisu::LIST_MAX));
    EXPECT_EQ(list[0], ALL);
    EXPECT_EQ(list[1], "app59");
    EXPECT_EQ(list[49], "app11");

    Strings many;
    for (int i = 0; i < 60; ++i) many.push_back("n" + std::to_string(i));
    // One call with more names than fit keeps the first ones, n0 to n48. The earlier app names
    // stand behind the new ones, so the same cut removes them all.
    config.applist_refresh(many);
    const auto after = apps(config);
    ASSERT_EQ(after.size(), static_cast<std::size_t>(teisu::LIST_MAX));
    EXPECT_EQ(after[0], ALL);
    EXPECT_EQ(after[1], "n0");
    EXPECT_EQ(after[49], "n48");
}

TEST_F(Config, DamagedOrWrongShapeFileGivesTheDefaultUntilTheNextWrite) {
    std::filesystem::create_directories(dat_file().parent_path());
    // Encodes valid values of the wrong shape, so that the rows using it uncut get past decoding
    // and test the check of the content.
    const auto encode = [](const Value& v) { return value_codec::encode_value(v); };
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The length 3 is needed because the zero byte would otherwise end the string early. A file is
    // taken whole or not at all: in the last row the number 3 makes "news" be lost with it.
    const Case cases[] = {
        {"garbage", std::string("\xc1\x00\xff", 3)},
        {"empty file", ""},
        {"cut off", encode(Value::object({{"suggest_app", {ALL, "Editor"}}, {"suggest", {"news"}}})).substr(0, 12)},
        {"a list", encode(Value::array({ALL}))},
        {"keyword list missing", encode(Value::object({{"suggest_app", {ALL}}}))},
        {"application list missing", encode(Value::object({{"suggest", {"news"}}}))},
        {"a text in place of a list", encode(Value::object({{"suggest_app", ALL}, {"suggest", Value::array()}}))},
        {"a number in a list", encode(Value::object({{"suggest_app", {ALL}}, {"suggest", {"news", 3}}}))},
    };
    for (const auto& c : cases) {
        spit(dat_file(), c.bytes);
        ConfigSet config = ConfigSet::read(root_);
        EXPECT_EQ(config.data, ConfigSet::default_data()) << c.what;
        EXPECT_EQ(slurp(dat_file()), c.bytes) << c.what << ": loading must leave the file as it is";
        config.suggestlist_refresh("news");
        config.write(root_);
        // Only the new keyword comes back, so the write replaced the damaged file completely and
        // started from the default.
        EXPECT_EQ(keys(ConfigSet::read(root_)), (Strings{"news"})) << c.what;
    }
}

TEST_F(Config, ExtraEntriesOfTheFileAreDropped) {
    // The keys are stored in another order than the expected dump, so the test also shows that
    // read restores the usual order and does not just remove "other".
    const Value stored = Value::object(
        {{"other", 1}, {"suggest", {"mail"}}, {"suggest_app", {ALL, "Editor"}}});
    // If this write failed, read would return the default and the comparison below would fail for
    // a misleading reason.
    ASSERT_EQ(dat_func::dat_write_bin(root_.at("../dat/suggest.dat"), stored), dat_func::WriteResult::written);
    ConfigSet config = ConfigSet::read(root_);
    EXPECT_EQ(config.data.dump(), R"({"suggest_app":["- -ALL DATA- -","Editor"],"suggest":["mail"]})");
}
