/*
 * Runs engine::RegularFile against real entries in a temporary folder made anew for each test. One
 * test takes a plain file from missing through append and replace; the other puts entries of other
 * kinds through the same calls. A failed open still returns an object, and the tests ask that
 * object through missing(), ok() and error() what went wrong.
 */
#include "engine/storage/RegularFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "FreshStart.h"

namespace {

namespace fs = std::filesystem;
using Mode = engine::RegularFile::Mode;

class RegularFileTest : public FreshStart {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/grumbo-regular-XXXXXX";
        // mkdtemp writes the final name into its argument, so the pattern has to be a writable
        // array and dir_ can be set only after the call.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    // remove_all deletes symbolic links themselves, so the link to /dev/zero goes and the device
    // stays.
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(RegularFileTest, APlainFileIsReadAppendedToAndReplaced) {
    const fs::path file = dir_ / "analytics.jsonl";
    EXPECT_TRUE(engine::RegularFile::Open(file, Mode::Read).missing());
    ASSERT_TRUE(engine::RegularFile::Open(file, Mode::Append).Write("one\n"));
    ASSERT_TRUE(engine::RegularFile::Open(file, Mode::Append).Write("two\n"));
    EXPECT_EQ(engine::RegularFile::Open(file, Mode::Read).ReadAll(), "one\ntwo\n");
    // The new text is shorter than the old: writing over the start without truncating would leave
    // "three\no\n".
    ASSERT_TRUE(engine::RegularFile::Open(file, Mode::Replace).Write("three\n"));
    EXPECT_EQ(engine::RegularFile::Open(file, Mode::Read).ReadAll(), "three\n");
    // Reading follows a link to a plain file: a player may keep a settings file elsewhere.
    fs::create_symlink(file, dir_ / "link");
    EXPECT_EQ(engine::RegularFile::Open(dir_ / "link", Mode::Read).ReadAll(), "three\n");
}

TEST_F(RegularFileTest, WhatIsNoPlainFileIsNeverReadOrWrittenThrough) {
    ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0644), 0);
    fs::create_directory(dir_ / "folder");
    fs::create_symlink("/dev/zero", dir_ / "zero");
    // The target does not exist, so a write that followed this link would create it; the last
    // check looks for that.
    fs::create_symlink(dir_ / "target", dir_ / "link");
    // "zero" appears with two messages: Read follows the link and meets a device, while Replace
    // stops at the link itself.
    const struct {
        const char* name;
        Mode mode;
        const char* error;
    } cases[] = {
        // A FIFO would block the open for ever, /dev/zero would never end.
        {"fifo", Mode::Read, "it is not a regular file"},
        {"fifo", Mode::Append, "it is not a regular file"},
        {"fifo", Mode::Replace, "it is not a regular file"},
        {"zero", Mode::Read, "it is not a regular file"},
        {"folder", Mode::Read, "it is a folder"},
        {"folder", Mode::Append, "it is a folder"},
        {"link", Mode::Append, "it is a symbolic link"},
        {"link", Mode::Replace, "it is a symbolic link"},
        {"zero", Mode::Replace, "it is a symbolic link"},
    };
    for (const auto& c : cases) {
        engine::RegularFile file = engine::RegularFile::Open(dir_ / c.name, c.mode);
        EXPECT_FALSE(file.ok()) << c.name;
        EXPECT_FALSE(file.missing()) << c.name;
        EXPECT_EQ(file.error(), c.error) << c.name;
        // A refused read gives nullopt, which a caller can tell from the empty text of an empty
        // file.
        EXPECT_EQ(file.ReadAll(), std::nullopt) << c.name;
        EXPECT_FALSE(file.Write("x")) << c.name;
    }
    EXPECT_FALSE(fs::exists(dir_ / "target")) << "the link's target is not created";
}

}  // namespace
