// The log-folder setting as users save it with Notepad: UTF-8 with a byte-order mark,
// CR LF line ends, or (on an older Japanese Windows) the ANSI code page.
#include "common/dat_func.hpp"
#include "common/daylog.hpp"

#include "tests/support/file_tests.hpp"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

bool ansi_is_cp932() {
#ifdef _WIN32
    return GetACP() == 932;
#else
    return false;
#endif
}

}  // namespace

class LogPrefix : public test_support::ScratchDir {};

TEST_F(LogPrefix, NotepadFilesGiveTheFolderTheUserWrote) {
#ifdef _WIN32
    RecordProperty("ansi_code_page", static_cast<int>(GetACP()));
#endif
    // "D:/ログ/" in Shift_JIS (code page 932).
    const std::string sjis = "D:/\x83\x8D\x83\x4F/";
    const struct {
        const char* name;
        std::string bytes;
        std::string prefix;  // what both programs use
        bool damaged;        // kept beside before the write that replaces it
    } cases[] = {
        {"utf-8 with byte-order mark", "\xEF\xBB\xBF../logs/", "../logs/", false},
        {"byte-order mark and CR LF", "\xEF\xBB\xBF" "D:/ログ/\r\n", "D:/ログ/", false},
        {"CR LF and a second line", "../logs/\r\nsecond\r\n", "../logs/", false},
        {"only a byte-order mark", "\xEF\xBB\xBF", "", false},
        {"byte-order mark before bytes that are not UTF-8", "\xEF\xBB\xBF" + sjis, "../log/", true},
        {"Shift_JIS", sjis + "\r\n", ansi_is_cp932() ? "D:/ログ/" : "../log/", !ansi_is_cp932()},
        {"bytes of no code page", "\x81\x7f\x85\x40\xff", "../log/", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = case_file(dir_, c.name, "logdir.dat");
        spit(file, c.bytes);
        EXPECT_EQ(daylog::read_log_prefix(file.string(), "../log/"), c.prefix);
        // Both programs make the file hold just the value they use.
        EXPECT_EQ(daylog::settle_log_prefix(file.string(), "../log/"), c.prefix);
        EXPECT_EQ(slurp(file), c.prefix);
        const std::string kept = file.string() + dat_func::DAMAGED_SUFFIX;
        int kept_count = 0;
        for (const auto& entry : fs::directory_iterator(file.parent_path())) {
            if (!entry.path().string().starts_with(kept)) continue;
            ++kept_count;
            EXPECT_EQ(slurp(entry.path()), c.bytes);
        }
        EXPECT_EQ(kept_count, c.damaged ? 1 : 0);
        EXPECT_EQ(daylog::read_log_prefix(file.string(), "../log/"), c.prefix) << "read back";
    }
}

// A prefix longer than any path is damage too: the default, and the file kept.
TEST_F(LogPrefix, OverlongPrefixIsKept) {
    const auto file = dir_ / "logdir.dat";
    const std::string bytes(daylog::LOG_PREFIX_MAX + 1, 'a');
    spit(file, bytes);
    EXPECT_EQ(daylog::read_log_prefix(file.string(), "../log/"), "../log/");
    ASSERT_EQ(dat_func::dat_write_txt(file.string(), "../log/"), dat_func::WriteResult::written);
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().filename().string().starts_with("logdir.dat.damaged-")) kept += slurp(entry.path()) == bytes;
    EXPECT_EQ(kept, 1);
}
