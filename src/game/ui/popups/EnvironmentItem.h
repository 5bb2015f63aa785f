#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Scene;
class Text;
class Transform;
struct Sprite;
}  // namespace engine

namespace Tavrin {

/// One arena of the environment shop: its picture and name, its gem price while locked, and once bought a
/// select button that makes it the arena of the next matches (it reads as selected on the selected one).
class EnvironmentItem : public engine::Component {
  public:
    /// The stored states of an arena.
    static constexpr int kLocked = 0;
    static constexpr int kBought = 1;
    static constexpr int kSelected = 2;

    engine::ObjectRef<engine::Image> background;
    engine::ObjectRef<engine::Image> visual;
    engine::ObjectRef<engine::GameObject> selectionFrame;
    engine::ObjectRef<engine::GameObject> glow;
    engine::ObjectRef<engine::Button> purchaseButton;
    engine::ObjectRef<engine::Button> selectionBtn;
    engine::ObjectRef<engine::Text> titleTxt;
    engine::ObjectRef<engine::Text> priceTxt;
    engine::ObjectRef<engine::Text> selectionTxt;

    int index = 0;
    int price = 0;
    std::string title;

    static EnvironmentItem& Create(engine::Scene& scene, engine::Transform* parent);

    int state() const { return state_; }
    void SetState(int value);
    /// The arena's picture; its name, less the first 3 and the last 7 characters, is the title.
    void SetSprite(const std::string& name, const engine::Sprite* sprite);
    /// Locked: the purchase button is tappable only when the gems cover the price.
    void Refresh();
    void PurchaseHandler();
    void SelectHandler();

    void OnEnable() override;

  private:
    int state_ = kLocked;
};

}  // namespace Tavrin
