#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/AnimationEventHandler.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "game/frame/EventTypes.h"
#include "game/ui/popups/PopUpType.h"

namespace engine {
class AnimationPlayer;
class Button;
class GameObject;
class Image;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace Tavrin {

class EarningCollector;

/// A pop-up screen: shown and hidden many times, with an opening step on every show and a closing step on
/// every hide. One handler serves every button by name (with the tap sound, a haptic pulse and the analytics
/// event), and the fader's animation events carry the flow on. The Start pop-up counts the connection down
/// and starts the match; the End pop-up shows the match's result and pays out its gold and gems
/// (PopUpEnd.cpp).
class PopUp : public engine::AnimationEventHandler {
  public:
    /// The fade clip the fader plays; it raises "DidFadeIn" halfway and "DidFadeOut" at its end.
    static constexpr const char* kFadeClip = "PopUpFade";
    /// The multiplier marker runs between these local x and back, at this speed.
    static constexpr float kMarkerStart = -345.f;
    static constexpr float kMarkerEnd = 345.f;
    static constexpr float kMarkerSpeed = 600.f;
    static constexpr const char* kMarkerTween = "markTween";
    static constexpr float kNoThanksDelay = 2.f;
    static constexpr float kGoldVideoDelay = 1.f;
    static constexpr float kUsedGemButtonScale = 0.8f;
    /// The alpha of a control drawn as doing nothing now.
    static constexpr float kDimmedAlpha = 0.45f;

    PopUpType type = PopUpType::None;
    /// The visible body.
    engine::ObjectRef<engine::GameObject> content;
    /// Full-screen fade object with its animation player.
    engine::ObjectRef<engine::GameObject> fader;
    engine::ObjectRef<engine::AnimationPlayer> faderAnimation;
    /// [0] gold, [1] gems.
    std::vector<engine::ObjectRef<EarningCollector>> earningCollectors;

    // Start
    engine::ObjectRef<engine::Text> connectingTxt;
    engine::ObjectRef<engine::Text> hintTxt;
    engine::ObjectRef<engine::Button> startBattleBtn;
    int connectedCount = 0;

    // End
    engine::ObjectRef<engine::GameObject> rankBadge;
    engine::ObjectRef<engine::Text> rankTxt;
    engine::ObjectRef<engine::Image> medalImage;
    /// By medal: gold, silver, bronze.
    std::array<std::string, 3> medalSprites{"medal_gold", "medal_silver", "medal_bronze"};
    /// Eliminations, upgrades, collectibles eaten.
    std::array<engine::Text*, 3> statsTxt{};
    engine::ObjectRef<engine::Text> earningTxt;
    engine::ObjectRef<engine::Text> multipliedEarningTxt;
    engine::ObjectRef<engine::Text> bonusTxt;
    /// The ribbon behind the bonus phrase, shown with it.
    engine::ObjectRef<engine::GameObject> bonusRibbon;
    engine::ObjectRef<engine::Text> gemEarningsTxt;
    engine::ObjectRef<engine::Text> gemEarningMultiplierTxt;
    /// Runs along the multiplier bar; only its local x matters.
    engine::ObjectRef<engine::Transform> multipliedEarningMark;
    engine::ObjectRef<engine::Button> claimBtn;
    engine::ObjectRef<engine::Button> gemBtn;
    engine::ObjectRef<engine::Button> noThanksBtn;
    engine::ObjectRef<engine::AnimationPlayer> gemBtnAnim;
    bool isMultiplierRunning = false;
    /// Called once the fade has uncovered the board and the pop-up has closed (what follows the End pop-up
    /// opens then, never over it).
    std::function<void()> didFadeOut;

    /// Activates the pop-up and runs its opening step.
    void Show();
    /// Runs the closing step and deactivates the pop-up.
    void Hide();
    bool isShown() const;

    void ButtonHandler(engine::Button& sender);
    void AnimationEvent(const std::string& eventType) override;
    static void SwitchButtonInteraction(const std::vector<engine::Button*>& buttons, bool state);

    /// Binds ButtonHandler to every button below the pop-up.
    void BindButtons();
    /// A hidden full-screen black fader over the pop-up whose fade raises the two events halfway and at its
    /// end.
    void BuildFader(engine::Scene& scene, float seconds);

    engine::Routine ConnectionCountdown();
    /// Shows the fader and plays its fade; nothing when the pop-up is hidden or already fading.
    void StartFade();

    /// The gold multiplier where the marker stands.
    int goldMultiplier() const;
    /// 5 up to 96 from the bar's middle, then one less every 100 units, 2 at the least.
    static int GoldMultiplierAt(float x);
    void GoldMultiplierHandler();
    /// A granted rewarded video: the gold or the gem multiplier is paid.
    void ShallAwardPlayer(RewardVideoType rewardVideoType);
    /// The player has taken the gold, plainly or multiplied (it is stored from the opening on).
    bool didCollectGold() const { return goldPasses_ > 0; }

  protected:
    /// The opening and closing work of one kind of pop-up between matches, run after the shared steps.
    virtual void OnOpening() {}
    virtual void OnClosing() {}
    /// A tap on one of its buttons; true when the kind took the tap (a close button it keeps open).
    virtual bool OnButton(engine::Button& /*sender*/) { return false; }

  private:
    void OpeningStep();
    void ClosingStep();
    void StartCountdown();
    void OpenEnd();
    void EndButtonHandler(const std::string& name);
    void EndAnimationEvent(const std::string& eventType);
    void CollectGold(int passes);
    engine::Routine NoThanksSequence();
    engine::Routine RequestGoldVideo();

    /// The match's plain gold, read before the match was scored.
    int64_t goldEarning_ = 0;
    /// Passes of the match gold shown flying so far: 1 plain, the multiplier after a video.
    int goldPasses_ = 0;
    /// Passes of the match gold stored: 1 from the opening on, the multiplier once a video is granted.
    int storedGoldPasses_ = 0;
    bool didCollectGems_ = false;
    /// The multiplier the text shows; the text is rewritten only when it changes.
    int shownMultiplier_ = 0;
};

}  // namespace Tavrin
