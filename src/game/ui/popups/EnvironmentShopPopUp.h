#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/ObjectRef.h"
#include "game/ui/popups/PopUp.h"

namespace engine {
class RectTransform;
class Scene;
class Transform;
struct Sprite;
}  // namespace engine

namespace Tavrin {

class EnvironmentItem;
class MedalShopSlot;

/// The shop between matches: the medal shop (each colour's medals into rubies) above a grid of the arenas,
/// bought with gems and selected for the next matches.
class EnvironmentShopPopUp : public PopUp {
  public:
    /// One picture of the arena atlas: only names with "-" as their third character are arenas.
    struct Picture {
        std::string name;
        const engine::Sprite* sprite = nullptr;
    };

    std::function<EnvironmentItem&(engine::Scene&, engine::Transform*)> environmentItemTemplate;
    engine::ObjectRef<engine::RectTransform> environmentsContent;
    /// The arena pictures; filled on first use when empty.
    std::vector<Picture> environmentAtlas;
    std::function<std::vector<Picture>()> loadAtlas;
    glm::vec2 gridStartPos{0.f};
    glm::vec2 gridSpacing{0.f};
    int colCount = 2;
    std::array<MedalShopSlot*, 3> medalSlots{};

    // Set at run time
    std::vector<engine::ObjectRef<EnvironmentItem>> environmentItems;

    static EnvironmentShopPopUp& Build(engine::Scene& scene, engine::Transform* canvas);

    void BuildShop();
    /// Every item takes its stored state again.
    void RefreshEnvironmentShop();

  protected:
    void OnOpening() override;
    void OnClosing() override;
};

}  // namespace Tavrin
