// The start-up entry on Linux: an XDG autostart desktop file whose Exec= and Path= must
// bring back exactly the program and folder they were made from.
#include "platform/platform.hpp"

#include "tests/support/scratch.hpp"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Sets (or with nullopt removes) an environment variable for one scope.
class EnvVar {
public:
    // The old value is copied before the change, because the pointer from getenv may not survive
    // setenv. old_ stays nullopt for a variable that was not set, which is different from one set
    // to an empty string.
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Puts back the earlier state exactly, removing the variable if it did not exist. Nested
    // objects for one name unwind correctly because scopes end in reverse order.
    ~EnvVar() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the callers here pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// A scratch folder that is also XDG_CONFIG_HOME, so entries land in <dir>/config/autostart
// and never in the real session's folder.
class AutostartTest : public ::testing::Test {
protected:
    AutostartTest()
        : dir_(test_support::make_scratch_dir("x11-autostart")),
          config_("XDG_CONFIG_HOME", (dir_ / "config").string()) {}
    // The folder is removed while XDG_CONFIG_HOME still points into it; config_ restores the
    // variable afterwards, when the members are destroyed.
    ~AutostartTest() override { fs::remove_all(dir_); }

    // This only names the folder. Tests that place files there by hand have to create it first.
    fs::path autostart() const { return dir_ / "config" / "autostart"; }

    // Must stay declared before config_, since members are initialised in this order and config_
    // is built from dir_.
    fs::path dir_;
    EnvVar config_;
};

// Splits at "\n" alone, so a raw carriage return would stay visible in its line. Blank lines are
// kept and a final newline adds no extra one: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Returns the first line that starts with the key and "=", so "Exec" does not match "TryExec=".
// When there is none, the text returned says so, which makes a failed comparison readable.
std::string line_with_key(const std::string& text, const std::string& key) {
    for (const auto& line : lines_of(text)) {
        if (line.rfind(key + "=", 0) == 0) return line;
    }
    return "(no " + key + "= line)";
}

}  // namespace

TEST_F(AutostartTest, FileIsAnAutostartDesktopEntry) {
    ASSERT_TRUE(platform::create_startup_entry("Vexmora_Logging.desktop",
                                               "/opt/Vexmora/Vexmora_Logging/Vexmora_Logging",
                                               "/opt/Vexmora/Vexmora_Logging"));
    EXPECT_EQ(platform::startup_folder(), autostart().string());
    // The whole file is compared, so the order of the keys and the final newline count as well.
    // Name= is the entry's file name without ".desktop".
    EXPECT_EQ(test_support::slurp(autostart() / "Vexmora_Logging.desktop"),
              "[Desktop Entry]\n"
              "Type=Application\n"
              "Name=Vexmora_Logging\n"
              "Exec=/opt/Vexmora/Vexmora_Logging/Vexmora_Logging\n"
              "Path=/opt/Vexmora/Vexmora_Logging\n"
              "Terminal=false\n"
              "X-GNOME-Autostart-enabled=true\n");
    // Written through a temporary file; nothing else may be left in the folder.
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(autostart())) {
        names.push_back(item.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"Vexmora_Logging.desktop"});
}

struct ExecLineCase {
    const char* target;
    const char* exec_line;  // as it must stand in the file
};

// Two levels of escaping: the Exec argument quoting, then the string-value escaping of
// the whole line (which doubles every backslash again).
TEST_F(AutostartTest, ExecLineIsQuotedThenEscaped) {
    // For /opt/a"b the quoting gives "/opt/a\"b" and the second step doubles that backslash. A
    // backslash in the path thus becomes two and then four. A tab or newline gets just one
    // backslash, because its escape is made in the second step and not doubled again. A percent
    // sign is doubled against field codes, but does not by itself call for quotes.
    const ExecLineCase cases[] = {
        {"/usr/bin/vexmora", "Exec=/usr/bin/vexmora"},
        {"/opt/Vexmora Logging/run", "Exec=\"/opt/Vexmora Logging/run\""},
        {"/opt/a\"b", "Exec=\"/opt/a\\\\\"b\""},
        {"/opt/$HOME", "Exec=\"/opt/\\\\$HOME\""},
        {"/opt/a`b", "Exec=\"/opt/a\\\\`b\""},
        {"/opt/a\\b", "Exec=\"/opt/a\\\\\\\\b\""},
        {"/opt/50%", "Exec=/opt/50%%"},
        {"/opt/50% off", "Exec=\"/opt/50%% off\""},
        {"/opt/it's", "Exec=\"/opt/it's\""},
        {"/opt/a\tb", "Exec=\"/opt/a\\tb\""},
        {"/opt/a\nb", "Exec=\"/opt/a\\nb\""},
        {"/opt/a=b", "Exec=/opt/a=b"},
    };
    for (const auto& c : cases) {
        // The cases share one file name, so each call also has to replace the entry of the case
        // before.
        ASSERT_TRUE(platform::create_startup_entry("exec.desktop", c.target, "/tmp")) << c.target;
        EXPECT_EQ(line_with_key(test_support::slurp(autostart() / "exec.desktop"), "Exec"), c.exec_line)
            << "target " << c.target;
    }
}

// Path= has only the string-value level, without Exec's quoting. A backslash is therefore doubled
// once, not made into four, and "$", "%" and the quote stand as they are. A space at either end
// becomes "\s", because a reader drops plain spaces around the value; spaces inside need nothing.
TEST_F(AutostartTest, PathLineEscapesStringValue) {
    const std::pair<const char*, const char*> cases[] = {
        {"/srv/second place", "Path=/srv/second place"},
        {"/srv/a\\b", "Path=/srv/a\\\\b"},
        {"/srv/tab\there", "Path=/srv/tab\\there"},
        {"/srv/new\nline", "Path=/srv/new\\nline"},
        {"/srv/cr\rhere", "Path=/srv/cr\\rhere"},
        {" leading", "Path=\\sleading"},
        {"/srv/trailing ", "Path=/srv/trailing\\s"},
        {"/srv/$x%y\"z", "Path=/srv/$x%y\"z"},
    };
    for (const auto& [workdir, line] : cases) {
        ASSERT_TRUE(platform::create_startup_entry("path.desktop", "/usr/bin/x", workdir));
        EXPECT_EQ(line_with_key(test_support::slurp(autostart() / "path.desktop"), "Path"), line)
            << "working directory [" << workdir << "]";
    }
}

// Checks the writer and the reader against each other. The two tests above fix the text of the
// file itself, so a mistake made alike in both directions would still be noticed there.
TEST_F(AutostartTest, AwkwardPathsRoundTripExactly) {
    const std::string paths[] = {
        "/opt/vexmora/Vexmora_Logging",
        "/opt/Vexmora Logging/bin/Vexmora_Logging",
        "/opt/quote\"d/prog",
        "/opt/\"\"/prog",
        "/opt/it's/prog",
        "/opt/dollar$HOME/${PATH}/prog",
        "/opt/100%/prog",
        "/opt/%u %f %%/prog",
        "/opt/back\\slash/prog",
        "/opt/two\\\\back/prog\\",
        "/opt/\\\"/prog",
        "/opt/tick`id`/prog",
        "/opt/tab\there/new\nline/cr\r/prog",
        "/opt/semi;amp&pipe|lt<gt>/prog",
        "/opt/#hash/~tilde/*star?/(paren)/prog",
        "/opt/a=b/[group]/prog",
        "/opt/テスト/プログラム",
        "/opt/ends with space /prog ",
        "/opt/  two  spaces/prog",
    };
    for (const auto& target : paths) {
        // Each target is also used as its own working directory, which sends the same characters
        // through both ways of escaping. The second folder has a space at both ends, the place
        // where trimming would lose it.
        for (const auto& workdir : {target, std::string(" lead/trail ")}) {
            ASSERT_TRUE(platform::create_startup_entry("rt.desktop", target, workdir))
                << "target [" << target << "]";
            platform::StartupEntry entry;
            ASSERT_TRUE(platform::read_startup_entry((autostart() / "rt.desktop").string(), entry))
                << "target [" << target << "]";
            // Compared as strings, so the paths must come back byte for byte.
            EXPECT_EQ(entry.target, target);
            EXPECT_EQ(entry.working_directory, workdir);
        }
    }
}

// A relative target is joined to the current folder of the calling process. Nothing exists at
// bin/prog, so the program need not be there when the entry is made.
TEST_F(AutostartTest, RelativeTargetIsMadeAbsolute) {
    ASSERT_TRUE(platform::create_startup_entry("rel.desktop", "bin/prog", "/tmp"));
    platform::StartupEntry entry;
    ASSERT_TRUE(platform::read_startup_entry((autostart() / "rel.desktop").string(), entry));
    EXPECT_EQ(entry.target, (fs::current_path() / "bin/prog").string());
}

TEST_F(AutostartTest, UnwritableValuesAreRefusedWithoutAFile) {
    // A lone 0xE9 and the byte 0xFF are not valid UTF-8, the bell is a control character that
    // desktop strings have no escape for, and an empty target names no program. The second row
    // shows that the working directory is checked as well as the target.
    const std::pair<std::string, std::string> cases[] = {
        {"/opt/latin1-\xe9", "/tmp"},
        {"/opt/prog", "/tmp/\xff"},
        {"/opt/bell\a", "/tmp"},
        {"", "/tmp"},
    };
    for (const auto& [target, workdir] : cases) {
        EXPECT_FALSE(platform::create_startup_entry("bad.desktop", target, workdir))
            << "target [" << target << "] folder [" << workdir << "]";
        // The refusal must come before anything appears under the entry's name.
        EXPECT_FALSE(fs::exists(autostart() / "bad.desktop"));
    }
}

TEST_F(AutostartTest, EntryNameMustBeAPlainFileName) {
    // An empty name, the two dot names and anything with a slash are refused, for removal as well
    // as for creation, so that neither can reach outside the autostart folder.
    for (const char* name : {"", ".", "..", "sub/x.desktop", "../x.desktop"}) {
        EXPECT_FALSE(platform::create_startup_entry(name, "/usr/bin/x", "/tmp")) << name;
        EXPECT_FALSE(platform::remove_startup_entry(name)) << name;
    }
    // This is where "../x.desktop" would have landed, one level above autostart.
    EXPECT_FALSE(fs::exists(dir_ / "config" / "x.desktop"));
}

TEST_F(AutostartTest, RemoveTakesADanglingLinkToo) {
    fs::create_directories(autostart());
    // The link's target is not created. fs::exists follows links and would report false even with
    // the link in place, which is why the check below uses is_symlink.
    fs::create_symlink(dir_ / "nowhere", autostart() / "link.desktop");
    EXPECT_TRUE(platform::remove_startup_entry("link.desktop"));
    EXPECT_FALSE(fs::is_symlink(autostart() / "link.desktop"));
}

TEST_F(AutostartTest, ReplacingKeepsTheFileWhole) {
    // The first entry is longer than the second; a non-truncating rewrite would leave
    // its tail behind.
    ASSERT_TRUE(platform::create_startup_entry("r.desktop", "/opt/a/very/long/path/to/prog",
                                               "/opt/a/very/long/working/folder"));
    ASSERT_TRUE(platform::create_startup_entry("r.desktop", "/p", "/w"));
    // Comparing the complete text shows any remainder of the longer entry, which a look at single
    // keys could miss.
    EXPECT_EQ(test_support::slurp(autostart() / "r.desktop"),
              "[Desktop Entry]\nType=Application\nName=r\nExec=/p\nPath=/w\n"
              "Terminal=false\nX-GNOME-Autostart-enabled=true\n");
}

TEST_F(AutostartTest, ReadOnlyEntryIsLeftUnchangedEvenForAnAdministrator) {
    // The store's rule: no write permission bit means hands off, whoever we run as.
    ASSERT_TRUE(platform::create_startup_entry("ro.desktop", "/p", "/w"));
    const auto file = autostart() / "ro.desktop";
    const std::string before = test_support::slurp(file);
    // The mode bits alone would not stop root from writing, and replacing a file by rename depends
    // on the folder's permissions and not the file's. The refusal therefore has to come from
    // looking at the file's mode.
    test_support::make_read_only(file);
    EXPECT_FALSE(platform::create_startup_entry("ro.desktop", "/other", "/elsewhere"));
    EXPECT_EQ(test_support::slurp(file), before);
    // The braces make a default directory_iterator, which is the end position, so this counts the
    // items in the folder: just the entry itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(autostart()), {}), 1) << "no temporary file left";
}

// The target and working_directory columns count only where ok is true; for a refused file they
// are left empty.
struct ReadCase {
    const char* what;
    const char* text;
    bool ok;
    const char* target;
    const char* working_directory;
};

// Files as other tools or a person may leave them.
TEST_F(AutostartTest, ReadsDesktopFilesOfOtherShapes) {
    // Only the [Desktop Entry] group is used, and from Exec only the first argument, unquoted:
    // "/opt/my prog" --flag gives /opt/my prog. A missing Path is allowed, a missing or empty Exec
    // is not. One malformed line refuses the whole file, as with "junk" after a good Exec.
    const ReadCase cases[] = {
        {"comments, blanks and spaces around =",
         "# made by hand\n\n[Desktop Entry]\nType=Application\nExec = /usr/bin/prog\n"
         "Path =  /srv/w\n",
         true, "/usr/bin/prog", "/srv/w"},
        {"arguments and field codes after the program",
         "[Desktop Entry]\nExec=\"/opt/my prog\" --flag %U \"two words\"\n", true,
         "/opt/my prog", ""},
        {"an action group's Exec does not count",
         "[Desktop Entry]\nExec=/usr/bin/main\nPath=/m\n[Desktop Action other]\n"
         "Exec=/usr/bin/other\nPath=/o\n",
         true, "/usr/bin/main", "/m"},
        {"Exec only in another group", "[Other]\nExec=/usr/bin/x\n", false, "", ""},
        {"no Exec", "[Desktop Entry]\nType=Application\nPath=/w\n", false, "", ""},
        {"empty Exec", "[Desktop Entry]\nExec=\n", false, "", ""},
        {"unterminated quote", "[Desktop Entry]\nExec=\"/opt/a b\n", false, "", ""},
        {"text glued to a quote", "[Desktop Entry]\nExec=\"/opt/a\"b\n", false, "", ""},
        {"unknown escape", "[Desktop Entry]\nExec=/opt/\\q\n", false, "", ""},
        {"field code as the program", "[Desktop Entry]\nExec=%k\n", false, "", ""},
        {"line without =", "[Desktop Entry]\nExec=/x\njunk\n", false, "", ""},
        {"empty file", "", false, "", ""},
        {"not UTF-8", "[Desktop Entry]\nExec=/opt/\xe9\n", false, "", ""},
    };
    // Needed before the first write, since no entry has been created here that would have made the
    // folder.
    fs::create_directories(autostart());
    for (const auto& c : cases) {
        const auto path = autostart() / "read.desktop";
        test_support::spit(path, c.text);
        // The filled-in values show what the reader touches. On success without a Path line the
        // working directory must be overwritten with an empty string, and on refusal the target
        // must still read "untouched".
        platform::StartupEntry entry{"untouched", "untouched"};
        EXPECT_EQ(platform::read_startup_entry(path.string(), entry), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(entry.target, c.target) << c.what;
            EXPECT_EQ(entry.working_directory, c.working_directory) << c.what;
        } else {
            EXPECT_EQ(entry.target, "untouched") << c.what;
        }
    }
    platform::StartupEntry entry;
    // A path with no file and a path that is a folder must both give false, like unreadable
    // content.
    EXPECT_FALSE(platform::read_startup_entry((autostart() / "missing.desktop").string(), entry));
    EXPECT_FALSE(platform::read_startup_entry(autostart().string(), entry)) << "a folder";
}

// For both variables nullopt means not set, while an empty string means set to nothing. The table
// needs both, as each must lead to the folder under HOME.
struct FolderCase {
    const char* what;
    std::optional<std::string> xdg_config_home;
    std::optional<std::string> home;
    std::string expected;
};

// Uses no fixture, because AutostartTest would set XDG_CONFIG_HOME itself. Only the path is
// computed and compared; the folders in the table need not exist.
TEST(StartupFolder, FollowsXdgConfigHomeThenHome) {
    // Slashes at the end are dropped before the rest is added, so "/x/cfg//" gives
    // "/x/cfg/autostart". A HOME of "/" becomes empty in the same way and gives
    // "/.config/autostart", without a double slash.
    const FolderCase cases[] = {
        {"XDG_CONFIG_HOME set", "/x/cfg", "/home/h", "/x/cfg/autostart"},
        {"trailing slash dropped", "/x/cfg//", "/home/h", "/x/cfg/autostart"},
        {"relative XDG_CONFIG_HOME ignored", "rel/cfg", "/home/h", "/home/h/.config/autostart"},
        {"empty XDG_CONFIG_HOME ignored", "", "/home/h", "/home/h/.config/autostart"},
        {"unset XDG_CONFIG_HOME", std::nullopt, "/home/h/", "/home/h/.config/autostart"},
        {"home is the root", std::nullopt, "/", "/.config/autostart"},
    };
    for (const auto& c : cases) {
        // Both variables are set anew in each round and restored at its end, so no case sees the
        // values of another.
        EnvVar config("XDG_CONFIG_HOME", c.xdg_config_home);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(platform::startup_folder(), c.expected) << c.what;
    }
}

TEST(StartupFolder, WithoutHomeUsesThePasswordDatabase) {
    EnvVar config("XDG_CONFIG_HOME", std::nullopt);
    EnvVar home("HOME", std::nullopt);
    const struct passwd* record = ::getpwuid(::geteuid());
    ASSERT_NE(record, nullptr);
    // Copied at once, because getpwuid returns storage that a later lookup, perhaps within
    // startup_folder, may overwrite.
    const std::string base = record->pw_dir;
    // A home of "/" is left out so that the expected path starts with one slash, matching the root
    // case in the table above.
    EXPECT_EQ(platform::startup_folder(), (base == "/" ? "" : base) + "/.config/autostart");
}
