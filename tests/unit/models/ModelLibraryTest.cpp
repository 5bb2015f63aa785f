/*
 * Loads the real model descriptions from the source tree and checks the rules that the game's art
 * has to keep, along with the loader that reads them. Most tests share one library that is loaded
 * once, and compare its levels, objects and environments or dress scene objects with them. The
 * test of malformed descriptions instead works on a copy in a temporary folder with a library of
 * its own. The motion table is registered separately and checked against the states and parts that
 * use it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "FreshStart.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MotionTable.h"
#include "engine/render/ParticleSystem.h"
#include "game/state/SettingsError.h"
#include "game/ui/world/CreatureMotions.h"
#include "game/ui/world/ModelJson.h"
#include "game/ui/world/ModelLibrary.h"

namespace {
namespace fs = std::filesystem;

// Loads on the first call and keeps the library for the rest of the process, so the files are read
// once. It is handed out as const, yet `Decorate` with a ground still changes its current
// environment, and that carries over from test to test. A test that depends on it has to dress a
// ground first.
const Tavrin::ModelLibrary& Library() {
    static Tavrin::ModelLibrary lib = [] {
        Tavrin::ModelLibrary l;
        l.Load(GRUMBO_SOURCE_DIR "/assets");
        return l;
    }();
    return lib;
}

// Every level loads, and each is taller, wider and made of more parts than the one before it.
using ModelLibraryTest = FreshStart;

TEST_F(ModelLibraryTest, LevelsGrowInSizeAndDetail) {
    const auto& lib = Library();
    ASSERT_GE(lib.levelCount(), 24);
    // Starts at 2 because each level is compared with the one before it. An entry out of order
    // fails at its own name.
    for (int level = 2; level <= lib.levelCount(); ++level) {
        const Tavrin::LevelModel* prev = lib.Level(level - 1);
        const Tavrin::LevelModel* cur = lib.Level(level);
        ASSERT_TRUE(prev && cur);
        EXPECT_EQ(cur->level, level);
        EXPECT_GT(cur->mesh->boundsMax().y, prev->mesh->boundsMax().y) << cur->name;
        // Size is the volume of the bounding box, so a single side may shrink as long as the whole
        // grows: 1 × 1 × 1 followed by 0.9 × 1.3 × 1 passes with 1.17. Height is checked by itself
        // above.
        const glm::vec3 a = prev->mesh->boundsMax() - prev->mesh->boundsMin();
        const glm::vec3 b = cur->mesh->boundsMax() - cur->mesh->boundsMin();
        EXPECT_GT(b.x * b.y * b.z, a.x * a.y * a.z) << cur->name;
        EXPECT_GT(cur->partCount, prev->partCount) << cur->name;
        EXPECT_NE(cur->bodyColor, prev->bodyColor) << cur->name;
    }
    // Levels count from 1, and a number just outside either end gives null instead of the nearest
    // level.
    EXPECT_EQ(lib.Level(0), nullptr);
    EXPECT_EQ(lib.Level(lib.levelCount() + 1), nullptr);
}

TEST_F(ModelLibraryTest, TemplateNamesFindTheirLevel) {
    const auto& lib = Library();
    const Tavrin::LevelModel* seventh = lib.Level(7);
    struct Case {
        std::string name;
        const Tavrin::LevelModel* expected;
    };
    // The leading number decides, not the rest of the name, so "07_SomethingElse" still finds
    // level 7. A name without a number, or with one past the last level, finds nothing.
    const Case cases[] = {
        {seventh->name, seventh}, {"07_SomethingElse", seventh}, {"Mystery", nullptr}, {"99_Far", nullptr}};
    for (const Case& c : cases) EXPECT_EQ(lib.LevelByName(c.name), c.expected) << c.name;
}

TEST_F(ModelLibraryTest, ObjectsAndEnvironmentsAreComplete) {
    const auto& lib = Library();
    for (const char* name : {"Chicken", "CharacterPiece", "SpeedBooster", "Shield", "ShieldBubble"}) {
        ASSERT_NE(lib.Object(name), nullptr) << name;
        EXPECT_GT(lib.Object(name)->mesh->triangleCount(), 0u) << name;
    }
    // The creature is drawn by the thousand: it must stay cheap.
    EXPECT_LE(lib.Object("Chicken")->mesh->triangleCount(), 80u);
    EXPECT_FALSE(lib.obstacleNames().empty());
    ASSERT_GE(lib.environmentCount(), 5);
    for (int i = 0; i < lib.environmentCount(); ++i) {
        const Tavrin::EnvironmentLook* look = lib.Environment(i);
        EXPECT_GT(look->propCount, 0) << look->name;
        // Half a unit to each side makes a ground one unit wide, so the scale put on it is
        // directly its width in the world.
        EXPECT_NEAR(look->groundMesh->boundsMax().x, 0.5f, 1e-3f)
            << "the ring scales a ground one unit across";
        // Compares with the earlier environments only, which covers each pair once.
        for (int j = 0; j < i; ++j) EXPECT_NE(look->ground, lib.Environment(j)->ground) << look->name;
    }
}

// The ground's patches lie apart from each other in every environment: two overlapping ones at the same
// height would flicker into each other where they cross.
TEST_F(ModelLibraryTest, GroundPatchesDoNotOverlap) {
    const auto& lib = Library();
    // The sign tells on which side of the line from a to b the point c lies; zero means on the
    // line.
    const auto cross = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    // Two triangles overlap unless one of their edges separates them (touching does not count).
    const auto overlap = [&](const glm::vec2* t, const glm::vec2* u) {
        // The second pass swaps the two triangles, because the separating edge may belong to
        // either of them.
        for (int pass = 0; pass < 2; ++pass, std::swap(t, u))
            for (int e = 0; e < 3; ++e) {
                const glm::vec2 a = t[e], b = t[(e + 1) % 3];
                // The side on which the triangle's own third corner lies. Multiplying by it makes
                // the test work for both windings.
                const float side = cross(a, b, t[(e + 2) % 3]);
                bool separates = true;
                // The edge separates when no corner of the other triangle is on the inner side.
                // With the edge (0, 0) to (1, 0) and the third corner (0, 1), `side` is 1; a
                // corner at (0.5, -1) gives -1 and is outside, one on the edge gives 0 and counts
                // as touching.
                for (int k = 0; k < 3; ++k) separates = separates && cross(a, b, u[k]) * side <= 1e-4f;
                if (separates) return false;
            }
        return true;
    };
    for (int i = 0; i < lib.environmentCount(); ++i) {
        const Tavrin::EnvironmentLook& look = *lib.Environment(i);
        // Patches are the props mesh's seven-sided discs just above the ground.
        std::vector<std::array<glm::vec2, 3>> tris;
        // The vertices are read in threes, one triangle after another. A triangle belongs to a
        // patch if its first two corners lie at the height 0.004; props at other heights are
        // passed over.
        const auto& v = look.propsMesh->vertices;
        for (size_t k = 0; k + 2 < v.size(); k += 3)
            if (std::abs(v[k].position.y - 0.004f) < 1e-5f && std::abs(v[k + 1].position.y - 0.004f) < 1e-5f)
                tris.push_back({glm::vec2(v[k].position.x, v[k].position.z),
                                glm::vec2(v[k + 1].position.x, v[k + 1].position.z),
                                glm::vec2(v[k + 2].position.x, v[k + 2].position.z)});
        // Each disc is seven triangles stored one after the other, and the loop below finds a
        // triangle's disc by dividing by 7. A remainder would mean that something else lies at
        // this height and the grouping is off.
        ASSERT_EQ(tris.size() % 7, 0u) << look.name;
        EXPECT_GE(tris.size() / 7, 20u) << look.name << ": the ground is dappled";
        int crossings = 0;
        // The inner loop starts at the first triangle of the next disc, so a disc is not compared
        // with itself and each pair comes up once. For a = 10 it starts at (10 / 7 + 1) × 7 = 14.
        for (size_t a = 0; a < tris.size(); ++a)
            for (size_t b = (a / 7 + 1) * 7; b < tris.size(); ++b)
                crossings += overlap(tris[a].data(), tris[b].data());
        EXPECT_EQ(crossings, 0) << look.name;
    }
}

TEST_F(ModelLibraryTest, DecorateAddsWhatEachKindNeeds) {
    const auto& lib = Library();
    engine::Scene scene;
    struct Case {
        std::string kind;
        int level;
        bool animated;
        bool particles;
    };
    // Creatures need an animator, the upgrade effect needs particles, and bonuses and obstacles
    // need only a mesh. The particle effect is the one kind not asked for a mesh below.
    const Case cases[] = {{"Enemy", 12, true, false},
                          {"Chicken", 0, true, false},
                          {"Bonus", 2, false, false},
                          {"Obstacle", 1, false, false},
                          {"UpgradeFx", 0, false, true}};
    for (const Case& c : cases) {
        engine::GameObject& o = scene.CreateObject(c.kind);
        lib.Decorate(o, c.kind, c.level);
        EXPECT_EQ(o.GetComponent<engine::Animator>() != nullptr, c.animated) << c.kind;
        EXPECT_EQ(o.GetComponent<engine::ParticleSystem>() != nullptr, c.particles) << c.kind;
        if (!c.particles) {
            EXPECT_NE(o.GetComponentInChildren<engine::MeshRenderer>(), nullptr) << c.kind;
        }
    }
    engine::GameObject& enemy = *scene.Find("Enemy");
    // The mesh is compared as the library's own, so the object refers to the level's mesh and not
    // to a copy.
    EXPECT_EQ(enemy.GetComponent<engine::MeshRenderer>()->mesh, lib.Level(12)->mesh);
    engine::GameObject& env = lib.BuildEnvironment(scene, 2, nullptr);
    EXPECT_NE(env.transform().Find("GroundMainCollider"), nullptr);
    // Dressing a ground makes its environment the current look, with its props beside the scaled ground.
    engine::GameObject& root = scene.CreateObject("Environment-3");
    // The ground needs a parent here, because the props are put beside it, under that parent,
    // where the ground's scale does not reach them.
    lib.Decorate(scene.CreateObject("GroundMainCollider", &root.transform()), "Ground", 3);
    EXPECT_EQ(lib.currentEnvironment(), 3);
    EXPECT_NE(root.transform().Find("Props"), nullptr);
}

TEST_F(ModelLibraryTest, MalformedDescriptionsNameTheFileAndTheField) {
    const fs::path source = fs::path(GRUMBO_SOURCE_DIR "/assets");
    // The process id in the name keeps test programs that run at the same time out of each other's
    // folder.
    const fs::path dir = fs::temp_directory_path() / ("grumbo-models-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(source / "models", dir / "models");
    fs::copy(source / "environments", dir / "environments");
    const std::string levels = [&] {
        std::ifstream in(source / "models" / "levels.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // Changes the first match only, which is why the expected messages speak of `levels[0]`. The
    // text searched for must occur in the real file: otherwise `find` gives `npos` and `replace`
    // throws.
    auto edited = [&](const std::string& from, const std::string& to) {
        std::string text = levels;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        std::string levels;
        const char* message;
    };
    const Case cases[] = {
        {edited("\"#A0C4FF\"", "\"green\""), "levels.json: levels[0].body: expected a colour #RRGGBB"},
        {edited("\"height\": 1.0,", ""), "levels.json: levels[0].height: missing"},
        {edited("\"height\": 1.0,", "\"height\": 0,"),
         "levels.json: levels[0].height: expected a number from 0.1 to 100"},
        {levels.substr(0, 100), "levels.json: not valid JSON"},
    };
    // Filled from the real folder first, so that a refused load has something to leave untouched.
    // It is a library of its own to keep these loads away from the shared one.
    Tavrin::ModelLibrary lib;
    lib.Load(source.string());
    const int levelCount = lib.levelCount();
    for (const Case& c : cases) {
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before `Load` reads it.
        std::ofstream(dir / "models" / "levels.json") << c.levels;
        try {
            lib.Load(dir.string());
            ADD_FAILURE() << "loaded: " << c.message;
        } catch (const Tavrin::SettingsError& e) {
            // `rfind` from position 0 tests whether the text begins with the message, so the error
            // may go on with further detail.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
        EXPECT_EQ(lib.levelCount(), levelCount) << "a refused load leaves the library as it was";
    }
    fs::remove_all(dir);
}

}  // namespace

namespace {

// The states the game plays and the parts its models name all have rows in the motion table it registers.
using CreatureMotionsTest = FreshStart;

TEST_F(CreatureMotionsTest, EveryStateAndPartHasItsRowInTheTable) {
    // Registering puts the game's table in place, so it has to come before `Current()` is read.
    Tavrin::CreatureMotions::Register();
    const engine::MotionTable& table = engine::MotionTable::Current();
    for (const engine::AnimatorState& state : Tavrin::CreatureMotions::Controller()->states) {
        // Row 0 is not accepted for a state, and the upper bound keeps the number inside the
        // table.
        EXPECT_GT(state.motion, 0) << state.name;
        EXPECT_LT(state.motion, table.motionCount()) << state.name;
    }
    for (const char* part : {"body", "head", "leftarm", "rightarm", "leftleg", "rightleg", "tail"})
        EXPECT_LT(Tavrin::ModelJson::Part(part), table.partCount) << part;
    // The run swings the legs opposite ways; a table cut short would leave them still.
    EXPECT_GT(table.LimbOf(Tavrin::CreatureMotions::Run, Tavrin::ModelJson::Part("leftleg")).swing, 0.f);
    EXPECT_LT(table.LimbOf(Tavrin::CreatureMotions::Run, Tavrin::ModelJson::Part("rightleg")).swing, 0.f);
    // Two bodies and three parts with an empty limb list do not fit together, and the table must
    // refuse them instead of being read past its end later.
    EXPECT_THROW(engine::MotionTable::SetCurrent(
                     {.bodies = std::vector<engine::MotionTable::Body>(2), .partCount = 3, .limbs = {}}),
                 std::invalid_argument)
        << "limb rows must match";
}

// The small creatures are white: on every arena their tinted white stands well apart from the ground, and
// a creature let out takes the tint of the arena dressed last.
TEST_F(ModelLibraryTest, CreaturesStandOutOnEveryGround) {
    const auto& lib = Library();
    for (int i = 0; i < lib.environmentCount(); ++i) {
        const Tavrin::EnvironmentLook& look = *lib.Environment(i);
        // The distance is taken in red, green and blue from 0 to 1, where black and white are
        // about 1.73 apart.
        EXPECT_GT(glm::distance(glm::vec3(look.creatureTint), glm::vec3(look.ground)), 0.35f) << look.name;
    }
    engine::Scene scene;
    engine::GameObject& ground = scene.CreateObject("Ground");
    // Dressing ground 2 makes it the current environment. The creature is dressed while inactive
    // and switched on afterwards, and its tint is read only after that, as for a creature let out
    // in the game.
    lib.Decorate(ground, "Ground", 2);
    engine::GameObject& creature = scene.CreateObject("Creature");
    creature.SetActive(false);
    lib.Decorate(creature, "Collectible", 0);
    creature.SetActive(true);
    EXPECT_EQ(creature.GetComponent<engine::MeshRenderer>()->tint, lib.Environment(2)->creatureTint);
}

}  // namespace
