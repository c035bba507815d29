// What the tests of our data files share: the scratch folder's file helpers in scope, a
// folder of its own for each case of a table, and the keys of a day in their order.
#pragma once

#include "common/value.hpp"

#include "tests/support/scratch.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

// The keys of a mapping in its own order: a day's stamps, a record's fields.
inline std::vector<std::string> keys_of(const Value& mapping) {
    std::vector<std::string> keys;
    for (const auto& [k, _] : mapping.items()) keys.push_back(k);
    return keys;
}

// `file_name` in a new folder below `dir` named after a table's case, so that what a case
// leaves beside its file is its own.
inline std::filesystem::path case_file(const std::filesystem::path& dir, const std::string& case_name,
                                       const std::string& file_name) {
    const auto folder = dir / case_name;
    std::filesystem::create_directories(folder);
    return folder / file_name;
}

}  // namespace test_support

namespace fs = std::filesystem;
using test_support::case_file;
using test_support::keys_of;
using test_support::slurp;
using test_support::spit;
