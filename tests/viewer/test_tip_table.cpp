// The main window's tooltip table. The keys the window asks for are looked up while it
// compiles (an unknown key stops the build); these are the table's own rules.
#include "viewer/widget_decorate.hpp"

#include <gtest/gtest.h>

#include <string>

static_assert(find_tip("glasbtn") == &teisu::TOOLCHIP_LIST[3]);
static_assert(find_tip("no such key") == nullptr, "an unknown key has no entry, not some other one");

TEST(TipTable, EachKeyFindsItsOwnEntryAndAnUnknownKeyNone) {
    for (const auto& spec : teisu::TOOLCHIP_LIST)
        EXPECT_EQ(find_tip(spec.key), &spec) << spec.key << ": the keys are unique";
    for (const std::string unknown : {"", "glasbtn ", "Glasbtn", "glas", "apframe_", "tooltip"})
        EXPECT_EQ(find_tip(unknown), nullptr) << '"' << unknown << '"';
    constexpr const teisu::TipSpec& search = tip("search_ent");
    EXPECT_EQ(search.wait_enter, 500);
    EXPECT_EQ(std::string(search.text), "アプリ名またはキーワードを入力して検索。\nキーワードは|で区切って複数入力可能。");
}
