// The folder a logger test works in: a scratch Vexmora folder, worked from its
// Vexmora_Logging folder as the installed logger is.
#pragma once

#include "tests/support/scratch.hpp"

#include <filesystem>

namespace logger_home {

// Works from dir_/Vexmora_Logging; the test's own working folder comes back afterwards.
class LoggerHome : public test_support::ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        old_cwd_ = std::filesystem::current_path();
        std::filesystem::create_directories(home());
        std::filesystem::current_path(home());
    }
    void TearDown() override {
        std::filesystem::current_path(old_cwd_);
        ScratchDir::TearDown();
    }
    std::filesystem::path home() const { return dir_ / "Vexmora_Logging"; }

    std::filesystem::path old_cwd_;
};

}  // namespace logger_home
