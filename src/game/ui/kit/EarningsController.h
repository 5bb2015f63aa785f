#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/meta/Currency.h"

namespace engine {
class GameObject;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace Tavrin {

/// The currency header: gold, gems, rubies and card credits at the top of the screen. Payments are stored the
/// moment they are made; what is still flying towards the header is held back from its numbers, so they count
/// up as the icons land.
class EarningsController : public engine::Component {
  public:
    engine::ObjectRef<engine::GameObject> golds;
    engine::ObjectRef<engine::GameObject> gems;
    engine::ObjectRef<engine::GameObject> rubies;
    engine::ObjectRef<engine::GameObject> cards;
    engine::ObjectRef<engine::Text> goldTxt;
    engine::ObjectRef<engine::Text> gemTxt;
    engine::ObjectRef<engine::Text> rubyTxt;
    engine::ObjectRef<engine::Text> cardTxt;
    /// Where each currency's coins land (its icon), indexed by currency - 1.
    std::array<engine::Transform*, 4> targets{};

    /// The header strip at the top of the canvas, over every screen.
    static constexpr float kPunchScale = 1.18f;
    static constexpr float kPunchSeconds = 0.06f;

    static EarningsController& Build(engine::Scene& scene, engine::Transform* canvas);

    void Start() override;
    /// Rewrites the four numbers.
    void Refresh();

    /// An amount already stored that the header shows only once its icons have landed.
    void Hold(Currency currency, int64_t amount);
    /// Part of a held amount has landed.
    void Release(Currency currency, int64_t amount);
    /// The amount of a currency not shown yet.
    int64_t held(Currency currency) const;
    /// The currency's icon swells for a moment as a coin lands in it.
    void Punch(Currency currency);
    engine::Transform* Target(Currency currency) const;

  private:
    std::array<int64_t, 4> held_{};
};

}  // namespace Tavrin
