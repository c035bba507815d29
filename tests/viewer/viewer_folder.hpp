// The model's scratch folder with the process in the viewer's folder, as the viewer runs:
// the windows find their pictures and their own files (the first-run mark, the manual's
// address, the support links) from the working folder, and the session's root is the same
// folder.
#pragma once

#include "tests/viewer/model/model_fixture.hpp"

#include <filesystem>

class ViewerFolder : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        old_cwd_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_ / "Vexmora_Reader");
    }
    void TearDown() override {
        std::filesystem::current_path(old_cwd_);
        ModelFixture::TearDown();
    }

    std::filesystem::path old_cwd_;
};
