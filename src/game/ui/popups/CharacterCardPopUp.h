#pragma once

#include "engine/core/ObjectRef.h"
#include "game/ui/popups/PopUp.h"

namespace engine {
class Image;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace Tavrin {

/// The character the next match starts with: the start level's picture (its model drawn), name and level.
/// Opened as a reveal, it greets a creature the player has never had: a title of its own, the picture grown
/// in; it lets taps through to the board beneath and fades out by itself after a moment.
class CharacterCardPopUp : public PopUp {
  public:
    static constexpr float kRevealSeconds = 3.f;
    static constexpr float kGrowSeconds = 0.35f;
    static constexpr float kFadeSeconds = 0.5f;

    engine::ObjectRef<engine::Image> characterCardImage;
    engine::ObjectRef<engine::Text> characterCardNameTxt;
    engine::ObjectRef<engine::Text> characterCardLevelTxt;
    engine::ObjectRef<engine::Text> titleTxt;

    static CharacterCardPopUp& Build(engine::Scene& scene, engine::Transform* canvas);

    /// Shows a level as a creature met for the first time.
    void Reveal(int level);
    bool isReveal() const { return reveal_; }

    void Update() override;

  protected:
    void OnOpening() override;
    void OnClosing() override;

  private:
    void SetPassThrough(bool through);

    bool reveal_ = false;
    int revealLevel_ = 0;
    float elapsed_ = 0.f;
};

}  // namespace Tavrin
