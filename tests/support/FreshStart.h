#pragma once

#include <gtest/gtest.h>

/// Puts every piece of class-level state back as a new process has it: the random generator, time, the
/// layers, the log, the pointer queue, every service slot and, where the binary has the game, the settings
/// flags, the bus channels, every single instance and the settings library. What is left is caches of loaded
/// assets.
void ResetClassState();

/// The base of every fixture: each test starts from one fresh launch and leaves none of its state behind.
/// The reset runs before the fixture's members are made and after they are gone.
class FreshStart : public ::testing::Test {
  protected:
    FreshStart() { ResetClassState(); }
    ~FreshStart() override { ResetClassState(); }
};
