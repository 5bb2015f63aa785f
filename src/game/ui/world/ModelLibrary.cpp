/*
 * Reads the authored JSON into meshes and materials, then dresses scene objects with them. Load
 * fills the lists in order, because obstacles and environments name object models that must
 * already be there. The lookups hand out pointers into those lists, so a later Load makes them
 * invalid. Decorate chooses components by kind and records the environment when it dresses the
 * ground; the ring's overlay, outline and wall take their colours from that record.
 */
#include "game/ui/world/ModelLibrary.h"
#include "game/ui/world/CreatureMotions.h"
#include "game/ui/world/CreatureTint.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/AssetFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/state/SettingsError.h"
#include "game/state/SettingsField.h"
#include "game/state/SettingsLoader.h"
#include "game/ui/world/BonusTrail.h"
#include "game/ui/world/EnvironmentBackdrop.h"
#include "game/ui/world/EnvironmentBuilder.h"
#include "game/ui/world/LevelModelBuilder.h"
#include "game/ui/world/ModelJson.h"
#include "game/ui/world/ObstacleView.h"
#include "game/ui/world/PlayerMarker.h"
#include "game/ui/world/RingView.h"
#include "game/ui/world/RingWall.h"
#include "game/ui/world/ShieldBubbleFit.h"
#include "game/ui/world/UpgradePop.h"

namespace Tavrin {
namespace {
namespace fs = std::filesystem;

// Far more than the game ships: a runaway list is refused before anything is built from it.
constexpr size_t kMaxEntries = 256;

// Pairs the parsed JSON with the file's name, so that a field made from it can say where it came
// from.
struct AuthoredFile {
    std::string name;
    nlohmann::json root;
    SettingsField Field() const { return SettingsField(name, root); }
};

// Keeps only the last part of the path: models/levels.json becomes levels.json.
AuthoredFile Read(const fs::path& path) {
    return {path.filename().string(), SettingsLoader::ParseFile(path)};
}
}  // namespace

void ModelLibrary::Load(const std::string& assetsDir) {
    // Filled as a local because any read below may throw; the library itself changes only in the
    // final move, which also sets currentEnvironment_ back to 0.
    ModelLibrary loaded;
    // One material serves the level models, the grounds, the props and the opaque objects, so a
    // change to it shows on all of them. Colours for a single object go on its renderer's tint
    // instead.
    loaded.modelMaterial_ = std::make_shared<engine::Material>("Models", engine::Shading::Lit);
    loaded.bubbleMaterial_ = std::make_shared<engine::Material>("Bubble", engine::Shading::Lit);
    loaded.bubbleMaterial_->transparent = true;
    // Without depth writes a translucent surface does not block what is drawn behind it later.
    loaded.bubbleMaterial_->depthWrite = false;
    loaded.bubbleMaterial_->renderQueue = engine::RenderQueueOrder::Transparent;

    const fs::path root(assetsDir);
    const AuthoredFile levels = Read(root / "models" / "levels.json");
    // Raised before each build, so the first entry is level 1 and sits at index 0, as Level()
    // expects. The order in the file is the numbering.
    int level = 0;
    for (const SettingsField& entry : levels.Field()["levels"].Elements(1, kMaxEntries))
        loaded.levels_.push_back(LevelModelBuilder::Build(entry, ++level));

    const AuthoredFile objects = Read(root / "models" / "objects.json");
    for (const auto& [name, entry] : objects.Field()["objects"].Members(1, kMaxEntries)) {
        ObjectModel model;
        model.name = name;
        const std::optional<SettingsField> shadow = entry.Find("shadow");
        // An absent shadow means radius 0, and an absent alpha means fully opaque.
        model.shadowRadius = shadow ? shadow->Float(0.0f, 100.0f) : 0.0f;
        const std::optional<SettingsField> transparent = entry.Find("transparent");
        const std::optional<SettingsField> alphaField = entry.Find("alpha");
        const float alpha = alphaField ? alphaField->Float(0.0f, 1.0f) : 1.0f;
        engine::MeshBuilder mb;
        for (const SettingsField& p : entry["primitives"].Elements(1, kMaxEntries)) {
            engine::PrimitiveDef def = ModelJson::Primitive(p);
            // One alpha for the whole object replaces whatever alpha the primitive's own colour
            // carried.
            def.color.a = alpha;
            mb.Add(def);
            ++model.partCount;
        }
        model.mesh = mb.Build();
        // The far mesh is optional, and its primitives are not counted in partCount. Without it
        // lodMesh stays null and lodDistance 0; with it but no distance given, the distance is 30.
        if (const std::optional<SettingsField> lod = entry.Find("lod")) {
            for (const SettingsField& p : lod->Elements(1, kMaxEntries)) mb.Add(ModelJson::Primitive(p));
            model.lodMesh = mb.Build();
            const std::optional<SettingsField> distance = entry.Find("lodDistance");
            model.lodDistance = distance ? distance->Float(0.0f, 10000.0f) : 30.0f;
        }
        // A missing "transparent" field counts as false, and the null check has to come first.
        model.material = transparent && transparent->Bool() ? loaded.bubbleMaterial_ : loaded.modelMaterial_;
        loaded.objects_.push_back(std::move(model));
    }
    for (const SettingsField& name : objects.Field()["obstacles"].Elements(1, kMaxEntries)) {
        loaded.obstacles_.push_back(name.String());
        // Searches the objects loaded just above, so this loop cannot move ahead of theirs.
        if (!loaded.Object(loaded.obstacles_.back())) name.Fail("names no object model");
    }

    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(root / "environments"))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified, and a file's place here becomes its environment index.
    // Sorting makes it repeatable, but a new file that sorts first moves every other index up by
    // one.
    std::sort(files.begin(), files.end());
    // After a successful load there is therefore at least one environment, and index 0 is valid.
    if (files.empty()) throw SettingsError((root / "environments").string() + ": holds no environment file");
    for (const fs::path& path : files) {
        const AuthoredFile file = Read(path);
        const SettingsField description = file.Field();
        EnvironmentLook look = EnvironmentBuilder::Build(description);
        look.obstacle = description["obstacle"].String();
        // Checked at load, so a misspelt obstacle stops here and not later, when an arena is being
        // dressed.
        if (!loaded.Object(look.obstacle)) description["obstacle"].Fail("names no object model");
        look.obstacleTint = ModelJson::Color(description["obstacleTint"]);
        // Optional: without it the tint stays white, which leaves the creatures' colours
        // unchanged.
        if (const auto tint = description.Find("creatureTint")) look.creatureTint = ModelJson::Color(*tint);
        loaded.environments_.push_back(std::move(look));
    }
    *this = std::move(loaded);
}

ModelLibrary& ModelLibrary::Instance() {
    // Initialised once, on the first call. If Load throws, the static stays uninitialised and the
    // next call tries again.
    static ModelLibrary library = [] {
        ModelLibrary lib;
        lib.Load(engine::AssetFolder::Root().string());
        return lib;
    }();
    return library;
}

const LevelModel* ModelLibrary::Level(int level) const {
    // Levels count from 1 while the vector counts from 0: level 1 is levels_[0], and level 0 gives
    // null.
    if (level < 1 || level > levelCount()) return nullptr;
    return &levels_[static_cast<size_t>(level - 1)];
}

const LevelModel* ModelLibrary::LevelByName(const std::string& templateName) const {
    // An exact name wins over the prefix, even if its digits differ from its place in the file.
    for (const LevelModel& m : levels_)
        if (m.name == templateName) return &m;
    // "07_Other" gives "07", then 7, then Level(7). "7_Other" has no second digit and gives null,
    // as does "00_Other", since level 0 does not exist. The casts matter because isdigit is
    // undefined for negative char values.
    if (templateName.size() >= 2 && std::isdigit(static_cast<unsigned char>(templateName[0])) &&
        std::isdigit(static_cast<unsigned char>(templateName[1])))
        return Level(std::stoi(templateName.substr(0, 2)));
    return nullptr;
}

const ObjectModel* ModelLibrary::Object(const std::string& name) const {
    // The match is exact, and the first of two equal names is the one found.
    for (const ObjectModel& m : objects_)
        if (m.name == name) return &m;
    return nullptr;
}

const EnvironmentLook* ModelLibrary::Environment(int index) const {
    // Environments count from 0, unlike levels.
    if (index < 0 || index >= environmentCount()) return nullptr;
    return &environments_[static_cast<size_t>(index)];
}

// The meaning of level depends on the kind: a character level, a bonus type or an environment
// index. Kinds are tested in order, and one that matches no branch is looked up as an object
// model's name.
void ModelLibrary::Decorate(engine::GameObject& object, const std::string& kind, int level) const {
    engine::Scene::Batch batch(object.scene());
    auto withObject = [&](const ObjectModel* model, glm::vec4 tint = glm::vec4(1.0f)) {
        if (!model) {
            engine::Log::Warning("no model for ", kind);
            return;
        }
        auto& r = object.AddComponent<engine::MeshRenderer>(model->mesh, model->material);
        r.shadowRadius = model->shadowRadius;
        // Set on the renderer because the material is shared with other objects.
        r.tint = tint;
        r.lodMesh = model->lodMesh;
        r.lodDistance = model->lodDistance;
    };
    auto effect = [&](glm::vec4 color, int burst, float speed) {
        auto& fx = object.AddComponent<engine::ParticleSystem>();
        fx.color = color;
        fx.burstOnEnable = burst;
        // The cap equals the burst, leaving room for one full burst and no more.
        fx.maxParticles = burst;
        fx.speed = speed;
    };

    if (kind == "Player" || kind == "Enemy" || kind == "Character") {
        // Out-of-range levels take the nearest model: with 20 levels, 0 becomes 1 and 99 becomes
        // 20. The inner max keeps the upper bound at 1 for an empty library, since std::clamp
        // needs low <= high; Level(1) is then null.
        const LevelModel* model = Level(std::clamp(level, 1, std::max(1, levelCount())));
        if (!model) return;
        auto& r = object.AddComponent<engine::MeshRenderer>(model->mesh, modelMaterial_);
        r.shadowRadius = 0.55f * model->height;
        object.AddComponent<engine::Animator>(CreatureMotions::Controller());
    } else if (kind == "Collectible" || kind == "Chicken") {
        withObject(Object("Chicken"));
        object.AddComponent<engine::Animator>(CreatureMotions::Controller());
        // The component is given a pointer to this library, which must outlive it.
        object.AddComponent<CreatureTint>().library = this;
    } else if (kind == "CharacterPiece") {
        // Not clamped here: a level outside the range takes the gold fallback colour.
        const LevelModel* owner = Level(level);
        const glm::vec4 color = owner ? owner->bodyColor : glm::vec4(1.0f, 0.85f, 0.4f, 1.0f);
        withObject(Object("CharacterPiece"), color);
        // Each piece bursts in its owner's colour as it is thrown out.
        effect(color, 10, 5.0f);
    } else if (kind == "Bonus" || kind == "BonusSpeedBooster" || kind == "BonusShield") {
        // A plain "Bonus" is a shield for level 2 and a speed booster for any other value.
        const bool shield = kind == "BonusShield" || (kind == "Bonus" && level == 2);
        withObject(Object(shield ? "Shield" : "SpeedBooster"));
    } else if (kind == "PlayerMarker") {
        // Mesh and material are made for the first marker and shared by later ones.
        static const std::shared_ptr<engine::Mesh> mesh = PlayerMarker::BuildMesh();
        static const std::shared_ptr<engine::Material> material = [] {
            auto m = std::make_shared<engine::Material>("PlayerMarker", engine::Shading::Unlit);
            m->renderQueue = engine::RenderQueueOrder::Shadow + 10;
            m->depthWrite = false;
            return m;
        }();
        object.AddComponent<engine::MeshRenderer>(mesh, material);
        object.AddComponent<PlayerMarker>();
    } else if (kind == "Shield") {
        // This branch catches the kind "Shield" before the final lookup, so it gives the bubble.
        // The object model named "Shield" is reached through the bonus kinds above.
        withObject(Object("ShieldBubble"));
        object.AddComponent<ShieldBubbleFit>();
    } else if (kind == "Ground") {
        const int index = std::clamp(level, 0, std::max(0, environmentCount() - 1));
        const EnvironmentLook* look = Environment(index);
        if (!look) return;
        // Recorded even though the method is const, hence the mutable field. RingView and RingWall
        // compare against it and recolour when it changes.
        currentEnvironment_ = index;
        object.AddComponent<engine::MeshRenderer>(look->groundMesh, modelMaterial_);
        object.AddComponent<EnvironmentBackdrop>().environmentIndex = index;
        // The ring scales the ground; the props stay at world size beside it.
        engine::GameObject& props = object.scene().CreateObject("Props", object.transform().parent());
        props.AddComponent<engine::MeshRenderer>(look->propsMesh, modelMaterial_);
    } else if (kind == "Obstacle") {
        const EnvironmentLook* look = Environment(std::clamp(level, 0, std::max(0, environmentCount() - 1)));
        const ObjectModel* model = look ? Object(look->obstacle) : nullptr;
        if (!model) return;
        // The model fills the obstacle's box, standing on its floor.
        engine::GameObject& shown = object.scene().CreateObject("Model", &object.transform());
        if (const auto* box = object.GetComponent<engine::BoxCollider>()) {
            // The floor of 0.01 keeps a flat model from causing a division by zero below.
            const glm::vec3 extent =
                glm::max(model->mesh->boundsMax() - model->mesh->boundsMin(), glm::vec3(0.01f));
            const glm::vec3 scale = box->size / extent;
            // Scale and offset go on the child, so the obstacle's own transform and collider keep
            // their size.
            shown.transform().SetLocalScale(scale);
            // Puts the model's lowest point on the box's floor, with the box centred on the
            // object. For a box 3 high and a model from 0 to 2, the scale is 1.5 and y is -1.5, so
            // the model spans -1.5 to 1.5.
            shown.transform().SetLocalPosition(
                {0.0f, -0.5f * box->size.y - model->mesh->boundsMin().y * scale.y, 0.0f});
        }
        auto& r = shown.AddComponent<engine::MeshRenderer>(model->mesh, model->material);
        r.tint = look->obstacleTint;
        // Uses the longer ground side: a box 2 by 4 gives 2. An obstacle without a box gets no
        // ObstacleView and stays visible.
        if (const auto* box = object.GetComponent<engine::BoxCollider>())
            shown.AddComponent<ObstacleView>().halfSize = 0.5f * std::max(box->size.x, box->size.z);
    } else if (kind == "RingOutline") {
        auto& line = object.AddComponent<engine::LineRenderer>();
        line.width = 1.0f;
        // The line has no points yet; RingView copies them in on its LateUpdate.
        object.AddComponent<RingView>().outline = &line;
        // The outline shows only near the ring; the wall beside it always does.
        static const std::shared_ptr<engine::Mesh> wallMesh = RingWall::BuildMesh();
        static const std::shared_ptr<engine::Material> wallMaterial = [] {
            auto m = std::make_shared<engine::Material>("RingWall", engine::Shading::Unlit);
            m->transparent = true;
            m->depthWrite = false;
            m->renderQueue = engine::RenderQueueOrder::Transparent;
            return m;
        }();
        // A sibling of the outline, so that RingWall can find the BattleRoyale above it and scale
        // itself without stretching the outline.
        engine::GameObject& wall = object.scene().CreateObject("Wall", object.transform().parent());
        wall.AddComponent<engine::MeshRenderer>(wallMesh, wallMaterial);
        wall.AddComponent<RingWall>();
    } else if (kind == "RingOverlay") {
        // If the ground is dressed after the overlay, RingView corrects the colour on a later
        // LateUpdate.
        object.AddComponent<RingView>().overlay = DecorateRingOverlay(object, currentEnvironment_);
    } else if (kind == "UpgradeFx") {
        effect({1.0f, 0.85f, 0.2f, 1.0f}, 72, 8.0f);
        object.AddComponent<UpgradePop>();
    } else if (kind == "BonusTrail") {
        auto& sparks = object.AddComponent<engine::ParticleSystem>();
        // The effect helper would not fit: it sets the cap to the burst size, so a burst of 0
        // would allow no particles.
        sparks.burstOnEnable = 0;
        sparks.maxParticles = 40;
        sparks.lifetime = 0.5f;
        sparks.speed = 1.2f;
        sparks.size = 0.2f;
        sparks.gravity = 0.0f;
        sparks.color = {1.0f, 0.75f, 0.15f, 1.0f};
        object.AddComponent<BonusTrail>();
    } else if (kind == "BonusFx") {
        effect({0.5f, 0.85f, 1.0f, 1.0f}, 24, 4.0f);
    } else if (kind == "EliminateFx" || kind == "EliminationFx") {
        effect({1.0f, 1.0f, 1.0f, 1.0f}, 16, 3.0f);
    } else {
        // Also where a mistyped kind ends up: it logs a warning and adds no renderer.
        withObject(Object(kind));
    }
}

// Builds the look without touching currentEnvironment_, so the arena's ring colours do not follow
// it. The index is clamped, and an empty library still yields the root and both children, only
// without renderers.
engine::GameObject& ModelLibrary::BuildEnvironment(engine::Scene& scene, int index,
                                                   engine::Transform* parent) const {
    engine::Scene::Batch batch(scene);
    const EnvironmentLook* look = Environment(std::clamp(index, 0, std::max(0, environmentCount() - 1)));
    engine::GameObject& root = scene.CreateObject(look ? look->name : "Environment", parent);
    engine::GameObject& ground = scene.CreateObject("GroundMainCollider", &root.transform());
    engine::GameObject& props = scene.CreateObject("Props", &root.transform());
    if (look) {
        ground.AddComponent<engine::MeshRenderer>(look->groundMesh, modelMaterial_);
        props.AddComponent<engine::MeshRenderer>(look->propsMesh, modelMaterial_);
    }
    return root;
}

std::shared_ptr<engine::Material> ModelLibrary::DecorateRingOverlay(engine::GameObject& shape,
                                                                    int environmentIndex) const {
    // The mesh is shared between calls, while the material is new each time because its colour and
    // cutoff belong to one overlay. The lift of 0.012 stays below PlayerMarker::kLift, 0.02.
    static const std::shared_ptr<engine::Mesh> quad = engine::MeshBuilder()
                                                          .Add({.shape = engine::PrimitiveShape::Disc,
                                                                .center = {0, 0.012f, 0},
                                                                .size = {10, 1, 10},
                                                                .sides = kGroundSides})
                                                          .Build();
    auto material = std::make_shared<engine::Material>("GroundOverlay", engine::Shading::GroundOverlay);
    // A starting value; RingView replaces it with the ring's own cutoff.
    material->SetFloat("_BackgroundCutoff", 1.0f);
    ApplyEnvironment(*material, nullptr, environmentIndex);
    shape.AddComponent<engine::MeshRenderer>(quad, material);
    return material;
}

void ModelLibrary::ApplyEnvironment(engine::Material& overlay, engine::LineRenderer* outline,
                                    int environmentIndex) const {
    // The index is not clamped here: an unknown one leaves both colours as they were.
    const EnvironmentLook* look = Environment(environmentIndex);
    if (!look) return;
    // The same water as all around the island, so the flooded ground and the sea meet without a seam.
    overlay.SetColor("_BackgroundColor", look->overlay);
    if (outline) outline->color = look->ring;
}

}  // namespace Tavrin
