#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/frame/EventTypes.h"

namespace engine {
class Button;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace Tavrin {

/// A plain end-of-match panel: two seconds after the user is out or has won (three after a death match) it
/// scores the match, pays out the gold and gems without videos, and shows the rank with a "NextBtn" that
/// leads to the merge board.
class EndPanel : public engine::Component {
  public:
    engine::Text* rankTxt = nullptr;
    engine::Text* earningsTxt = nullptr;
    engine::Button* nextBtn = nullptr;

    /// What the last scored match came to.
    int ranking = 0;
    int64_t gold = 0;
    int64_t gems = 0;

    /// The template: built hidden under the canvas; the component sits on an always-active holder.
    static EndPanel& Build(engine::Scene& scene, engine::Transform* canvas);

    bool isShown() const;
    /// Scores the match and shows the panel.
    void Open();
    void ButtonHandler(engine::Button& sender);

    void Start() override;
    void OnDestroy() override;

  private:
    void GameEventHandler(GameEventType eventType);
    engine::Routine OpenAfter(float delay);

    engine::GameObject* panel_ = nullptr;
    bool ended_ = false;
    bool cleanedUp_ = true;
};

}  // namespace Tavrin
