// Shared pieces of the fuzz targets: the readers under test take paths, so each input is
// written to a file in a private folder of the fuzzing process.
#pragma once

#include "common/value.hpp"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace fuzz_support {

// A folder of this process under the temp folder, with a "work" folder inside that can
// serve as working directory: the programs' "../dat/" and "../log/" then land in it too.
// Removed when the process ends normally.
class Scratch {
public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vexmora-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
        std::filesystem::create_directories(root_ / "work");
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path work() const { return root_ / "work"; }
    // Makes the working directory "work"; the readers' relative paths resolve there. A
    // target that does this needs absolute corpus and artifact paths on its command line.
    void enter() const {
        if (::chdir(work().c_str()) != 0) std::abort();
    }

private:
    std::filesystem::path root_;
};

// The process's one scratch folder, entered on first use (its "work" folder is then the
// working directory for every input).
inline const Scratch& entered_scratch() {
    static const Scratch s;
    static const bool entered = (s.enter(), true);
    (void)entered;
    return s;
}

// A file's bytes; empty when it cannot be read.
inline std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
}

inline std::string_view as_bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A broken invariant is a finding: say which, and stop so libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}
#define FUZZ_CHECK(cond) \
    do { \
        if (!(cond)) ::fuzz_support::fail(#cond); \
    } while (0)

// Equal values by their byte form: unlike ==, a NaN equals itself.
inline bool same_value(const Value& a, const Value& b) {
    return value_codec::encode_value(a) == value_codec::encode_value(b);
}

// The codec's own round trip: what decodes, encodes to bytes that decode to the same value.
inline void check_round_trip(const Value& decoded) {
    const std::string bytes = value_codec::encode_value(decoded);
    const auto again = value_codec::decode_value(bytes);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(value_codec::encode_value(*again) == bytes);
}

}  // namespace fuzz_support
