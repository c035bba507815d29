#include "common/file_io.hpp"

#include "tests/support/scratch.hpp"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <string>

class ReadInto : public test_support::ScratchDir {};

// One buffer serves files of any size in any order: each read gives exactly that file,
// never bytes left over from a longer one before it.
TEST_F(ReadInto, ReusedBufferGivesEachFileExactly) {
    const std::string big(300'000, 'b');
    std::string varied;
    for (int i = 0; i < 70'000; ++i) varied += static_cast<char>(i * 7);
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {{"small", "abc"}, {"big", big}, {"shorter", "xy"}, {"empty", ""}, {"varied", varied}, {"with-zero-byte", std::string("a\0b", 3)}};
    file_io::ReadBuffer buffer;
    for (int round = 0; round < 2; ++round) {
        for (const auto& f : files) {
            test_support::spit(dir_ / f.name, f.bytes);
            const auto got = file_io::read_file_into((dir_ / f.name).string(), buffer);
            ASSERT_TRUE(got.has_value()) << f.name;
            EXPECT_EQ(std::string(*got), f.bytes) << f.name;
            EXPECT_EQ(file_io::read_file((dir_ / f.name).string()), f.bytes) << f.name;
        }
    }
    EXPECT_GE(buffer.capacity(), big.size());
}

// What is no readable regular file gives nothing, by either read, and the buffer still
// serves the next file.
TEST_F(ReadInto, NoRegularFileGivesNothing) {
    file_io::ReadBuffer buffer;
    EXPECT_FALSE(file_io::read_file_into((dir_ / "missing").string(), buffer));
    EXPECT_FALSE(file_io::read_file_into(dir_.string(), buffer));
    EXPECT_FALSE(file_io::read_file((dir_ / "missing").string()));
    EXPECT_FALSE(file_io::read_file(dir_.string()));
#ifndef _WIN32
    // A FIFO is refused at once instead of waiting for a writer.
    const auto fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(file_io::read_file_into(fifo.string(), buffer));
    EXPECT_FALSE(file_io::read_file(fifo.string()));
#endif
    test_support::spit(dir_ / "after", "after");
    EXPECT_EQ(file_io::read_file_into((dir_ / "after").string(), buffer), "after");
}
