#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
class LineRenderer;
class Material;
class Mesh;
class Scene;
class Transform;
}  // namespace engine

namespace Tavrin {

/// One character level's model, built from its description in assets/models/levels.json.
struct LevelModel {
    std::string name;  ///< the template name, "07_Bramble"; the part after the 3-character prefix is shown
    int level = 0;
    float height = 1.0f;
    int partCount = 0;  ///< primitives the model is made of
    glm::vec4 bodyColor{1.0f};
    std::shared_ptr<engine::Mesh> mesh;
};

/// A small model from assets/models/objects.json (the creature, pieces, bonuses, obstacles).
struct ObjectModel {
    std::string name;
    float shadowRadius = 0.0f;
    int partCount = 0;
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Material> material;
    /// A simpler mesh for beyond lodDistance, or none.
    std::shared_ptr<engine::Mesh> lodMesh;
    float lodDistance = 0.0f;
};

/// Sides of the ground disc and of the ring's overlay over it: the two edges lie on each other.
inline constexpr int kGroundSides = 120;

/// One arena look from assets/environments: palette and the meshes of its ground and props.
struct EnvironmentLook {
    std::string name;
    glm::vec4 ground{1.0f}, background{1.0f}, overlay{1.0f}, ring{1.0f};
    std::vector<glm::vec4> patchColors;        ///< the patches that dapple the ground
    std::shared_ptr<engine::Mesh> groundMesh;  ///< a disc 1 unit across: the ring scales its object
    std::shared_ptr<engine::Mesh> propsMesh;   ///< the sea, patches, islets and props, in world units
    int propCount = 0;
    std::string obstacle;  ///< the object model the arena's obstacles wear
    glm::vec4 obstacleTint{1.0f};
    /// Multiplies the small creatures' colours, so that they stand out on a ground of their own colour.
    glm::vec4 creatureTint{1.0f};
};

/// Builds every model of the game from the authored descriptions and dresses scene objects with them.
class ModelLibrary {
  public:
    /// Reads models/*.json and environments/*.json under assetsDir, checked whole: a file that cannot be read
    /// or a missing, null, empty, mistyped or out-of-range field throws one SettingsError naming the file and
    /// the field, and leaves the library as it was.
    void Load(const std::string& assetsDir);
    /// The library of the game's own assets, loaded on first use (which throws as Load does); start-up loads
    /// it before the first frame.
    static ModelLibrary& Instance();

    int levelCount() const { return static_cast<int>(levels_.size()); }
    /// Level 1 to levelCount(); null outside.
    const LevelModel* Level(int level) const;
    /// By template name, or by its two-digit level prefix when the name is not one of ours.
    const LevelModel* LevelByName(const std::string& templateName) const;
    const ObjectModel* Object(const std::string& name) const;
    const std::vector<std::string>& obstacleNames() const { return obstacles_; }
    int environmentCount() const { return static_cast<int>(environments_.size()); }
    const EnvironmentLook* Environment(int index) const;

    /// Adds the render components for a templated object. Kinds: "Player", "Enemy" or "Character" (level
    /// model with an animator), "Chicken" (with an animator), "CharacterPiece" (coloured like the level),
    /// "Bonus" (level = bonus type), "SpeedBooster", "Shield", "ShieldBubble", "Obstacle" (level picks the
    /// kind), the name of any object model, and the effects "UpgradeFx", "BonusFx", "EliminationFx".
    void Decorate(engine::GameObject& object, const std::string& kind, int level) const;
    /// The arena look under parent: a child "GroundMainCollider" with the ground disc and a child "Props".
    engine::GameObject& BuildEnvironment(engine::Scene& scene, int index, engine::Transform* parent) const;
    /// Dresses the ring's ground overlay (10 units across) and returns its material ("_BackgroundCutoff").
    std::shared_ptr<engine::Material> DecorateRingOverlay(engine::GameObject& shape,
                                                          int environmentIndex) const;
    /// Colours an overlay material and a ring outline for an environment.
    void ApplyEnvironment(engine::Material& overlay, engine::LineRenderer* outline,
                          int environmentIndex) const;

    const std::shared_ptr<engine::Material>& modelMaterial() const { return modelMaterial_; }
    /// The environment whose ground was dressed last: the look in the arena now.
    int currentEnvironment() const { return currentEnvironment_; }

  private:
    std::vector<LevelModel> levels_;
    std::vector<ObjectModel> objects_;
    std::vector<std::string> obstacles_;
    std::vector<EnvironmentLook> environments_;
    std::shared_ptr<engine::Material> modelMaterial_;
    std::shared_ptr<engine::Material> bubbleMaterial_;
    mutable int currentEnvironment_ = 0;
};

}  // namespace Tavrin
