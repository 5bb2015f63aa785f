/*
 * Assembles the arena from code: ground and rocks, the shrinking-ring objects, characters,
 * pickups, bonuses, steering and camera. Build sets the layer table and the physics world first,
 * then creates the objects and links them in an order where each link's target already exists. The
 * Make functions build one object each; Build calls some directly and hands others to the managers
 * as templates, while AddDriver does the same for environments. Looks come in only through the
 * Decorate hook, so the same objects, colliders and links exist with or without a view.
 */
#include "game/scene/ArenaScene.h"
#include "game/frame/GameLayers.h"

#include <cmath>
#include <cstdio>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/arena/ArenaView.h"
#include "game/arena/BattleRoyale.h"
#include "game/arena/Bonus.h"
#include "game/arena/CharacterManager.h"
#include "game/arena/Collectible.h"
#include "game/arena/CollectibleManager.h"
#include "game/arena/Enemy.h"
#include "game/arena/GridCell.h"
#include "game/arena/GridCellDetector.h"
#include "game/arena/Player.h"
#include "game/arena/RenderDetector.h"
#include "game/frame/GameTags.h"
#include "game/scene/Engine.h"
#include "game/ui/hud/FloatingJoystick.h"
#include "game/ui/hud/KeySteering.h"
#include "game/ui/world/CameraFollow.h"

namespace Tavrin {

namespace {

using engine::GameObject;
using engine::RigidBodyConstraints;

// Leaves a body free to slide in x and z and to turn about the vertical axis, and nothing else.
// Characters, collectibles and the detector box use it together with gravity switched off, so they
// keep their height without resting on the ground.
constexpr RigidBodyConstraints kOnPlane = RigidBodyConstraints::FreezePositionY |
                                          RigidBodyConstraints::FreezeRotationX |
                                          RigidBodyConstraints::FreezeRotationZ;

// Does nothing when no hook is installed, as in a run without a view. What `level` means depends
// on `kind`: the environment index for ground and rocks, the character level for models, the
// collectible type for pickups.
void Decorate(GameObject& object, const std::string& kind, int level = 0) {
    if (ArenaView::decorate) ArenaView::decorate(object, kind, level);
}

// Sets neither tag nor layer, so callers whose child takes part in physics filtering set them on
// the child itself.
GameObject& Child(engine::Scene& scene, GameObject& parent, const std::string& name, bool active = true) {
    GameObject& child = scene.CreateObject(name, &parent.transform());
    if (!active) child.SetActive(false);
    return child;
}

// Body, shield and upgrade effect under a character's root, and its rigid body.
void FillCharacter(engine::Scene& scene, GameObject& root, Character& c) {
    c.rigidBody = &root.AddComponent<engine::RigidBody>(
        engine::RigidBodyDef{.mass = 1.f, .useGravity = false, .constraints = kOnPlane, .angularDrag = 0.f});
    // Body stays empty here; the level models come separately from MakeCharacterModel.
    c.body = &Child(scene, root, "Body").transform();
    // Shield and upgrade effect start inactive and are kept in the character so that they can be
    // switched on later. The bonus trail below starts active, and no pointer to it is stored.
    c.shield = &Child(scene, root, "Shield", false);
    c.upgradeFx = &Child(scene, root, "UpgradeFx", false);
    Decorate(*c.shield, "Shield");
    Decorate(*c.upgradeFx, "UpgradeFx");
    Decorate(Child(scene, root, "BonusTrail"), "BonusTrail");
}

}  // namespace

// Starts from a table in which no layer touches another and then opens the listed pairs, so a new
// layer collides with nothing until it gets a pair here. The table is global to the engine rather
// than part of a scene.
void ArenaScene::SetUpLayers() {
    using L = engine::Layers;
    using G = GameLayers;
    GameLayers::Register();
    L::SetName(kGroundLayer, "Ground");
    for (int a = 0; a < L::kCount; ++a)
        for (int b = 0; b < L::kCount; ++b) L::IgnoreLayerCollision(a, b, true);
    // Characters have no pair with the ground, which works because their height is frozen.
    // Collectibles have none with each other, so they pass through one another, and GridCell
    // appears in no pair at all.
    const int pairs[][2] = {
        {G::Character, G::Character}, {G::Character, L::Default},     {G::Character, G::Environment},
        {G::Character, G::Detector},  {G::Character, G::Collectible}, {G::Collectible, G::Environment},
        {L::Default, kGroundLayer},   {L::Default, G::Environment},   {L::Default, L::Default},
    };
    for (const auto& p : pairs) L::IgnoreLayerCollision(p[0], p[1], false);
}

// The layout depends on `index` alone and uses no random numbers, so the same index gives the same
// arena each time. The index turns the rocks and is handed to the decoration hook.
GameObject& ArenaScene::MakeEnvironment(engine::Scene& scene, int index) {
    engine::Scene::Batch batch(scene);
    GameObject& env = scene.CreateObject("Environment-" + std::to_string(index));
    // Build looks this child up by its name to give the ring its ground, so the two strings must
    // stay equal.
    GameObject& ground = Child(scene, env, "GroundMainCollider");
    ground.layer = kGroundLayer;
    // A box one unit high centred at -0.5 puts its top face at y = 0, the level the rocks stand
    // on.
    ground.AddComponent<engine::BoxCollider>(
        engine::BoxColliderDef{.center = {0.f, -0.5f, 0.f}, .size = {1.f, 1.f, 1.f}});
    Decorate(ground, "Ground", index);
    // Rocks on rings around the centre, each ring turned against the last so that no straight lane runs
    // through; the centre stays open for the final fight.
    struct Ring {
        // Distance of the rocks from the centre, their number, and the base side length, which is
        // varied per rock below.
        float radius;
        int count;
        float size;
    };
    // Together 4 + 7 + 10 + 13 = 34 rocks, named Obstacle-00 to Obstacle-33. The innermost ring at
    // radius 14 with sides of at most 3 leaves about 11 units around the centre clear.
    const Ring rings[] = {{14.f, 4, 2.5f}, {24.f, 7, 3.f}, {34.f, 10, 3.5f}, {44.f, 13, 3.5f}};
    int n = 0;
    for (size_t r = 0; r < std::size(rings); ++r) {
        const Ring& ring = rings[r];
        for (int i = 0; i < ring.count; ++i) {
            // Rocks are spread evenly, odd rings are shifted by half a step, and each index turns
            // the whole layout by 17 degrees. The first rock of the second ring is at 360 * 0.5 /
            // 7, about 25.7 degrees, for index 0 and at about 42.7 for index 1.
            const float angle =
                glm::radians(360.f * (static_cast<float>(i) + 0.5f * static_cast<float>(r % 2)) /
                                 static_cast<float>(ring.count) +
                             17.f * static_cast<float>(index));
            char name[32];
            std::snprintf(name, sizeof name, "Obstacle-%02d", n++);
            GameObject& rock = Child(scene, env, name);
            rock.tag = GameTags::Obstacle;
            rock.layer = GameLayers::Environment;
            // Angle 0 points along +z, since sine feeds x and cosine feeds z. The height of 1 is
            // half the box height of 2, so the rock stands on the ground.
            rock.transform().SetLocalPosition(glm::vec3(engine::Math::Sin(angle) * ring.radius, 1.f,
                                                        engine::Math::Cos(angle) * ring.radius));
            // The remainder is 0, 1 or 2 and gives a factor of 0.8, 1.0 or 1.2. For i = 1 on the
            // second ring, (7 + 1) % 3 = 2, so the side is 3 * 1.2 = 3.6.
            const float size =
                ring.size * (0.8f + 0.4f * static_cast<float>((i * 7 + static_cast<int>(r)) % 3) / 2.f);
            rock.AddComponent<engine::BoxCollider>(engine::BoxColliderDef{.size = {size, 2.f, size}});
            Decorate(rock, "Obstacle", index);
        }
    }
    return env;
}

// Brings the collider but no rigid body; the body is on the character root that FillCharacter
// prepares.
GameObject& ArenaScene::MakeCharacterModel(engine::Scene& scene, int level, const std::string& name) {
    engine::Scene::Batch batch(scene);
    GameObject& model = scene.CreateObject(name);
    model.layer = GameLayers::Character;
    // Models grow with the level; the collider follows.
    const float radius = 0.5f + 0.06f * (static_cast<float>(level) - 1.0f);
    model.AddComponent<engine::CapsuleCollider>(engine::CapsuleColliderDef{
        .center = {0.f, radius, 0.f}, .radius = radius, .height = 2.f * radius + 0.6f});
    Decorate(model, "Character", level);
    return model;
}

// Makes the root without a level model. The Enemy component is added first because FillCharacter
// writes its fields.
Enemy& ArenaScene::MakeEnemy(engine::Scene& scene) {
    engine::Scene::Batch batch(scene);
    GameObject& root = scene.CreateObject("Enemy");
    root.tag = GameTags::Enemy;
    root.layer = GameLayers::Character;
    Enemy& enemy = root.AddComponent<Enemy>();
    FillCharacter(scene, root, enemy);
    GameObject& sense = Child(scene, root, "Sense");
    sense.layer = GameLayers::Character;
    // A trigger reports overlaps without pushing anything. On the Character layer it can meet
    // characters, collectibles and rocks within 6 units.
    sense.AddComponent<engine::SphereCollider>(engine::SphereColliderDef{.radius = 6.f, .isTrigger = true});
    GameObject& bar = Child(scene, root, "PowerBarLocation");
    bar.transform().SetLocalPosition(glm::vec3(0.f, 3.f, 0.f));
    enemy.powerBarLocation = &bar.transform();
    return enemy;
}

// Two spheres serve two purposes: the solid one of radius 0.4 is the pickup itself, resting on its
// origin, and the trigger of 2.5 on the Flee child notices others nearby. Both carry the same tag
// and layer, so a contact with either is filtered alike.
Collectible& ArenaScene::MakeCollectible(engine::Scene& scene) {
    engine::Scene::Batch batch(scene);
    GameObject& root = scene.CreateObject("Collectible");
    root.layer = GameLayers::Collectible;
    root.tag = GameTags::Collectible;
    root.AddComponent<engine::RigidBody>(
        engine::RigidBodyDef{.mass = 0.2f, .useGravity = false, .constraints = kOnPlane, .angularDrag = 0.f});
    root.AddComponent<engine::SphereCollider>(
        engine::SphereColliderDef{.center = {0.f, 0.4f, 0.f}, .radius = 0.4f});
    GameObject& flee = Child(scene, root, "Flee");
    flee.layer = GameLayers::Collectible;
    flee.tag = GameTags::Collectible;
    flee.AddComponent<engine::SphereCollider>(engine::SphereColliderDef{.radius = 2.5f, .isTrigger = true});
    return root.AddComponent<Collectible>();
}

// Purely the visible part, without collider or rigid body. An empty name falls back to the default
// one, and the type reaches only the decoration hook.
GameObject& ArenaScene::MakeCollectibleBody(engine::Scene& scene, CollectibleType type,
                                            const std::string& name) {
    GameObject& body = scene.CreateObject(name.empty() ? "Collectible_Chicken" : name);
    Decorate(body, "Collectible", static_cast<int>(type));
    return body;
}

// Debris without the plane constraints, so it can fall and tumble. The two drag values bring its
// movement and its spin to rest.
GameObject& ArenaScene::MakeCharacterPiece(engine::Scene& scene) {
    engine::Scene::Batch batch(scene);
    GameObject& piece = scene.CreateObject("CharacterPiece");
    piece.tag = GameTags::CharacterPiece;
    piece.AddComponent<engine::RigidBody>(
        engine::RigidBodyDef{.mass = 0.3f, .drag = 2.f, .angularDrag = 2.f});
    piece.AddComponent<engine::SphereCollider>(engine::SphereColliderDef{.radius = 0.35f});
    Decorate(piece, "CharacterPiece");
    return piece;
}

// The type picks the object name and the look; collider and structure are the same for both. Fx
// starts inactive, while Body is visible from the start.
Bonus& ArenaScene::MakeBonus(engine::Scene& scene, BonusType type) {
    engine::Scene::Batch batch(scene);
    GameObject& root = scene.CreateObject(type == BonusType::Shield ? "Bonus-Shield" : "Bonus-SpeedBooster");
    root.tag = GameTags::Bonus;
    Bonus& bonus = root.AddComponent<Bonus>();
    bonus.type = type;
    // Centred at 1 with height 2, the capsule reaches from the ground up to 2.
    bonus.capsuleCollider = &root.AddComponent<engine::CapsuleCollider>(
        engine::CapsuleColliderDef{.center = {0.f, 1.f, 0.f}, .radius = 0.7f, .height = 2.f});
    bonus.body = &Child(scene, root, "Body");
    bonus.fx = &Child(scene, root, "Fx", false);
    Decorate(*bonus.body, type == BonusType::Shield ? "BonusShield" : "BonusSpeedBooster");
    Decorate(*bonus.fx, "BonusFx");
    return bonus;
}

// The collider is a trigger and its layer is in no pair opened by SetUpLayers, so a cell never
// blocks anything.
GameObject& ArenaScene::MakeGridCell(engine::Scene& scene) {
    engine::Scene::Batch batch(scene);
    GameObject& cell = scene.CreateObject("GridCell");
    cell.tag = GameTags::GridCell;
    cell.layer = GameLayers::GridCell;
    cell.AddComponent<GridCell>();
    cell.AddComponent<engine::BoxCollider>(
        engine::BoxColliderDef{.size = {10.f, 1.f, 8.66f}, .isTrigger = true});
    return cell;
}

// The name doubles as the decoration kind, so it has to be one that the hook knows.
GameObject& ArenaScene::MakeEffect(engine::Scene& scene, const std::string& name) {
    GameObject& fx = scene.CreateObject(name);
    Decorate(fx, name);
    return fx;
}

// Needs parts that Build has already filled in. The current environment is passed as it stands,
// and the templates can make any of the `environmentCount` layouts anew.
Engine& ArenaScene::AddDriver(engine::Scene& scene, const ArenaParts& arena, int environmentCount) {
    Engine& driver = scene.CreateObject("Engine").AddComponent<Engine>();
    driver.collectibleManager = arena.collectibleManager;
    driver.battleRoyale = arena.battleRoyale;
    driver.player = arena.player;
    driver.environment = arena.environment;
    // Each template captures its index by value, because the loop variable is gone by the time the
    // template runs. Index 0 repeats the layout that Build placed.
    for (int i = 0; i < environmentCount; ++i)
        driver.environmentTemplates.push_back(
            [i](engine::Scene& s) -> engine::GameObject* { return &MakeEnvironment(s, i); });
    return driver;
}

// The steps depend on each other: layers and physics world come before any collider, the
// environment before the ring that needs its ground, and the managers and the player before the
// detector, stick and camera that point to them.
ArenaParts ArenaScene::Build(engine::Scene& scene) {
    SetUpLayers();
    engine::PhysicsWorld::Of(scene);
    engine::Scene::Batch batch(scene);
    ArenaParts parts;

    parts.environment = &MakeEnvironment(scene, 0);

    GameObject& ring = scene.CreateObject("BattleRoyale");
    BattleRoyale& royale = ring.AddComponent<BattleRoyale>();
    royale.ground = parts.environment->transform().Find("GroundMainCollider");
    // Outline and overlay start hidden; the ring keeps references to them so that they can be
    // shown later.
    royale.lineRenderer = &Child(scene, ring, "Outline", false);
    royale.shape = &Child(scene, ring, "Overlay", false).transform();
    Decorate(*royale.lineRenderer, "RingOutline");
    Decorate(royale.shape->gameObject(), "RingOverlay");
    parts.battleRoyale = &royale;

    GameObject& characters = scene.CreateObject("CharacterManager");
    CharacterManager& manager = characters.AddComponent<CharacterManager>();
    manager.enemyContainer = &scene.CreateObject("Enemies").transform();
    // This and the other templates capture nothing, so they stay valid after Build returns and
    // work on whatever scene they are given.
    manager.enemyTemplate = [](engine::Scene& s) -> Enemy& { return MakeEnemy(s); };
    manager.characterPieceTemplate = [](engine::Scene& s) -> GameObject& { return MakeCharacterPiece(s); };
    manager.modelTemplate = [](engine::Scene& s, int level, const std::string& name) -> GameObject& {
        return MakeCharacterModel(s, level, name);
    };
    parts.characterManager = &manager;

    GameObject& field = scene.CreateObject("CollectibleManager");
    CollectibleManager& collectibles = field.AddComponent<CollectibleManager>();
    // Separate parents keep the collectibles in play apart from the pooled collectibles and the
    // pooled bodies.
    collectibles.collectibleContainer = &Child(scene, field, "Collectibles").transform();
    collectibles.collectiblePoolContainer = &Child(scene, field, "CollectiblePool").transform();
    collectibles.bodyPoolContainer = &Child(scene, field, "BodyPool").transform();
    collectibles.cellTemplate = [](engine::Scene& s) -> GameObject& { return MakeGridCell(s); };
    collectibles.collectibleTemplate = [](engine::Scene& s) -> Collectible& { return MakeCollectible(s); };
    collectibles.eliminateFxTemplate = [](engine::Scene& s) -> GameObject& {
        return MakeEffect(s, "EliminateFx");
    };
    collectibles.bodyTemplate = [](engine::Scene& s, CollectibleType type,
                                   const std::string& name) -> GameObject& {
        return MakeCollectibleBody(s, type, name);
    };
    collectibles.bonusTemplates = [](engine::Scene& s, BonusType type) -> Bonus& {
        return MakeBonus(s, type);
    };
    parts.collectibleManager = &collectibles;

    GameObject& user = scene.CreateObject("Player");
    user.tag = GameTags::Player;
    user.layer = GameLayers::Character;
    Player& player = user.AddComponent<Player>();
    FillCharacter(scene, user, player);
    Decorate(Child(scene, user, "Marker"), "PlayerMarker");
    user.transform().SetLocalPosition(glm::vec3(0.f, 0.5f, 0.f));
    // Set only here because the manager was created before the player existed.
    manager.player = &player;
    parts.player = &player;

    // The surroundings box travels on its own body with the user's velocity.
    GameObject& box = scene.CreateObject("Detector");
    box.tag = GameTags::Detector;
    box.layer = GameLayers::Detector;
    box.transform().SetLocalPosition(glm::vec3(0.f, 0.5f, 0.f));
    // The player holds this body and not just its transform, since the box is moved by velocity.
    // It is not kinematic, but its only collider is a trigger, so it pushes nothing.
    player.gridCellDetector = &box.AddComponent<engine::RigidBody>(engine::RigidBodyDef{
        .mass = 1.f, .isKinematic = false, .useGravity = false, .constraints = kOnPlane, .angularDrag = 0.f});
    // The constant is a half extent, so the box side is twice its value. The render detector below
    // is sized in the same way.
    box.AddComponent<engine::BoxCollider>(engine::BoxColliderDef{
        .size = {2.f * kDetectorHalfSize, 4.f, 2.f * kDetectorHalfSize}, .isTrigger = true});
    GridCellDetector& detector = box.AddComponent<GridCellDetector>();
    detector.field = &collectibles;
    player.detector = &detector;
    parts.detector = &detector;
    GameObject& view = Child(scene, box, "RenderDetector");
    view.AddComponent<RenderDetector>().size = glm::vec3(2.f * kRenderHalfSize, 4.f, 2.f * kRenderHalfSize);

    GameObject& stick = scene.CreateObject("FloatingJoystick");
    parts.joystick = &stick.AddComponent<FloatingJoystick>();
    // The stick gets the address of a field inside the player, so the player must live as long as
    // the stick is used. KeySteering acts on this same stick, which gives keys and touch one path
    // to the player.
    parts.joystick->output = &player.floatingJoystick;
    stick.AddComponent<KeySteering>().stick = parts.joystick.get();

    // A fixed three-quarter view from behind and above; steering is relative to it.
    GameObject& camera = scene.CreateObject("MainCamera");
    camera.tag = GameTags::MainCamera;
    // From 20.5 up and 13 back, looking 55 degrees down, the line of sight reaches the ground 20.5
    // / tan(55), about 14.4 units ahead. That is some 1.4 units beyond the origin, where the
    // player starts.
    camera.transform().SetLocalPosition(glm::vec3(0.f, 20.5f, -13.f));
    camera.transform().SetEulerAngles(glm::vec3(55.f, 0.f, 0.f));
    CameraFollow& follow = camera.AddComponent<CameraFollow>();
    follow.characterTransform = &user.transform();
    parts.cameraFollow = &follow;
    parts.camera = &camera;
    player.cameraTransform = &camera.transform();
    return parts;
}

}  // namespace Tavrin
