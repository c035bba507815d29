// A Vexmora/ folder laid out by `cmake --install` from this build, on the test's private
// display, with the desktop's autostart folder kept inside the scratch folder.
#pragma once

#include "tests/support/process.hpp"
#include "tests/support/scratch.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace test_support {

class InstalledRuntime : public ScratchDir {
protected:
    // Skips the test without a display; else installs the components into dir_/Vexmora.
    void install(std::initializer_list<const char*> components) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "no X display (DISPLAY unset)";
        ScratchDir::SetUp();
        root_ = dir_ / "Vexmora";
        ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        for (const char* component : components)
            install_output_ += run_capture({"cmake", "--install", VEXMORA_BINARY_DIR, "--prefix", root_.string(),
                                            "--component", component},
                                           std::chrono::seconds(60));
    }
    void TearDown() override {
        if (!dir_.empty()) ScratchDir::TearDown();
    }

    std::filesystem::path root_;
    std::string install_output_;
};

}  // namespace test_support
