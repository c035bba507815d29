// The main window's tooltip table. The keys the window asks for are looked up while it
// compiles (an unknown key stops the build); these are the table's own rules.
#include "viewer/widget_decorate.hpp"

#include <gtest/gtest.h>

#include <string>

static_assert(tip_index("glasbtn") == 3);
static_assert(tip_index("no such key") == teisu::TOOLCHIP_LIST.size(), "an unknown key has no entry, not some other one");

TEST(TipTable, EachKeyFindsItsOwnEntryAndAnUnknownKeyNone) {
    for (std::size_t i = 0; i < teisu::TOOLCHIP_LIST.size(); ++i)
        EXPECT_EQ(tip_index(teisu::TOOLCHIP_LIST[i].key), i) << teisu::TOOLCHIP_LIST[i].key << ": the keys are unique";
    for (const std::string unknown : {"", "glasbtn ", "Glasbtn", "glas", "apframe_", "tooltip"})
        EXPECT_EQ(tip_index(unknown), teisu::TOOLCHIP_LIST.size()) << '"' << unknown << '"';
    constexpr const teisu::TipSpec& search = tip("search_ent");
    EXPECT_EQ(search.wait_enter, 500);
    EXPECT_EQ(std::string(search.text), "アプリ名またはキーワードを入力して検索。\nキーワードは|で区切って複数入力可能。");
}
