/*
 * Checks how the game finds its data folder from the path of its own binary, and that a folder set
 * by hand holds until Reset. The search cases build small directory trees under a temporary root
 * and ask Locate about a binary placed in them. The other tests use the real build tree, through
 * paths compiled into the test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "FreshStart.h"
#include "engine/core/AssetFolder.h"

namespace {

namespace fs = std::filesystem;

class AssetFolderTest : public FreshStart {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("grumbo-assets-" + std::to_string(::getpid()));
        fs::remove_all(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    // An empty settings folder inside is enough for Locate to accept the folder as data.
    void Data(const std::string& folder) { fs::create_directories(root_ / folder / "settings"); }
    fs::path root_;
};

TEST_F(AssetFolderTest, TheInstalledDataComesFirstThenTheSourceTreeAboveTheBinary) {
    struct Case {
        const char* data[2];
        const char* binary;
        const char* found;  // nullptr: none
    };
    const Case cases[] = {
        {{"prefix/share/grumbo", nullptr}, "prefix/bin/grumbo", "prefix/share/grumbo"},
        {{"checkout/assets", nullptr}, "checkout/build/src/grumbo", "checkout/assets"},
        {{"checkout/assets", nullptr}, "checkout/build/tests/test_core", "checkout/assets"},
        {{"checkout/assets", "checkout/prefix/share/grumbo"},
         "checkout/prefix/bin/grumbo",
         "checkout/prefix/share/grumbo"},
        {{"elsewhere/assets", nullptr}, "prefix/bin/grumbo", nullptr},
        {{"prefix/share/other", nullptr}, "prefix/bin/grumbo", nullptr},
    };
    for (const Case& c : cases) {
        // Data left from an earlier case could be found by a later one. The binary itself is not
        // created, as Locate works from its path.
        fs::remove_all(root_);
        for (const char* d : c.data)
            if (d) Data(d);
        const auto found = engine::AssetFolder::Locate(root_ / c.binary);
        if (!c.found) {
            // gtest evaluates the message only when the check fails, that is, when found does hold
            // a path.
            EXPECT_FALSE(found) << c.binary << " found " << found->string();
            continue;
        }
        ASSERT_TRUE(found) << c.binary;
        // Both sides are resolved because the temporary directory may itself be reached through a
        // link.
        EXPECT_EQ(fs::weakly_canonical(*found), fs::weakly_canonical(root_ / c.found)) << c.binary;
    }
    EXPECT_FALSE(engine::AssetFolder::Locate(""));
}

TEST_F(AssetFolderTest, TheBuildTreesOwnGameFindsItsDataThroughTheShareLinkBesideIt) {
    const fs::path build = fs::path(GRUMBO_BINARY).parent_path().parent_path();
    const auto found = engine::AssetFolder::Locate(GRUMBO_BINARY);
    ASSERT_TRUE(found);
    // Compared without resolving links, so the answer has to be the path through the link.
    EXPECT_EQ(*found, (build / "share" / "grumbo").lexically_normal());
}

TEST_F(AssetFolderTest, TheChosenFolderHoldsUntilReset) {
    Data("chosen");
    engine::AssetFolder::SetRoot(root_ / "chosen");
    EXPECT_EQ(engine::AssetFolder::Root(), root_ / "chosen");
    engine::AssetFolder::Reset();
    // This test binary sits in the build tree of the checkout, whose data is found from it.
    EXPECT_EQ(fs::weakly_canonical(engine::AssetFolder::Root()),
              fs::weakly_canonical(GRUMBO_SOURCE_DIR "/assets"));
}

}  // namespace
