// A data file the programs cannot read is kept beside it before a store write replaces it.
#include "common/dat_func.hpp"
#include "common/idleset.hpp"

#include "tests/support/file_tests.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

using namespace dat_func;

namespace {

// The names beside `file` that keep its damaged bytes.
std::vector<fs::path> kept_beside(const fs::path& file) {
    std::vector<fs::path> kept;
    const std::string prefix = file.filename().string() + DAMAGED_SUFFIX;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().starts_with(prefix)) kept.push_back(entry.path());
    return kept;
}

const Value kNgDefault = Value::array({"LockApp.exe", "explorer.exe", "ShellExperienceHost.exe"});

using Writer = std::function<bool(const std::string& path)>;

struct Named {
    const char* name;
    std::function<void(const std::string&)> call;
};

std::vector<Named> store_readers() {
    return {
        {"dat_read_bin", [](const std::string& p) { (void)dat_read_bin(p, kNgDefault); }},
        {"dat_read_txt", [](const std::string& p) { (void)dat_read_txt(p, "d"); }},
        {"dat_read_txtlist", [](const std::string& p) { (void)dat_read_txtlist(p, {"d"}); }},
    };
}

std::vector<std::pair<const char*, Writer>> store_writers() {
    return {
        {"dat_write_bin", [](const std::string& p) { return dat_write_bin(p, Value::array({"new"})) == WriteResult::written; }},
        {"dat_write_txt", [](const std::string& p) { return dat_write_txt(p, "new") == WriteResult::written; }},
        {"write_txt", [](const std::string& p) { return write_txt(p, "new"); }},
        {"write_binaryfile", [](const std::string& p) { return write_binaryfile(p, Value::array({"new"})); }},
    };
}

}  // namespace

class KeptFiles : public test_support::ScratchDir {};

// Bytes no reader can use (not UTF-8, not one value) through every reader and writer of
// the store: the write first puts them beside the file, byte for byte, under
// NAME.damaged-YYYYMMDD-HHMMSS, then replaces the file.
TEST_F(KeptFiles, DamagedBytesGoBesideTheFileBeforeEveryStoreWrite) {
    const std::string damaged = std::string("\xc1\xff\x00\x92", 4) + "garbage";
    const std::regex kept_name(R"(.*\.damaged-\d{8}-\d{6})");
    for (const auto& reader : store_readers()) {
        for (const auto& [writer_name, write] : store_writers()) {
            SCOPED_TRACE(std::string(reader.name) + " then " + writer_name);
            const auto file = case_file(dir_, std::string(reader.name) + "-" + writer_name, "setting.dat");
            spit(file, damaged);
            reader.call(file.string());
            EXPECT_EQ(slurp(file), damaged) << "a read leaves the file alone";
            EXPECT_TRUE(kept_beside(file).empty()) << "a read keeps nothing by itself";
            ASSERT_TRUE(write(file.string()));
            const auto kept = kept_beside(file);
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_TRUE(std::regex_match(kept[0].filename().string(), kept_name)) << kept[0];
            EXPECT_EQ(slurp(kept[0]), damaged);
            EXPECT_NE(slurp(file), damaged);
            // The bytes are kept once: the next write replaces the program's own file.
            ASSERT_TRUE(write(file.string()));
            EXPECT_EQ(kept_beside(file).size(), 1u);
        }
    }
}

// A missing file and a file that was read fine are replaced with nothing kept; so is a
// damaged file that was read fine again after the user mended it.
TEST_F(KeptFiles, MissingOrReadableFilesKeepNothing) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> before;
    } cases[] = {
        {"missing", [](const fs::path&) {}},
        {"readable list", [](const fs::path& f) { spit(f, value_codec::encode_value(Value::array({"a.exe"}))); }},
        {"mended after a damaged read", [](const fs::path& f) {
             spit(f, "\xc1");
             (void)dat_read_bin(f.string(), kNgDefault);
             spit(f, value_codec::encode_value(Value::array({"a.exe"})));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = case_file(dir_, c.name, "ngset.dat");
        c.before(file);
        (void)dat_read_bin(file.string(), kNgDefault);
        ASSERT_EQ(dat_write_bin(file.string(), Value::array({"b.exe"})), WriteResult::written);
        EXPECT_TRUE(kept_beside(file).empty());
        EXPECT_EQ(dat_read_bin(file.string(), kNgDefault), Value::array({"b.exe"}));
    }
}

// The away setting: a stored OFF is a setting; a number out of range, another kind and a
// file too long to be one number are damage, kept before the viewer writes the setting.
TEST_F(KeptFiles, AwaySettingKeepsWhatIsNoSetting) {
    const struct {
        const char* name;
        std::string bytes;
        bool kept;
    } cases[] = {
        {"off", value_codec::encode_value(Value(0)), false},
        {"five minutes", value_codec::encode_value(Value(5)), false},
        {"sixty-one minutes", value_codec::encode_value(Value(61)), true},
        {"minus one", value_codec::encode_value(Value(-1)), true},
        {"a text", value_codec::encode_value(Value("5")), true},
        {"too long for a number", std::string(100, '\x05'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = case_file(dir_, c.name, "idleset.dat");
        spit(file, c.bytes);
        (void)idleset::read_minutes(file.string());
        ASSERT_EQ(dat_write_bin(file.string(), idleset::minutes_value(10)), WriteResult::written);
        const auto kept = kept_beside(file);
        ASSERT_EQ(kept.size(), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(slurp(kept[0]), c.bytes);
        }
        EXPECT_EQ(idleset::read_minutes(file.string()), 10);
    }
}

// A kept name already taken gets "-2", then "-3"; what was kept before stays.
TEST_F(KeptFiles, TakenNamesGetANumber) {
    const auto file = dir_ / "suggest.dat";
    const std::string base = file.string() + DAMAGED_SUFFIX + "20250102-030405";
    for (const char* bytes : {"first", "second", "third"}) {  // each other bytes: each kept
        spit(file, bytes);
        ASSERT_TRUE(keep_beside(file.string(), "20250102-030405"));
    }
    EXPECT_EQ(slurp(base), "first");
    EXPECT_EQ(slurp(base + "-2"), "second");
    EXPECT_EQ(slurp(base + "-3"), "third");
    EXPECT_EQ(kept_beside(file).size(), 3u);
}

// A file kept once is not kept again with the same bytes, whenever and under whatever
// time the next try comes (a write that failed after the copy was made, tried every
// minute); other bytes at the same name are kept too.
TEST_F(KeptFiles, EachContentIsKeptOnce) {
    const auto file = dir_ / "20261216-log_bin";
    spit(file, "\xc1 damaged");
    for (const char* time : {"235930", "000030", "000130"}) ASSERT_TRUE(keep_beside(file.string(), time));
    ASSERT_EQ(kept_beside(file).size(), 1u);
    EXPECT_EQ(slurp(kept_beside(file).front()), "\xc1 damaged");
    spit(file, "\xc1 damaged otherwise");
    ASSERT_TRUE(keep_beside(file.string(), "000230"));
    ASSERT_TRUE(keep_beside(file.string(), "000330"));
    EXPECT_EQ(kept_beside(file).size(), 2u);
    EXPECT_EQ(slurp(file.string() + DAMAGED_SUFFIX + "000230"), "\xc1 damaged otherwise");
}

#ifndef _WIN32
// When the bytes cannot be kept, the write replaces nothing and says so. Here the kept
// name is longer than a file name may be, while the file's own name still fits.
TEST_F(KeptFiles, WhenTheCopyFailsTheFileStays) {
    const auto file = dir_ / std::string(235, 'n');
    spit(file, "\xc1\xc1");
    (void)dat_read_bin(file.string(), kNgDefault);
    EXPECT_EQ(dat_write_bin(file.string(), Value::array({"x"})), WriteResult::file_failed);
    EXPECT_FALSE(write_txt(file.string(), "x"));
    EXPECT_EQ(slurp(file), "\xc1\xc1");
    // Once the file is gone there is nothing to keep, and the write goes ahead.
    fs::remove(file);
    EXPECT_EQ(dat_write_bin(file.string(), Value::array({"x"})), WriteResult::written);
}
#endif

// The viewer reads on its worker thread and writes on its GUI thread: reads and writes of
// damaged files from several threads at once keep each file's bytes, and nothing is lost.
TEST_F(KeptFiles, ReadsAndWritesFromSeveralThreads) {
    constexpr int kFiles = 8;
    for (int i = 0; i < kFiles; ++i) spit(dir_ / ("f" + std::to_string(i)), "\xc1 damaged " + std::to_string(i));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kFiles; ++i) {
                const auto file = (dir_ / ("f" + std::to_string(i))).string();
                if (t % 2 == 0) (void)dat_read_txt(file, "d");
                else (void)dat_read_bin(file, kNgDefault);
            }
        });
    }
    for (auto& t : threads) t.join();
    threads.clear();
    for (int i = 0; i < kFiles; ++i)
        threads.emplace_back([&, i] { dat_write_txt((dir_ / ("f" + std::to_string(i))).string(), "ok"); });
    for (auto& t : threads) t.join();
    for (int i = 0; i < kFiles; ++i) {
        const auto file = dir_ / ("f" + std::to_string(i));
        const auto kept = kept_beside(file);
        ASSERT_EQ(kept.size(), 1u) << file;
        EXPECT_EQ(slurp(kept[0]), "\xc1 damaged " + std::to_string(i));
        EXPECT_EQ(slurp(file), "ok");
    }
}
