#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace e2e {

/// An empty folder of the running test's own under the temporary folder, named after prefix, the process and
/// the test, so that parallel runs and repeats never share one.
inline std::filesystem::path FreshTestFolder(const std::string& prefix) {
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

}  // namespace e2e
