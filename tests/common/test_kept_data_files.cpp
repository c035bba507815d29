// Every data file of both programs, through the programs' own readers and writers: damaged
// bytes are kept beside the file before the write that replaces them; a missing file or
// one read fine keeps nothing.
#include "tests/support/build_report.hpp"
#include "tests/support/scratch.hpp"

#include "common/dat_func.hpp"
#include "common/idleset.hpp"
#include "common/presentset.hpp"
#include "logger/main.hpp"
#include "viewer/model/binaryset.hpp"
#include "viewer/model/config.hpp"
#include "viewer/model/dataset.hpp"
#include "viewer/model/share_text.hpp"
#include "viewer/teisu.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using test_support::slurp;
using test_support::spit;

namespace {

// A start of the logger: it reads logdir.dat and writes it straight back.
void logger_start() {
    // Constructing the object is the whole step: no tick is called, and it goes away as the
    // function returns. The fixed clock and the empty sample keep the case independent of the real
    // time and of the windows open on the machine.
    const LogWindow logger([] { return LocalTime{2024, 3, 10, 9, 0, 10}; }, [] { return WindowSample{}; });
}

// The viewer's start and first report in its folder (the test's working folder): the
// settings read (ngset.dat, appset.dat and logdir.dat, which is written back settled),
// then a build with them.
void report_build() { const DataSet report = build_report(DataRoot::working_folder(), {2024, 3, 10}, {2024, 3, 10}); }

// The viewer's share reads the wait and writes back the number it used.
void share_wait_rewrite() { (void)share_wait_file(teisu::DAT_TWTIME_PATH, teisu::DAT_TWTIME_DEF); }

// The viewer's start reads the first-run marker and writes it.
void viewer_start_marker() {
    // Only the marker value itself passes this check, so a file holding some other well-formed
    // value does not count as read fine.
    const auto is_mark = [](const Value& v) { return v == Value(teisu::FIRST_MARK); };
    (void)dat_func::dat_read_bin(teisu::DAT_FIRST_PATH, Value(), is_mark);
    // The read has to come first: it is what meets the damaged bytes while they are still in the
    // file. Its result is dropped, as the marker is written whatever was there.
    binaryset::write_binaryfile(teisu::DAT_FIRST_PATH, Value(teisu::FIRST_MARK));
}

// One row of the tables below. The path is relative, so it means something only after enter() has
// set the working folder. The damaged bytes must be refused by the row's reader and the good ones
// accepted. Where the read step already writes the file back, as the logger start does, the write
// step is empty.
struct DataFile {
    const char* name;
    const char* path;
    std::string damaged;
    std::string good;
    std::function<void()> read;
    std::function<void()> write;
};

// Each row's damage is fitted to its reader. Some bytes do not decode at all; others decode well
// and are refused for what they hold: 600 as the away minutes, a name one byte over
// NAME_BYTES_MAX, a plain text in the list of rules. A row with undecodable bytes alone would not
// reach those later checks.
std::vector<DataFile> data_files() {
    // 0xc1 is the one byte MessagePack never uses, so decoding fails at the first byte.
    const std::string garbage = "\xc1\xc1 not a value";
    // The row below cuts the last three bytes off this, which leaves a value that starts well and
    // ends too early.
    const std::string suggest = value_codec::encode_value(ConfigSet::default_data());
    const auto nothing = [] {};
    return {
        {"logdir.dat, logger start", teisu::DAT_LOGDIR_PATH, "../log\xff/", "../log/", logger_start, nothing},
        {"logdir.dat, report build", teisu::DAT_LOGDIR_PATH, "../log\xff/", "../log/", report_build, nothing},
        {"ngset.dat, report build then the NG tab's save", teisu::DAT_NG_PATH, garbage,
         value_codec::encode_value(Value::array({"a.exe"})), report_build,
         [] { dat_func::dat_write_bin(teisu::DAT_NG_PATH, Value::array({"b.exe"})); }},
        {"appset.dat, report build then the rules' save", teisu::DAT_APPSET_PATH,
         value_codec::encode_value(Value::array({"not a rule"})),
         value_codec::encode_value(binaryset::rules_to_value({})), report_build,
         [] { dat_func::dat_write_bin(teisu::DAT_APPSET_PATH, binaryset::rules_to_value({})); }},
        {"suggest.dat, history load then write", teisu::DAT_SUGGEST_PATH, suggest.substr(0, suggest.size() - 3),
         suggest, [] { (void)ConfigSet::read(DataRoot::working_folder()); },
         [] { ConfigSet().write(DataRoot::working_folder()); }},
        {"idleset.dat, away setting read then saved", teisu::DAT_IDLESET_PATH, value_codec::encode_value(Value(600)),
         value_codec::encode_value(Value(5)), [] { (void)idleset::read_minutes(teisu::DAT_IDLESET_PATH); },
         [] { dat_func::dat_write_bin(teisu::DAT_IDLESET_PATH, idleset::minutes_value(10)); }},
        {"presentset.dat, logger tick then the list's save", presentset::DAT_PRESENTSET_PATH,
         value_codec::encode_value(Value::array({Value(std::string(presentset::NAME_BYTES_MAX + 1, 'a'))})),
         value_codec::encode_value(Value::array({"player.exe"})),
         [] { (void)presentset::read_names(presentset::DAT_PRESENTSET_PATH); },
         [] { dat_func::dat_write_bin(presentset::DAT_PRESENTSET_PATH, Value::array({"call.exe"})); }},
        {"keepset.dat, logger tick then the box's save", presentset::DAT_KEEPSET_PATH, garbage,
         value_codec::encode_value(Value(false)), [] { (void)presentset::read_keep(presentset::DAT_KEEPSET_PATH); },
         [] { dat_func::dat_write_bin(presentset::DAT_KEEPSET_PATH, Value(true)); }},
        {"twtime.dat, share", teisu::DAT_TWTIME_PATH, "3\xff.5", "4.5", share_wait_rewrite, nothing},
        {"twtime.dat holding no number, share", teisu::DAT_TWTIME_PATH, "abc", "4.5", share_wait_rewrite, nothing},
        {"first.dat, viewer start", teisu::DAT_FIRST_PATH, garbage, value_codec::encode_value(Value(teisu::FIRST_MARK)),
         viewer_start_marker, nothing},
    };
}

// Matches by prefix because the rest of a kept name depends on the time of the write.
std::vector<fs::path> kept_beside(const fs::path& file) {
    std::vector<fs::path> kept;
    std::error_code ec;
    const std::string prefix = file.filename().string() + dat_func::DAMAGED_SUFFIX;
    // With ec given, a folder that cannot be opened yields an empty list instead of an exception,
    // and the caller's size check then reports it.
    for (const auto& entry : fs::directory_iterator(file.parent_path(), ec))
        if (entry.path().filename().string().starts_with(prefix)) kept.push_back(entry.path());
    return kept;
}

}  // namespace

// The working folder belongs to the whole process, so this fixture moves it for each case and puts
// it back for the tests that follow.
class KeptDataFiles : public test_support::ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        back_ = fs::current_path();
    }
    void TearDown() override {
        // Leaving comes first: Windows does not remove a folder that is some process's working
        // folder, so a cleanup in the base class would fail from inside it.
        fs::current_path(back_);
        ScratchDir::TearDown();
    }
    // A fresh pair of program folders for each case.
    void enter(const std::string& name) {
        // Going back before building the paths keeps them right even if dir_ were relative;
        // otherwise the second case would nest inside the first.
        fs::current_path(back_);
        const auto work = dir_ / name / "Vexmora_Reader";
        fs::create_directories(work);
        fs::create_directories(dir_ / name / "dat");
        fs::current_path(work);
    }
    fs::path back_;
};

TEST_F(KeptDataFiles, DamagedBytesAreKeptByteForByte) {
    int n = 0;
    for (const auto& f : data_files()) {
        SCOPED_TRACE(f.name);
        // Folders are numbered because several rows share a file, and bytes kept by one row would
        // be counted in the next.
        enter("damaged" + std::to_string(n++));
        spit(f.path, f.damaged);
        f.read();
        f.write();
        const auto kept = kept_beside(f.path);
        // A wrong count does not stop the loop, so the remaining rows still run; the check for an
        // empty list then guards kept[0].
        EXPECT_EQ(kept.size(), 1u);
        if (!kept.empty()) {
            EXPECT_EQ(slurp(kept[0]), f.damaged);
        }
        EXPECT_NE(slurp(f.path), f.damaged) << "the program's write replaced the file";
    }
}

TEST_F(KeptDataFiles, MissingOrReadableFilesKeepNothing) {
    int n = 0;
    for (const bool missing : {true, false}) {
        for (const auto& f : data_files()) {
            SCOPED_TRACE(std::string(f.name) + (missing ? ", missing" : ", readable"));
            // The number runs on through both passes: the eleven rows use sound0 to sound10 when
            // missing and sound11 to sound21 when readable, so no readable case finds a file from
            // the missing pass.
            enter("sound" + std::to_string(n++));
            if (!missing) spit(f.path, f.good);
            f.read();
            f.write();
            EXPECT_TRUE(kept_beside(f.path).empty());
            // This tells something in the missing pass only; in the other the file was there from
            // the start.
            EXPECT_TRUE(fs::exists(f.path)) << "the program wrote its file";
        }
    }
}
