/*
 * Checks that Utilities stores int arrays as text and reads them back, shortens large amounts, and
 * turns points about a vertical axis. The storage tests run against a key-value store in a
 * temporary directory, which the fixture installs as the current one and removes afterwards. The
 * number and geometry tests need no store and run through tables of inputs and expected results.
 */
#include "game/frame/Utilities.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "FreshStart.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace {

using Tavrin::Utilities;

class UtilitiesStore : public FreshStart {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/grumbo-utilities-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        engine::KeyValueStore::SetCurrent(engine::KeyValueStore::Open(dir_ / "prefs.sqlite"));
    }
    void TearDown() override {
        // The store is let go before its directory is deleted, because its file lives there.
        engine::KeyValueStore::SetCurrent(nullptr);
        // A test's sink may refer to that test's local variables, so it is replaced before another
        // test can log through it.
        engine::Log::SetSink({});
        std::filesystem::remove_all(dir_);
    }
    engine::KeyValueStore& store() { return engine::KeyValueStore::Current(); }

    std::filesystem::path dir_;
};

TEST_F(UtilitiesStore, ArraysRoundTripInTheStoredFormat) {
    struct Case {
        std::vector<int> values;
        const char* text;
    };
    const Case cases[] = {
        {{1, 0, 0}, "1,0,0"},
        {{-1, 3}, "-1,3"},
        {{}, ""},
        {{0}, "0"},
        {{2147483647, -2147483648, 12}, "2147483647,-2147483648,12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Utilities::SerializeAndSaveInt("Formation", c.values);
        // The fallback "absent" tells an empty array, stored as "", from a key that was never
        // written.
        EXPECT_EQ(store().GetString("Formation", "absent"), c.text);
        EXPECT_EQ(Utilities::DeserializeInt("Formation"), c.values);
    }
    EXPECT_EQ(Utilities::DeserializeInt("NeverStored"), std::vector<int>{});
    // Reading a missing key must not create it.
    EXPECT_FALSE(store().HasKey("NeverStored"));
}

TEST_F(UtilitiesStore, BrokenArrayIsLoggedAndReadsAsTheDefault) {
    std::vector<std::string> warnings;
    engine::Log::SetSink([&](engine::Log::Level level, const std::string& line) {
        if (level == engine::Log::Level::Warning) warnings.push_back(line);
    });
    const std::vector<int> fallback = {0, 0, 0};
    // Covers empty fields, stray characters and spaces, wrong separators, a fraction and
    // 2147483648, one more than an int holds. A single space is broken too, although an empty
    // string is a valid empty array.
    const char* broken[] = {"1,,0", "1,0,", ",1", "a", "1 ,0", "1;0", "[1,0]", "2147483648", "1.5", " "};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        warnings.clear();
        store().SetString("Medals", text);
        // One bad field rejects the whole array: "1,,0" gives the fallback and not the parts that
        // could be read.
        EXPECT_EQ(Utilities::DeserializeInt("Medals", fallback), fallback);
        // Has to stop the test on failure, since the next line reads the first element.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("\"Medals\""), std::string::npos);
    }
}

using UtilitiesNumbers = FreshStart;

TEST_F(UtilitiesNumbers, ShortenedAmountsKeepFourSignificantDigits) {
    struct Case {
        int64_t num;
        // Counts the steps of a thousand already taken out of num: 12345 with 1 stands for
        // 12,345,000 and reads "12.34M".
        int coefficient;
        const char* text;
    };
    // The suffix moves up a step once the whole part would need five digits, so 9999 stays as it
    // is and 10000 becomes "10K". Further digits are cut, not rounded (12345 gives "12.34K"), and
    // trailing zeros after the point are dropped.
    const Case cases[] = {
        {0, 0, "0"},
        {7, 0, "7"},
        {999, 0, "999"},
        {1234, 0, "1234"},
        {9999, 0, "9999"},
        {10000, 0, "10K"},
        {12000, 0, "12K"},
        {12050, 0, "12.05K"},
        {12345, 0, "12.34K"},
        {123456, 0, "123.4K"},
        {100000, 0, "100K"},
        {1000000, 0, "1000K"},
        {1234567, 0, "1234K"},
        {12345678, 0, "12.34M"},
        {123456789012, 0, "123.4B"},
        {9223372036854775807, 0, "9223Q"},
        {123, 1, "123K"},
        {1234, 1, "1234K"},
        {12345, 1, "12.34M"},
        {9223372036854775807, 1, "9223AA"},
        {0, 1, "0K"},
        {-5, 0, "-5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utilities::ShortenNumberToThousands(c.num, c.coefficient), c.text)
            << c.num << " " << c.coefficient;
}

using UtilitiesGeometry = FreshStart;

TEST_F(UtilitiesGeometry, RotationAboutTheVerticalMatchesTheEngineYaw) {
    struct Case {
        glm::vec3 point;
        glm::vec3 center;
        float angle;
        glm::vec3 expected;
    };
    // A positive angle takes +z towards +x. In the second case the offset (1, 0, 0) turns into (0,
    // 0, -1), giving (1, 5, 0). Height comes from the point, not the centre, as the case with
    // heights 3 and 0 shows.
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 0}, 90.f, {1, 0, 0}},  // forward turns to the right
        {{2, 5, 1}, {1, 5, 1}, 90.f, {1, 5, 0}},  {{2, 3, 1}, {1, 0, 1}, 180.f, {0, 3, 1}},
        {{2, 0, 1}, {1, 0, 1}, -90.f, {1, 0, 2}}, {{4, 1, 4}, {1, 7, 1}, 360.f, {4, 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const glm::vec3 turned = Utilities::RotateAroundPoint(c.point, c.center, c.angle);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(turned[i], c.expected[i], 1e-5f) << i;
        // The engine turns an object by its Euler angles the same way.
        const glm::vec3 byEuler =
            glm::quat(glm::radians(glm::vec3(0.f, c.angle, 0.f))) * (c.point - c.center);
        // The quaternion turned only the offset from the centre, so the centre is added back
        // before comparing.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(turned[i], c.center[i] + byEuler[i], 1e-5f) << i;
    }
}

}  // namespace
