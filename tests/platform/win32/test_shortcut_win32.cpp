// The shell links behind the Windows start-up entry.
#include "platform/platform.hpp"
#include "platform/win32/shortcut.hpp"

#include "tests/support/scratch.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Makes shell links through the platform layer and reads them back, through
// platform::read_startup_entry and in two tests also through the shell's own interface in
// shell_view. The fixture gives each test a scratch folder with Japanese text and a space in its
// name, so the paths built under it go beyond ASCII. The platform calls take UTF-8 strings while
// the tests hold fs::path, and utf8 and from_utf8 convert between the two. The last two tests work
// in the folder that platform::startup_folder names, outside the scratch folder, so they remove
// their own entries there.
std::string utf8(const fs::path& p) {
    const auto s = p.u8string();
    return {s.begin(), s.end()};
}

// The char8_t string makes fs::path read the bytes as UTF-8; a plain std::string would be taken in
// the narrow encoding of the system, which need not be UTF-8.
fs::path from_utf8(const std::string& s) { return fs::path(std::u8string(s.begin(), s.end())); }

// What the shell itself reads from a link, through its own interface and not through
// the code under test.
struct ShellView {
    // Stays false when creating the object, asking for IPersistFile or loading the file fails, so
    // the defaults below are not mistaken for values read from a link.
    bool loaded = false;
    std::wstring arguments, description, icon;
    // This and hotkey start at values no test expects (SW_SHOWNORMAL is 1, no hot key is 0), so a
    // getter that fails shows up as a mismatch.
    int show_cmd = -1;
    WORD hotkey = 0xFFFF;
};

ShellView shell_view(const fs::path& link_path) {
    ShellView view;
    // S_FALSE, for a thread already initialised, also counts as success and needs its own
    // CoUninitialize. A failure such as a different threading mode must not be balanced, hence the
    // test of init at the end.
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkW* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IShellLinkW, reinterpret_cast<void**>(&link)))) {
        IPersistFile* file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
            if (SUCCEEDED(file->Load(link_path.wstring().c_str(), STGM_READ))) {
                wchar_t buf[1024] = {};
                int icon_index = 0;
                view.loaded = true;
                if (SUCCEEDED(link->GetArguments(buf, 1024))) view.arguments = buf;
                // The three getters share buf; emptying it keeps the arguments from passing as the
                // description if a call succeeds without writing.
                buf[0] = 0;
                if (SUCCEEDED(link->GetDescription(buf, 1024))) view.description = buf;
                buf[0] = 0;
                if (SUCCEEDED(link->GetIconLocation(buf, 1024, &icon_index))) view.icon = buf;
                link->GetShowCmd(&view.show_cmd);
                link->GetHotkey(&view.hotkey);
            }
            file->Release();
        }
        // The interfaces are released before CoUninitialize, because COM pointers must not be used
        // once the apartment is closed.
        link->Release();
    }
    if (SUCCEEDED(init)) CoUninitialize();
    return view;
}

class ShortcutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock count keeps the folders of different tests apart. It goes through u8string so
        // that the digits can be appended to a char8_t literal.
        dir_ = fs::temp_directory_path() /
               (u8"vexmora スタートアップ " +
                fs::path(std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))
                    .u8string());
        fs::create_directories(dir_);
    }
    void TearDown() override { test_support::remove_scratch_dir(dir_); }
    // A real file for the link to point at.
    fs::path program(const std::u8string& name) {
        const auto p = dir_ / name;
        // The name may carry a folder, as in "plain/Vexmora_Logging.exe", and ofstream does not
        // create folders.
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a link is made to it.
        std::ofstream(p) << "MZ";
        return p;
    }
    fs::path folder(const std::u8string& name) {
        // An existing folder is no error here, so a test may name the one that program() has just
        // made.
        fs::create_directories(dir_ / name);
        return dir_ / name;
    }
    fs::path dir_;
};

}  // namespace

// The three names are relative to the scratch folder. In the last row of the table the working
// directory is not the target's folder, so a link that merely derived one from the other would
// fail.
struct LinkCase {
    const char8_t* target;
    const char8_t* workdir;
    const char8_t* link;
};

TEST_F(ShortcutTest, TargetAndWorkingDirectoryReadBack) {
    const LinkCase cases[] = {
        {u8"plain/Vexmora_Logging.exe", u8"plain", u8"plain.lnk"},
        {u8"ログ 取り/Vexmora_Logging.exe", u8"ログ 取り", u8"ログ 取り.lnk"},
        {u8"作業/記録 プログラム.exe", u8"作業 フォルダ/下 の 階層", u8"起動 項目.lnk"},
    };
    for (const auto& c : cases) {
        const auto target = program(c.target);
        const auto workdir = folder(c.workdir);
        const auto link = dir_ / c.link;
        ASSERT_TRUE(platform::win32_create_shortcut(utf8(target), utf8(workdir), utf8(link)))
            << utf8(link);
        // The shell-link file format begins with its header size, 0x4C.
        EXPECT_EQ(test_support::slurp(link).substr(0, 4), std::string("\x4C\0\0\0", 4)) << utf8(link);
        platform::StartupEntry entry;
        ASSERT_TRUE(platform::read_startup_entry(utf8(link), entry)) << utf8(link);
        // The target still holds the forward slash from the table, while a link stores
        // backslashes. Comparing as fs::path goes element by element and treats both separators
        // alike; comparing the strings would fail.
        EXPECT_EQ(from_utf8(entry.target), target);
        EXPECT_EQ(from_utf8(entry.working_directory), workdir);

        const ShellView view = shell_view(link);
        ASSERT_TRUE(view.loaded);
        // The remaining fields were not asked for, so the shell must see a normal window and
        // nothing else set.
        EXPECT_EQ(view.show_cmd, SW_SHOWNORMAL);
        EXPECT_EQ(view.arguments, L"");
        EXPECT_EQ(view.description, L"");
        EXPECT_EQ(view.icon, L"");
        EXPECT_EQ(view.hotkey, 0);
    }
}

// Target and working directory both differ between the two calls, so a value left over from the
// first link would show.
TEST_F(ShortcutTest, SecondCreationReplacesTheLink) {
    const auto link = dir_ / u8"置き換え テスト.lnk";
    const auto first = program(u8"一/a.exe");
    const auto second = program(u8"二 番目/b.exe");
    ASSERT_TRUE(platform::win32_create_shortcut(utf8(first), utf8(folder(u8"一")), utf8(link)));
    ASSERT_TRUE(platform::win32_create_shortcut(utf8(second), utf8(folder(u8"二 番目")), utf8(link)));
    platform::StartupEntry entry;
    ASSERT_TRUE(platform::read_startup_entry(utf8(link), entry));
    EXPECT_EQ(from_utf8(entry.target), second);
    EXPECT_EQ(from_utf8(entry.working_directory), dir_ / u8"二 番目");
}

TEST_F(ShortcutTest, ForwardSlashesAreStoredAsBackslashes) {
    const auto target = program(u8"slash/x.exe");
    const auto workdir = folder(u8"slash");
    // Only these copies get forward slashes; target and workdir keep their own form for the
    // comparison below.
    std::string target_text = utf8(target), workdir_text = utf8(workdir);
    for (auto* s : {&target_text, &workdir_text})
        for (auto& ch : *s)
            if (ch == '\\') ch = '/';
    const auto link = dir_ / "slash.lnk";
    ASSERT_TRUE(platform::win32_create_shortcut(target_text, workdir_text, utf8(link)));
    platform::StartupEntry entry;
    ASSERT_TRUE(platform::read_startup_entry(utf8(link), entry));
    // Compared as text on purpose, since fs::path would treat "slash/x.exe" and "slash\x.exe" as
    // equal. On Windows lexically_normal turns each separator into a backslash.
    EXPECT_EQ(entry.target, utf8(target.lexically_normal()));
    EXPECT_EQ(entry.working_directory, utf8(workdir.lexically_normal()));
}

TEST_F(ShortcutTest, FailuresAreReportedNotThrown) {
    const auto target = utf8(program(u8"t.exe"));
    const auto workdir = utf8(dir_);
    EXPECT_FALSE(platform::win32_create_shortcut(target, workdir, utf8(dir_ / "no such" / "x.lnk")));
    // The byte 0xFF cannot occur in UTF-8, so this name has no path to convert to.
    EXPECT_FALSE(platform::win32_create_shortcut(target, workdir, "\xFF.lnk"));
    EXPECT_FALSE(platform::win32_create_shortcut("", workdir, utf8(dir_ / "empty.lnk")));

    platform::StartupEntry entry;
    EXPECT_FALSE(platform::read_startup_entry(utf8(dir_ / "missing.lnk"), entry));
    // Unlike the missing file above, this one opens, so the refusal has to come from its content.
    std::ofstream(dir_ / "not-a-link.lnk") << "just some text, not a shell link";
    EXPECT_FALSE(platform::read_startup_entry(utf8(dir_ / "not-a-link.lnk"), entry));
}

TEST_F(ShortcutTest, StartupEntryIsALinkInTheStartupFolder) {
    const std::string name = utf8(fs::path(u8"Vexmora テスト 項目.lnk"));
    const auto target = program(u8"ログ/Vexmora_Logging.exe");
    const auto workdir = folder(u8"ログ");
    const fs::path startup = from_utf8(platform::startup_folder());
    ASSERT_TRUE(startup.is_absolute()) << utf8(startup);
    ASSERT_TRUE(fs::is_directory(startup)) << utf8(startup);

    ASSERT_TRUE(platform::create_startup_entry(name, utf8(target), utf8(workdir)));
    // create_startup_entry takes a bare file name, extension included, and this is where the link
    // must then be.
    const auto link = startup / from_utf8(name);
    const ShellView view = shell_view(link);
    EXPECT_TRUE(view.loaded);
    EXPECT_EQ(view.show_cmd, SW_SHOWNORMAL);
    platform::StartupEntry entry;
    ASSERT_TRUE(platform::read_startup_entry(utf8(link), entry));
    EXPECT_EQ(from_utf8(entry.target), target);
    EXPECT_EQ(from_utf8(entry.working_directory), workdir);

    EXPECT_TRUE(platform::remove_startup_entry(name));
    EXPECT_FALSE(fs::exists(link));
}

TEST_F(ShortcutTest, RemovalFailsWhileSomethingStaysAtThePath) {
    // A folder by the entry's name cannot be deleted as a file; saying "removed" would
    // be a lie.
    const std::string name = "Vexmora removal test folder.lnk";
    const fs::path at = from_utf8(platform::startup_folder()) / name;
    fs::create_directories(at);
    EXPECT_FALSE(platform::remove_startup_entry(name));
    EXPECT_TRUE(fs::exists(at));
    // The folder has to go before the last call, which shows that removing an entry that is not
    // there counts as success.
    fs::remove_all(at);
    EXPECT_TRUE(platform::remove_startup_entry(name));
}
