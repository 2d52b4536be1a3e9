// The fixture of the tests that launch the real program: a fresh temporary folder for the data
// directories, input scripts and screenshots of the test's launches, removed afterwards.
#pragma once

#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vv-e2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        if (!folder_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }

    // A path in the folder.
    std::string file(const std::string& name) const { return folder_ + "/" + name; }
    // The data directory of run().
    std::string dataDir() const { return file("data"); }
    // Writes an input script into the folder; the option that plays it, `--script 'PATH'`.
    std::string scriptOption(const std::string& text, const std::string& name = "script.txt") {
        const std::string path = file(name);
        std::ofstream(path) << text;
        return "--script '" + path + "'";
    }
    // Launches the program on dataDir() with the options and waits for it; `before` as in
    // ProgramRun.
    ProgramRun::Output run(const std::string& options, const std::string& before = "") const {
        return ProgramRun::run(dataDir(), options, before);
    }

private:
    std::string folder_;
};
