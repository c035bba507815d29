// The user manual against the programs: every name it marks as the programs' own is one
// of their texts, every link inside it and every picture it shows is there, and the version
// it, the zip's readme and CHANGES give is the viewer's.
#include "manual_check.hpp"
#include "program_texts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const fs::path source_dir = VEXMORA_SOURCE_DIR;
// Built from source_dir, so it has to stay below it: constants of one file are initialised in the
// order they are written.
const fs::path manual_dir = source_dir / "assets" / "manual";

// A file that cannot be opened gives an empty string, not an error, so a caller has to notice the
// emptiness itself. Binary mode keeps the bytes as they are on disk.
std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string manual() {
    // The page is read from disk once per run; callers get their own copy of it.
    static const std::string html = read_text(manual_dir / "index.html");
    return html;
}

// The manual is written for Windows, where the programs' process names end in .exe; the
// Linux build's constants have none.
std::string windows_name(std::string name) {
    // Any dot counts as an extension: "Vexmora_Logging" becomes "Vexmora_Logging.exe", a name that
    // already has one stays as it is.
    if (name.find('.') == std::string::npos) name += ".exe";
    return name;
}

std::set<std::string> program_forms() {
    std::vector<std::string> texts = viewer_texts();
    for (auto& text : logger_texts()) texts.push_back(text);
    // The loop below appends to texts, which may move its elements, so it walks a copy. The copy
    // also keeps the added .exe names from being processed again.
    const std::vector<std::string> names = texts;
    for (const auto& name : names) {
        if (!name.starts_with("Vexmora_")) continue;
        texts.push_back(windows_name(name));
        // "…は既に起動しています。" follows the process name on both programs' boxes.
        texts.push_back(windows_name(name) + "は既に起動しています。");
    }
    return manual_check::name_forms(texts);
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    // The brackets make an empty name visible in a failure message, as "[]".
    for (const auto& item : items) out += "[" + item + "] ";
    return out;
}

}  // namespace

// ---- the checks themselves, on small pages that hold the faults they are to find ----

TEST(ManualCheck, FindsANameThatIsNotTheProgramsOwn) {
    // unknown holds the names expected back, trimmed and decoded, so "A &amp; B" is expected as "A
    // & B". An empty list means that each marked name on the small page is a real text of the
    // programs.
    struct Case {
        const char* html;
        std::vector<std::string> unknown;
    };
    const Case cases[] = {
        {R"(<p><span class="ui">期間累計</span> と <b class="ui">テーブル全体をコピー</b></p>)", {}},
        {R"(<p><span class="ui">期間合計</span></p>)", {"期間合計"}},                 // a near miss
        {R"(<p><span class="ui">よく使うアプリ</span><span class="ui">▶ よく使うキーワード</span></p>)", {}},
        {R"(<p><span class="ui">よく使うアプリケーション</span></p>)", {"よく使うアプリケーション"}},
        {R"(<p><span class="ui"> ログの停止 </span><span class="ui">ロギング……</span></p>)", {}},
        {R"(<p><span class="ui"></span></p>)", {""}},                                 // marked, but empty
        {R"(<p><span class="ui">現在、ログ収集が行なわれていません。</span></p>)", {}},  // one line of a box
        {R"(<p><span class="ui">Vexmora_Logging.exeは既に起動しています。</span></p>)", {}},
        {R"(<p><span class="ui">A &amp; B</span></p>)", {"A & B"}},
    };
    // The forms come from the real constants, so rewording one of the texts used above breaks a
    // case here as well as the manual's own test.
    const auto forms = program_forms();
    for (const auto& c : cases) EXPECT_EQ(manual_check::unknown_names(c.html, forms), c.unknown) << c.html;
}

TEST(ManualCheck, FindsALinkToNoAnchorAndAnIdGivenTwice) {
    const std::string html =
        R"(<nav><a href="#start">a</a> <a href="#strat">b</a> <a href="#pcs">c</a></nav>)"
        R"(<h2 id="start">x</h2><h2 id="pcs">y</h2><h3 id="pcs">z</h3>)";
    // "strat" is a misspelt "start". "pcs" is listed once because only its second use is a repeat,
    // and the link to it is still good.
    EXPECT_EQ(manual_check::missing_anchors(html), std::vector<std::string>{"strat"});
    EXPECT_EQ(manual_check::repeated_ids(html), std::vector<std::string>{"pcs"});
}

TEST(ManualCheck, FindsAPictureOrPageThatIsNotThere) {
    const fs::path folder = fs::path(testing::TempDir()) / "manual_check_files";
    // A run that was broken off may have left files here, and a leftover gone.html would hide the
    // fault the test expects.
    fs::remove_all(folder);
    fs::create_directories(folder / "img");
    std::ofstream(folder / "img" / "main.png") << "png";
    std::ofstream(folder / "other.html") << "html";
    const std::string html =
        R"(<img src="img/main.png"><img src="img/tray.png"><a href="other.html#x">o</a>)"
        R"(<a href="gone.html">g</a><a href="https://example.org/">e</a><a href="#top">t</a>)"
        R"(<img src="/etc/passwd"><img src="img">)";
    // The expected order is that of the page. "other.html#x" passes because the fragment is cut
    // before the lookup, the https link and "#top" are skipped, and "img" is listed because it
    // exists only as a folder.
    EXPECT_EQ(manual_check::missing_files(html, folder),
              (std::vector<std::string>{"img/tray.png", "gone.html", "/etc/passwd", "img"}));
    fs::remove_all(folder);
}

// ---- the manual as it ships ----

TEST(Manual, EveryMarkedNameIsTheProgramsOwn) {
    const auto names = manual_check::marked_names(manual());
    // A page without marked names, or one that could not be read, would have no unknown names and
    // pass the check below, so it is stopped here.
    ASSERT_FALSE(names.empty()) << "the manual marks no name with class=\"ui\"";
    const auto unknown = manual_check::unknown_names(manual(), program_forms());
    EXPECT_TRUE(unknown.empty()) << "not the programs' own: " << joined(unknown);
}

TEST(Manual, NamesTheReportsPartsTheIconsTheTabsAndTheTrayAsTheProgramsDo) {
    const auto marked = manual_check::marked_names(manual());
    // The other direction from the test above: not whether each marked name exists, but whether
    // each required name is marked. The comparison is with the whole constant, not with its
    // name_forms, so a single line of a longer text does not count.
    const std::set<std::string> used(marked.begin(), marked.end());
    std::vector<std::string> wanted = viewer_names_manual_uses();
    for (auto& name : logger_names_manual_uses()) wanted.push_back(name);
    std::vector<std::string> not_used;
    for (const auto& name : wanted)
        if (!used.contains(name)) not_used.push_back(name);
    EXPECT_TRUE(not_used.empty()) << "not named in the manual: " << joined(not_used);
}

TEST(Manual, EveryInternalLinkHasItsAnchor) {
    const auto missing = manual_check::missing_anchors(manual());
    EXPECT_TRUE(missing.empty()) << "links to no anchor: " << joined(missing);
    const auto repeated = manual_check::repeated_ids(manual());
    EXPECT_TRUE(repeated.empty()) << "ids given twice: " << joined(repeated);
}

TEST(Manual, EveryPictureAndFileItRefersToIsThere) {
    // References are resolved against the folder that holds index.html, as a browser does with a
    // page opened from there.
    const auto missing = manual_check::missing_files(manual(), manual_dir);
    EXPECT_TRUE(missing.empty()) << "not in assets/manual/: " << joined(missing);
}

TEST(Manual, TheVersionIsTheViewers) {
    // A manual without a version element gives an empty string, which then differs from the
    // viewer's version and fails.
    EXPECT_EQ(manual_check::marked_version(manual()), viewer_version());
}
TEST(Notices, TheZipsReadmeAndChangesGiveTheViewersVersion) {
    const std::string readme = read_text(source_dir / "assets" / "はじめにお読みください.txt");
    ASSERT_FALSE(readme.empty());
    EXPECT_NE(readme.find(viewer_version()), std::string::npos) << "the readme gives no version " << viewer_version();
    // CHANGES, newest first: its first version is the one the programs show.
    const std::string changes = read_text(source_dir / "CHANGES");
    std::smatch first;
    // regex_search stops at the leftmost match, so a three-part number anywhere above the newest
    // entry would be taken for the version. first points into changes, which therefore has to be a
    // named string that outlives it.
    ASSERT_TRUE(std::regex_search(changes, first, std::regex(R"((\d+\.\d+\.\d+))")));
    EXPECT_EQ(first[1].str(), viewer_version());
}

TEST(Notices, EveryStaticallyLinkedLibraryHasItsLicenceText) {
    for (const char* name : {"wxWidgets", "libpng", "zlib", "utf8proc", "fmt", "msgpack-cxx", "nlohmann-json"}) {
        const fs::path file = source_dir / "assets" / "licenses" / (std::string(name) + ".txt");
        // A missing file reads as empty and fails here too; the 200 bytes also catch a file with
        // only a line or so in it. A newly linked library has to be added to the list by hand.
        EXPECT_GT(read_text(file).size(), 200u) << file;
    }
}
