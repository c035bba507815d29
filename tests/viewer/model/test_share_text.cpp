// The share's plain texts: lines, composer address, wait and file: addresses.
#include "viewer/model/share_text.hpp"

#include "tests/support/file_url_path.hpp"
#include "tests/viewer/model/model_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

TEST(ShareText, NgCharactersBecomeOneSpaceEachAndNothingElseChanges) {
    const std::pair<std::string, std::string> cases[] = {
        {"a#b%c{d}e|f\\g^h&i+j", "a b c d e f g h i j"},
        {"##", "  "},
        {"editor.exe : 12.5hr", "editor.exe : 12.5hr"},
        {"2024年01月08日 - 01月14日", "2024年01月08日 - 01月14日"},
        {"a/b?c=d;e'f\"g,h\t", "a/b?c=d;e'f\"g,h\t"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(ng_word_replace(in), out) << in;
}

// The address goes to the browser's command line, where a blank, a quote, an angle bracket,
// a tab or a line break would split or bend it: everything but the unreserved characters is
// sent as %XX, UTF-8 byte by byte.
TEST(ShareText, QueryValuesKeepOnlyUnreservedCharacters) {
    // The percent sign is itself encoded, so a text that already reads "%0A" becomes "%250A" and
    // cannot turn into a line break when decoded. The control-byte case passes the length 4
    // because a plain C string would end at its leading zero byte; its last byte, 0xff, is not
    // valid UTF-8 and is still sent as %FF.
    const std::pair<std::string, std::string> cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"\"<b>\"", "%22%3Cb%3E%22"},
        {"\t\r\n", "%09%0D%0A"},
        {"%0A", "%250A"},
        {"&text=x&url=y?#/:;,'!*()$@[]", "%26text%3Dx%26url%3Dy%3F%23%2F%3A%3B%2C%27%21%2A%28%29%24%40%5B%5D"},
        {"日本", "%E6%97%A5%E6%9C%AC"},
        {std::string("\x00\x01\x7f\xff", 4), "%00%01%7F%FF"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(query_encode(in), out) << in;

    // The nine characters still read as a space in the shared text; the lines join with
    // the one encoded line feed.
    EXPECT_EQ(share_address("Vexmora", {"a#b&c", "\"x\"\t<y>", ""}, ""),
              "https://twitter.com/intent/tweet?hashtags=Vexmora&text=a%20b%20c%0A%22x%22%09%3Cy%3E%0A&url=");
}

// Blanks around the number, a plus sign, an exponent and a bare trailing point are accepted. A
// line that is no whole decimal number, or lies outside 0 to 60, gives 3.5; it is not clamped, so
// "60.5" yields 3.5 and not 60.
TEST(ShareText, WaitIsReadAsADecimalNumberAndWrittenShortest) {
    struct Case {
        std::string line;
        double seconds;
        std::string text;
    };
    const Case cases[] = {
        {"5", 5.0, "5.0"},        {"3.50", 3.5, "3.5"},     {" 2.25\t", 2.25, "2.25"}, {"0", 0.0, "0.0"},
        {"+1.5", 1.5, "1.5"},     {"1e1", 10.0, "10.0"},    {"0.1", 0.1, "0.1"},       {"7.", 7.0, "7.0"},
        {"abc", 3.5, "3.5"},      {"", 3.5, "3.5"},         {"   ", 3.5, "3.5"},       {"5 s", 3.5, "3.5"},
        {"-1", 3.5, "3.5"},       {"-0", 0.0, "0.0"},       {"inf", 3.5, "3.5"},       {"nan", 3.5, "3.5"},
        {"1e999", 3.5, "3.5"},    {"0x10", 3.5, "3.5"},     {"+-1", 3.5, "3.5"},       {"５", 3.5, "3.5"},
        // Spent on the GUI thread: a wait of more than a minute would freeze the viewer.
        {"60", 60.0, "60.0"},     {"60.5", 3.5, "3.5"},     {"86400", 3.5, "3.5"},     {"1e300", 3.5, "3.5"},
    };
    for (const Case& c : cases) {
        const ShareWait w = share_wait(c.line);
        EXPECT_EQ(w.seconds, c.seconds) << "[" << c.line << "]";
        // The text is checked apart from the number because -0.0 compares equal to 0.0: only the
        // text shows that "-0" is written without its sign.
        EXPECT_EQ(w.text, c.text) << "[" << c.line << "]";
    }
}

TEST(ShareText, ShortestDecimalReadsBackAsTheSameNumber) {
    for (const double v : {0.1, 0.2 + 0.1, 1.0 / 3, 123456.789, 1e-7, 3.5, 1e20}) {
        const std::string text = shortest_decimal(v);
        // A point is required even for values such as 1e20 and 1e-7, whose usual shortest form
        // with an exponent would have none.
        EXPECT_NE(text.find('.'), std::string::npos) << text;
        EXPECT_EQ(std::stod(text), v) << text;
    }
    // This is the double that 0.1 + 0.2 gives. Cutting it to "0.3" would read back as a
    // neighbouring number, so all seventeen digits have to stay.
    EXPECT_EQ(shortest_decimal(0.30000000000000004), "0.30000000000000004");
}

TEST(ShareText, FileAddressEncodesWhatAnAddressCannotHold) {
    // Slashes stay because they separate the folders. A percent sign in a name becomes %25,
    // otherwise "x%y" could be taken for an escape when the address is read.
    const std::pair<std::string, std::string> cases[] = {
        {"/opt/Vexmora/Vexmora_Reader/manual/index.html", "file:///opt/Vexmora/Vexmora_Reader/manual/index.html"},
        {"/home/a b/#x%y?.html", "file:///home/a%20b/%23x%25y%3F.html"},
        {"/ユーザー/m.html", "file:///%E3%83%A6%E3%83%BC%E3%82%B6%E3%83%BC/m.html"},
        {"/a\"b'c$(d)", "file:///a%22b%27c%24%28d%29"},
    };
    for (const auto& [path, url] : cases) {
        EXPECT_EQ(file_url(path), url);
        // Decoding the address must give the path back unchanged, so no two of these characters
        // may share an encoding.
        EXPECT_EQ(path_of_file_url(file_url(path)), path);
    }
}

class ShareFromReport : public ModelFixture {};

TEST_F(ShareFromReport, LinesAndAddressOfAReportWithQueryCharactersInNames) {
    const Date day{2024, 1, 10};
    // The third number of each run is its length in minutes: 90 shows as 1.5hr, and 3 minutes,
    // 0.05 hours, show as 0.1hr. The names carry four of the replaced characters.
    write_day(day, concat({run_of(9, 0, 90, "a&b.exe", "t1"), run_of(11, 0, 60, "c+d.exe", "t2"),
                           run_of(12, 0, 30, "e|f.exe", "t3"), run_of(13, 0, 3, "g#h.exe", "t4")}));
    const DataSet data = build_report(day, day);
    // The lines still hold the names as recorded, with & + | and #. Only share_address replaces
    // them, so the same lines can be compared here unchanged.
    const std::vector<std::string> expected_lines = {
        data.graph_title_jp, "- -ALL DATA- -", "a&b.exe : 1.5hr", "c+d.exe : 1.0hr", "e|f.exe : 0.5hr",
        "g#h.exe : 0.1hr", ""};
    EXPECT_EQ(share_lines(data), expected_lines);
    // The expected address below spells this title out in encoded form, so a different week must
    // stop the test here first. 10 January 2024 is a Wednesday, and its week runs from Monday to
    // Sunday.
    ASSERT_EQ(data.graph_title_jp, "2024年01月08日 - 01月14日");
    EXPECT_EQ(share_address("Vexmora", share_lines(data), ""),
              "https://twitter.com/intent/tweet?hashtags=Vexmora&text="
              "2024%E5%B9%B401%E6%9C%8808%E6%97%A5%20-%2001%E6%9C%8814%E6%97%A5"
              "%0A-%20-ALL%20DATA-%20-%0Aa%20b.exe%20%3A%201.5hr%0Ac%20d.exe%20%3A%201.0hr%0Ae%20f.exe%20%3A%200.5hr"
              "%0Ag%20h.exe%20%3A%200.1hr%0A&url=");
}

TEST_F(ShareFromReport, AnEmptyPeriodSharesTitleKeyAndTheEmptyLine) {
    const Date day{2024, 1, 10};
    write_day(day, run_of(9, 0, 5, "x.exe", "alpha"));
    // The only recorded title is "alpha", so the keyword matches nothing and no application lines
    // appear between the key and the closing empty line.
    const DataSet data = build_report(day, day, SpanType::week, "beta|gamma", SearchType::keyword);
    EXPECT_EQ(share_lines(data), (std::vector<std::string>{data.graph_title_jp, "beta|gamma", ""}));
    // The searched piece runs from "&text=" to "&url=", so it also proves that nothing else stands
    // in the text. The bar in the key is replaced by a space like one in a name.
    EXPECT_NE(share_address("Vexmora", share_lines(data), "").find("&text=" + query_encode(data.graph_title_jp) +
                                                                     "%0Abeta%20gamma%0A&url="),
              std::string::npos);
}
