#include <cmath>
#include <set>
#include <string>

#include "ArenaFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/CollectibleManager.h"
#include "game/arena/Enemy.h"
#include "game/arena/GridCell.h"
#include "game/arena/GridCellDetector.h"
#include "game/arena/Player.h"
#include "game/arena/RenderDetector.h"
#include "game/frame/Config.h"
#include "game/frame/GameLayers.h"

namespace Tavrin {
namespace {

// The contacts a physics trigger volume has with colliders of one tag, as the physics world reports them.
struct Witness : engine::Component {
    std::string tag;
    std::set<const engine::Collider*> inside;
    void OnTriggerEnter(engine::Collider& other) override {
        if (other.gameObject().CompareTag(tag)) inside.insert(&other);
    }
    void OnTriggerExit(engine::Collider& other) override {
        if (other.gameObject().CompareTag(tag)) inside.erase(&other);
    }
};

using ArenaVolumes = ArenaTest;

// The cells and the view volume are found by measuring; physics boxes of the same size, put beside them as
// witnesses, must agree with them at every frame while the user runs loops through the field.
TEST_F(ArenaVolumes, MeasuredVolumesFindWhatTriggerBoxesFind) {
    Build();
    StartMatch();
    GridCellDetector& detector = *parts.arena.detector;
    engine::GameObject& box = detector.gameObject();
    Witness& cellWitness = box.AddComponent<Witness>();
    cellWitness.tag = "GridCell";
    RenderDetector& view = *box.GetComponentInChildren<RenderDetector>();
    // Smaller than the field, so that enemies run in and out of it.
    view.size = glm::vec3(16.f, 4.f, 16.f);
    constexpr int kWitnessLayer = 12;
    view.gameObject().layer = kWitnessLayer;
    view.gameObject().AddComponent<engine::BoxCollider>(
        engine::BoxColliderDef{.size = view.size, .isTrigger = true});
    Witness& viewWitness = view.gameObject().AddComponent<Witness>();
    viewWitness.tag = "Enemy";
    engine::Layers::IgnoreLayerCollision(GameLayers::Detector, GameLayers::GridCell, false);
    engine::Layers::IgnoreLayerCollision(GameLayers::Character, kWitnessLayer, false);

    CollectibleManager& field = *parts.arena.collectibleManager;
    // Enemies circling the user in and out of the view, inside the surroundings box so that none is culled.
    std::vector<Enemy*> circling;
    for (int k = 0; k < 4; ++k) circling.push_back(&AddEnemy(1, 0, glm::vec3(4.f * k, 0.5f, 6.f)));
    Config::isPointerDown = true;
    std::set<GridCell*> everLit;
    int enemiesSeen = 0, enemiesLeft = 0;
    std::set<const engine::Collider*> lastInView;
    int frame = 0;
    for (; frame < 60 * 25; ++frame) {
        // Shielded, so that the run lasts.
        player().SetActiveBonus(BonusType::Shield);
        player().bonusStartTime = engine::Time::time;
        player().bonusDuration = 100.f;
        // A wide loop that slowly turns, through the middle and out to the ring.
        const float a = 0.6f * static_cast<float>(frame) / 60.f;
        player().floatingJoystick.axes = glm::vec2(std::cos(a), std::sin(a * 0.7f));
        const glm::vec3 user = player().transform().position();
        for (size_t k = 0; k < circling.size(); ++k) {
            const float b = 1.3f * a + 1.6f * static_cast<float>(k);
            const float r = 8.f + 3.f * std::sin(2.f * a + static_cast<float>(k));
            const glm::vec3 to = user + glm::vec3(r * std::cos(b), 0.f, r * std::sin(b));
            circling[k]->SetActiveBonus(BonusType::Shield);
            circling[k]->bonusStartTime = engine::Time::time;
            circling[k]->bonusDuration = 100.f;
            engine::RigidBody& body = *circling[k]->rigidBody;
            body.SetVelocity(glm::vec3(to.x - body.position().x, 0.f, to.z - body.position().z) * 5.f);
        }
        scene().Tick(1.0 / 60.0);
        if (!detector.isEnabled()) break;
        if (frame < 60) continue;  // the witnesses have met what was already there
        for (GridCell* cell : field.cells) {
            const auto* cellBox = cell->gameObject().GetComponent<engine::BoxCollider>();
            if (!cellBox->isActiveAndEnabled()) continue;
            ASSERT_EQ(cellWitness.inside.count(cellBox) == 1, cell->active())
                << cell->gameObject().name << " at frame " << frame;
            if (cell->active()) everLit.insert(cell);
        }
        std::set<const engine::Collider*> inView;
        for (Enemy* enemy : CharacterManager::Instance->enemies) {
            const engine::Collider* model = enemy->capsuleCollider;
            if (!model || !model->inWorld()) continue;
            ASSERT_EQ(viewWitness.inside.count(model) == 1, view.Holds(*model))
                << enemy->gameObject().name << " at frame " << frame;
            if (view.Holds(*model)) inView.insert(model);
        }
        for (const engine::Collider* c : lastInView) enemiesLeft += inView.count(c) == 0 ? 1 : 0;
        enemiesSeen += static_cast<int>(inView.size());
        lastInView = inView;
    }
    EXPECT_EQ(frame, 60 * 25) << "the match ended early";
    // The run covered ground: many cells lit and let go, enemies came into the view and left it.
    EXPECT_GT(everLit.size(), 20u);
    EXPECT_GT(enemiesSeen, 0);
    EXPECT_GT(enemiesLeft, 0);
}

}  // namespace
}  // namespace Tavrin
