#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "game/frame/EventTypes.h"
#include "game/ui/hud/MatchAlertColorTheme.h"

namespace engine {
class Image;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace Tavrin {

/// The coloured banner across the arena that announces the death match and bonus pick-ups.
class MatchAlert : public engine::Component {
  public:
    static constexpr float kDefaultDuration = 2.f;
    /// The banner stays hidden this long before a new message shows.
    static constexpr float kGapSeconds = 0.1f;

    engine::ObjectRef<engine::GameObject> content;
    std::vector<engine::ObjectRef<engine::Image>> backgrounds;
    std::vector<engine::ObjectRef<engine::Image>> lines;
    std::vector<engine::ObjectRef<engine::Image>> glows;
    engine::ObjectRef<engine::Text> labelTxt;
    std::vector<MatchAlertColorTheme> themes;
    float defaultDuration = kDefaultDuration;

    /// The template: the banner under parent, hidden, with the red, green and blue themes.
    static MatchAlert& Build(engine::Scene& scene, engine::Transform* parent);

    /// A duration of 0 shows the banner for the default duration.
    void AlertHandler(const std::string& message, MatchAlertColor color, float duration);
    bool isShown() const;

  private:
    engine::Routine ShowAlert(std::string message, MatchAlertColor color, float duration);
};

}  // namespace Tavrin
