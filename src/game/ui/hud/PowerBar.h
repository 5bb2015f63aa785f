#pragma once

#include <array>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/UiRect.h"
#include "game/frame/BonusType.h"

namespace engine {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Scene;
class Text;
class Transform;
struct Sprite;
}  // namespace engine

namespace Tavrin {

/// A character's bar: level, progress to the next level, nickname and the countdown of its bonus.
class PowerBar : public engine::Component {
  public:
    /// Fill width for any progress at all, and for a full bar.
    static constexpr float kMinFillWidth = 29.f;
    static constexpr float kFillSpan = 80.f;
    /// The background widens to make room for the bonus icon.
    static constexpr float kBonusBackgroundWidth = 154.f;

    // Set up with the bar
    engine::ObjectRef<engine::Text> leveltTxt;
    engine::ObjectRef<engine::Text> collectionsTxt;
    engine::ObjectRef<engine::Text> nicknameTxt;
    engine::ObjectRef<engine::RectTransform> background;
    engine::ObjectRef<engine::RectTransform> fill;
    engine::ObjectRef<engine::GameObject> bonusIcon;
    engine::ObjectRef<engine::RectTransform> bonusIconMask;
    std::array<engine::Image*, 2> bonusIconImages{};
    /// By bonus type - 1: SpeedBooster, Shield.
    std::array<const engine::Sprite*, 2> bonusIconSprites{};

    // Set at run time
    glm::vec2 backgroundDefaultSize{0.f};
    glm::vec2 bonusIconDefaultSize{0.f};
    engine::ObjectRef<engine::RectTransform> rt;

    /// The template: a bar under parent, its bonus icon hidden.
    static PowerBar& Build(engine::Scene& scene, engine::Transform* parent, const std::string& name);

    void SetLevel(int level);
    void SetCollectionLabel(const std::string& label);
    void SetNicknameLabel(const std::string& label);
    void SetPos(glm::vec2 pos);
    void SetFillRate(float rate);
    BonusType bonusType() const { return bonusType_; }
    void SetBonusType(BonusType type);
    /// The remaining share of the bonus time, 0 to 1.
    void SetBonusRate(float rate);
    void ShowBonusIcon(BonusType type);
    void HideBonusIcon();
    /// What the bar covers on the canvas: its background, level and nickname.
    engine::UiRect CanvasBounds(const engine::Canvas& canvas) const;
    /// Fades the bar out as it nears a fixed part of the HUD and hides it once it would overlap: gap is the
    /// distance between them in canvas units, below 0 when they overlap.
    void KeepClear(float gap);
    static constexpr float kClearFadeGap = 60.f;

    void Awake() override;

  private:
    /// Records the rectangle and the sizes the bonus icon changes.
    void MeasureDefaults();

    BonusType bonusType_ = BonusType::None;
    int shownLevel_ = -1;
    engine::ObjectRef<engine::CanvasGroup> group_;
};

}  // namespace Tavrin
