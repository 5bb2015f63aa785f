#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ScriptFixture.h"
#include "engine/storage/KeyValueStore.h"

namespace {

using Json = nlohmann::json;

Json ReadJson(const std::string& file) {
    std::ifstream in(file);
    return Json::parse(in, nullptr, false);
}

class KeysTest : public ScriptTest {};

// Each key and pair of keys held for half a second moves the user's character the way a full deflection of
// the stick would: straight for one key, at 45 degrees for two, not at all for two that cancel; let go, it
// stops.
TEST_F(KeysTest, ArrowsAndWasdSteerAsTheStickDoesDiagonalsIncluded) {
    const struct {
        std::vector<std::string> keys;
        float x, z;  // the direction on the ground: the camera looks along +z
    } cases[] = {
        {{"Up"}, 0.f, 1.f},
        {{"Down"}, 0.f, -1.f},
        {{"Left"}, -1.f, 0.f},
        {{"Right"}, 1.f, 0.f},
        {{"W"}, 0.f, 1.f},
        {{"S"}, 0.f, -1.f},
        {{"A"}, -1.f, 0.f},
        {{"D"}, 1.f, 0.f},
        {{"Up", "Right"}, 0.707f, 0.707f},
        {{"Down", "Left"}, -0.707f, -0.707f},
        {{"W", "A"}, -0.707f, 0.707f},
        {{"S", "D"}, 0.707f, -0.707f},
        {{"Left", "Right"}, 0.f, 0.f},
    };
    std::ostringstream script;
    script << "wait 1\ntap StartBattleBtn\nwait 7\n";
    int i = 0;
    for (const auto& c : cases) {
        script << "dump-state " << File("before" + std::to_string(i) + ".json") << "\n";
        for (const std::string& key : c.keys) script << "key " << key << " down\n";
        script << "wait 0.5\n";
        for (const std::string& key : c.keys) script << "key " << key << " up\n";
        script << "frames 2\ndump-state " << File("after" + std::to_string(i) + ".json") << "\n"
               << "wait 0.3\ndump-state " << File("still" + std::to_string(i) + ".json") << "\n";
        ++i;
    }
    script << "quit\n";
    ASSERT_EQ(Play(script.str()), 0) << err_.str();

    // A full deflection of the stick for the same time, for the distance a key must match.
    float straight = 0.f;
    i = 0;
    for (const auto& c : cases) {
        const std::string row = c.keys.front() + (c.keys.size() > 1 ? "+" + c.keys.back() : "");
        const Json before = ReadJson(File("before" + std::to_string(i) + ".json"));
        const Json after = ReadJson(File("after" + std::to_string(i) + ".json"));
        const Json still = ReadJson(File("still" + std::to_string(i) + ".json"));
        ++i;
        ASSERT_TRUE(after["isPlayerAlive"].get<bool>()) << row;
        const float dx = after["playerPos"][0].get<float>() - before["playerPos"][0].get<float>();
        const float dz = after["playerPos"][2].get<float>() - before["playerPos"][2].get<float>();
        const float moved = std::hypot(dx, dz);
        if (c.x == 0.f && c.z == 0.f) {
            EXPECT_LT(moved, 0.05f) << row;
            continue;
        }
        if (straight == 0.f) straight = moved;
        EXPECT_GT(moved, 2.f) << row;
        EXPECT_NEAR(moved, straight, 0.1f * straight) << row << ": a diagonal is as fast as a straight run";
        EXPECT_NEAR(dx / moved, c.x, 0.05f) << row;
        EXPECT_NEAR(dz / moved, c.z, 0.05f) << row;
        const float drift =
            std::hypot(still["playerPos"][0].get<float>() - after["playerPos"][0].get<float>(),
                       still["playerPos"][2].get<float>() - after["playerPos"][2].get<float>());
        EXPECT_LT(drift, 0.05f) << row << ": let go, it stops";
    }
}

// Enter and Space press the main button of the screen on top, Esc closes the pop-up on top; neither reaches
// a button that a pop-up covers.
TEST_F(KeysTest, EnterSpaceAndEscActOnTheScreenOnTop) {
    engine::KeyValueStore::Current().SetInt("MatchCount", 1);
    const std::string states[] = {"board", "settings", "enterCovered", "closed", "escOnBoard", "battle"};
    std::ostringstream script;
    script << "wait 1\ndump-state " << File("board.json") << "\n"
           << "tap SettingsBtn\nwait 1\ndump-state " << File("settings.json") << "\n"
           << "key Enter down\nkey Enter up\nwait 1\ndump-state " << File("enterCovered.json") << "\n"
           << "key Escape down\nkey Escape up\nwait 1\ndump-state " << File("closed.json") << "\n"
           << "key Escape down\nkey Escape up\nwait 1\ndump-state " << File("escOnBoard.json") << "\n"
           << "key Space down\nkey Space up\nwait 1\ndump-state " << File("battle.json") << "\n"
           << "quit\n";
    ASSERT_EQ(Play(script.str()), 0) << err_.str();
    const auto screens = [&](const std::string& name) {
        return ReadJson(File(name + ".json"))["screen"].dump();
    };
    EXPECT_EQ(screens("board"), R"(["MergeBoard","GameMenu"])");
    EXPECT_NE(screens("settings").find("SettingsPopUp"), std::string::npos) << screens("settings");
    EXPECT_EQ(screens("enterCovered"), screens("settings")) << "Enter went through the pop-up";
    EXPECT_EQ(screens("closed"), screens("board"));
    EXPECT_EQ(screens("escOnBoard"), screens("board"));
    EXPECT_EQ(screens("battle"), R"(["StartPopUp"])");
}

}  // namespace
