#include <sstream>

#include <gtest/gtest.h>

#include "game/scene/ArenaAutoplay.h"

namespace Tavrin {
namespace {

TEST(AutoplaySim, OneMatch) {
    AutoplayOptions options;
    options.matches = 3;
    options.seed = 7;
    EXPECT_EQ(RunAutoplay(options), 0);
}

}  // namespace
}  // namespace Tavrin
