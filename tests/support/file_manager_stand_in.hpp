// A stand-in for the desktop's file manager (or its web browser): a script that records
// the arguments it was started with, started the way the platform starts xdg-open. Only
// the Linux build starts it; Windows starts explorer.exe and the shell's browser itself.
#pragma once

#include "platform/platform.hpp"
#ifndef _WIN32
#include "platform/x11/open_with.hpp"
#endif
#include "tests/support/env.hpp"
#include "tests/support/scratch.hpp"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class FileManagerStandIn {
public:
    // The script, named `name`, and its record live in `dir`.
    explicit FileManagerStandIn(const std::filesystem::path& dir, const std::string& name = "file-manager-stand-in")
        : program_(dir / name), record_(dir / "file-manager-argv") {
        // The record is written whole and then renamed, so a reader never sees half of it.
        // Each value ends with a NUL; the count comes first, so an empty argument shows.
        spit(program_,
             "#!/bin/sh\n"
             "printf '%s\\0' \"$#\" \"$@\" > \"$VEXMORA_STAND_IN_RECORD.part\" &&\n"
             "  mv \"$VEXMORA_STAND_IN_RECORD.part\" \"$VEXMORA_STAND_IN_RECORD\"\n");
        std::filesystem::permissions(program_, std::filesystem::perms(0755));
        set_env("VEXMORA_STAND_IN_RECORD", record_.string());
    }
    ~FileManagerStandIn() { unset_env("VEXMORA_STAND_IN_RECORD"); }
    FileManagerStandIn(const FileManagerStandIn&) = delete;
    FileManagerStandIn& operator=(const FileManagerStandIn&) = delete;

    const std::filesystem::path& program() const { return program_; }

#ifndef _WIN32
    // open_folder and open_url with this stand-in in xdg-open's place.
    bool open_folder(const std::string& folder) const {
        return platform::x11::open_folder_with(program_.string(), folder);
    }
    bool open_url(const std::string& url) const { return platform::x11::open_url_with(program_.string(), url); }
#endif

    // The arguments (without the program) of the start that was recorded, waiting up to
    // `limit` for the record to appear; nothing when none came.
    std::optional<std::vector<std::string>> wait_arguments(
        std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!std::filesystem::exists(record_)) {
            if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const std::string bytes = slurp(record_);
        std::vector<std::string> values;
        std::size_t from = 0;
        for (std::size_t end; (end = bytes.find('\0', from)) != std::string::npos; from = end + 1)
            values.push_back(bytes.substr(from, end - from));
        if (values.empty() || values.front() != std::to_string(values.size() - 1)) return std::nullopt;
        values.erase(values.begin());
        return values;
    }

    // True when a start was recorded (no waiting).
    bool started() const { return std::filesystem::exists(record_); }

    // Forgets the recorded start, for the next one.
    void forget() const { std::filesystem::remove(record_); }

private:
    std::filesystem::path program_;
    std::filesystem::path record_;
};

}  // namespace test_support
