#pragma once

#include <string>

#include "engine/anim/AnimationEventHandler.h"
#include "engine/core/Routine.h"
#include "game/ui/PopUpType.h"

namespace engine {
class AnimationPlayer;
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Tavrin {

/// A pop-up screen: shown and hidden many times, with an opening step on every show and a closing step on
/// every hide. The Start pop-up's Battle button, connection countdown and fade (which raises ShallStartMatch)
/// live here.
class PopUp : public engine::AnimationEventHandler {
  public:
    /// The fade clip the fader plays; it raises "DidFadeIn" halfway and "DidFadeOut" at its end.
    static constexpr const char* kFadeClip = "PopUpFade";

    PopUpType type = PopUpType::None;
    /// The visible body.
    engine::GameObject* content = nullptr;
    /// Full-screen fade object with its animation player.
    engine::GameObject* fader = nullptr;
    engine::AnimationPlayer* faderAnimation = nullptr;

    // Start
    engine::Text* connectingTxt = nullptr;
    engine::Text* hintTxt = nullptr;
    engine::Button* startBattleBtn = nullptr;
    int connectedCount = 0;

    /// Activates the pop-up and runs its opening step.
    void Show();
    /// Runs the closing step and deactivates the pop-up.
    void Hide();
    bool isShown() const;

    void ButtonHandler(engine::Button& sender);
    void AnimationEvent(const std::string& eventType) override;

    /// Binds ButtonHandler to every button below the pop-up.
    void BindButtons();

    engine::Routine ConnectionCountdown();

  private:
    void OpeningStep();
    void ClosingStep();
    void StartCountdown();
};

}  // namespace Tavrin
