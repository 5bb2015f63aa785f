#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/AnimationEventHandler.h"
#include "engine/core/Routine.h"
#include "game/frame/EventTypes.h"
#include "game/state/BonusType.h"

namespace engine {
class Camera;
class GameObject;
class RectTransform;
class Scene;
class Text;
}  // namespace engine

namespace Tavrin {

class Character;
class Enemy;
class MatchAlert;
class MiniMap;
class PopUp;
class PowerBar;

/// The controller of the interface canvas during a match: the user's power bar and a floating bar over every
/// computer character, the participant count, the death-match clock, the alert box, the gem effect, the
/// match alert banner and the level-end sequence. It follows the bus and is driven by the character manager.
class UIController : public engine::AnimationEventHandler {
  public:
    static constexpr float kAlertSeconds = 2.f;
    static constexpr float kGemSoundDelay = 0.35f;
    static constexpr float kGemShowSeconds = 1.f;
    static constexpr const char* kDeathMatchAlert = "!!";
    static constexpr const char* kLeagueCaption = "联赛 ";

    // Set up with the screen
    std::function<PowerBar&(engine::Scene&)> powerBarTemplate;
    PowerBar* playerPowerBar = nullptr;
    MiniMap* miniMap = nullptr;
    engine::GameObject* tapBlocker = nullptr;
    engine::GameObject* floatingJoystick = nullptr;
    engine::Text* participantCountTxt = nullptr;
    engine::GameObject* deathMatchClock = nullptr;
    engine::Text* deathMatchTimeTxt = nullptr;
    engine::GameObject* alertBox = nullptr;
    engine::Text* alertBoxTxt = nullptr;
    engine::Text* leagueTxt = nullptr;
    engine::RectTransform* powerBarContainer = nullptr;
    engine::GameObject* playerGemFx = nullptr;
    engine::Text* playerGemFxTxt = nullptr;
    MatchAlert* matchAlert = nullptr;
    /// The fixed parts of the HUD that the rivals' bars keep clear of (the user's bar, the participant box,
    /// the minimap, the death-match clock); hidden ones are skipped.
    std::vector<engine::RectTransform*> fixedHud;
    /// The pop-ups of the end of a match; an unset one is not shown.
    PopUp* leagueComplete = nullptr;
    PopUp* achievementComplete = nullptr;
    /// Whether the End pop-up has opened: it opens itself on the match's end, and the arena is cleaned up
    /// only after it has read the match. Unset: the clean-up follows the delay at once.
    std::function<bool()> isLevelEndShown;

    // Set at run time
    std::map<Character*, PowerBar*> powerBars;
    std::vector<PowerBar*> powerBarPool;
    engine::Camera* mainCamera = nullptr;
    engine::RectTransform* canvasRt = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void GameEventHandler(GameEventType eventType);
    void RefreshHandler(UIRefreshType flags);
    void BonusHandler(Character* character, BonusType type);
    void AlertHandler(const std::string& message);

    void ShowAlertBox(const std::string& message);
    void HideAlertBox();
    bool isAlertBoxShown() const;

    void CreatePowerBar(Enemy& enemy);
    void PoolPowerBar(Enemy& enemy);
    void UpdatePowerBarPositions(const std::vector<Enemy*>& enemies);
    /// How far a rival's bar is from the nearest shown part of `fixedHud`, at most the fade distance.
    float HudClearance(const PowerBar& bar) const;
    /// A point of the arena on the canvas, measured from the canvas centre, through the main camera.
    glm::vec2 Convert3DPosition(const glm::vec3& world) const;

    void CheckAchievementsPopUp();

    /// The clock's text for a death match that started at startTime: "00:" and the seconds left, two digits.
    static int DeathMatchRemaining(float now, float startTime, int duration);
    static std::string ClockText(int remaining);

  private:
    void UpdateDeathMatchClock();
    engine::Routine ShowLevelEnd(float delay);
    engine::Routine ShowGemFX();
    engine::Routine ShowAlert(std::string message);

    int shownRemaining_ = -1;
    int shownParticipants_ = -1;
};

}  // namespace Tavrin
