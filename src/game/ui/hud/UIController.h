#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/AnimationEventHandler.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiRect.h"
#include "game/frame/BonusType.h"
#include "game/frame/EventTypes.h"

namespace engine {
class Button;
class Camera;
class Canvas;
class GameObject;
class RectTransform;
class Scene;
class Text;
}  // namespace engine

namespace Tavrin {

class Character;
class EarningsController;
class Enemy;
class MatchAlert;
class MergeManager;
class MiniMap;
class PopUp;
class PowerBar;

/// The controller of the interface canvas: in a match the user's power bar and a floating bar over every
/// computer character, the participant count, the death-match clock, the alert box, the gem effect, the
/// match alert banner and the level-end sequence; between matches the game menu with its badges, and the
/// screens and pop-ups it opens on game events. It follows the bus and is driven by the character manager.
class UIController : public engine::AnimationEventHandler, public engine::PointerListener {
  public:
    /// A screen between matches that another builder makes (the league, achievements and daily rewards
    /// lists): how to open it, close it and tell whether it is open. An unset one is not offered.
    struct ScreenHooks {
        std::function<void()> show;
        std::function<void()> hide;
        std::function<bool()> isShown;
        explicit operator bool() const { return static_cast<bool>(show); }
        bool shown() const { return isShown && isShown(); }
    };

    static constexpr float kAlertSeconds = 2.f;
    static constexpr float kGemSoundDelay = 0.35f;
    static constexpr float kGemShowSeconds = 1.f;
    static constexpr const char* kDeathMatchAlert = "alert.deathMatch";

    // Set up with the screen
    std::function<PowerBar&(engine::Scene&)> powerBarTemplate;
    engine::ObjectRef<PowerBar> playerPowerBar;
    engine::ObjectRef<MiniMap> miniMap;
    engine::ObjectRef<engine::GameObject> tapBlocker;
    engine::ObjectRef<engine::GameObject> floatingJoystick;
    engine::ObjectRef<engine::Text> participantCountTxt;
    engine::ObjectRef<engine::GameObject> deathMatchClock;
    engine::ObjectRef<engine::Text> deathMatchTimeTxt;
    engine::ObjectRef<engine::GameObject> alertBox;
    engine::ObjectRef<engine::Text> alertBoxTxt;
    engine::ObjectRef<engine::Text> leagueTxt;
    engine::ObjectRef<engine::RectTransform> powerBarContainer;
    engine::ObjectRef<engine::GameObject> playerGemFx;
    engine::ObjectRef<engine::Text> playerGemFxTxt;
    engine::ObjectRef<MatchAlert> matchAlert;
    /// The fixed parts of the HUD that the rivals' bars keep clear of (the user's bar, the participant box,
    /// the minimap, the death-match clock); hidden ones are skipped.
    std::vector<engine::ObjectRef<engine::RectTransform>> fixedHud;
    /// The game menu between matches and its buttons in menu order: [0] settings, [1] leagues, [2] arenas
    /// (both only in the harder cohort), [3] achievements, [4] daily rewards, [5] card collection.
    engine::ObjectRef<engine::GameObject> gameMenu;
    std::vector<engine::ObjectRef<engine::GameObject>> gameMenuButtons;
    engine::ObjectRef<engine::GameObject> leagueBadge;
    engine::ObjectRef<engine::Text> leagueCountTxt;
    engine::ObjectRef<engine::GameObject> environmentBadge;
    engine::ObjectRef<engine::GameObject> achievementBadge;
    engine::ObjectRef<engine::Text> achievementCountTxt;
    engine::ObjectRef<engine::GameObject> dailyRewardBadge;
    engine::ObjectRef<MergeManager> mergeManager;
    /// The pop-ups; an unset one is not shown (and its menu button is not offered).
    engine::ObjectRef<PopUp> levelEnd;
    engine::ObjectRef<PopUp> settings;
    engine::ObjectRef<PopUp> cardCollection;
    engine::ObjectRef<PopUp> characterCard;
    engine::ObjectRef<PopUp> environmentShop;
    engine::ObjectRef<PopUp> leagueComplete;
    engine::ObjectRef<PopUp> achievementComplete;
    engine::ObjectRef<PopUp> dailyRewardClaim;
    ScreenHooks leagueController;
    ScreenHooks achievementController;
    ScreenHooks dailyRewardController;
    /// Widgets of other screens that the refresh requests redraw; unset ones are skipped.
    std::function<void()> refreshHeaderCardDeck;
    std::function<void()> refreshActiveDailyReward;
    std::function<void()> refreshEnvironmentShop;
    /// The currency header.
    engine::ObjectRef<EarningsController> earningsController;

    // Set at run time
    std::map<Character*, PowerBar*> powerBars;
    std::vector<engine::ObjectRef<PowerBar>> powerBarPool;
    engine::ObjectRef<engine::Camera> mainCamera;
    engine::ObjectRef<engine::RectTransform> canvasRt;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void GameEventHandler(GameEventType eventType);
    void RefreshHandler(UIRefreshType flags);
    void BonusHandler(Character* character, BonusType type);
    /// No video for a tapped button is said by the button; any other alert shows in the alert box until its
    /// time is up or the next touch.
    void AlertHandler(const std::string& message);
    void OnPointerDown(const engine::PointerEventData&) override { HideAlertBox(); }

    void ShowAlertBox(const std::string& message);
    void HideAlertBox();
    bool isAlertBoxShown() const;

    void CreatePowerBar(Enemy& enemy);
    void PoolPowerBar(Enemy& enemy);
    void UpdatePowerBarPositions(const std::vector<engine::ObjectRef<Enemy>>& enemies);
    /// How far a rival's bar is from the nearest shown part of `fixedHud`, at most the fade distance.
    float HudClearance(const PowerBar& bar);
    /// A point of the arena on the canvas, measured from the canvas centre, through the main camera.
    glm::vec2 Convert3DPosition(const glm::vec3& world) const;

    void SwitchGameMenu(bool state);
    /// Bound to every game-menu button; acts on the button's name.
    void ButtonHandler(engine::Button& sender);
    /// Shows the start-up choice of menu buttons and opens the menu; runs once, before the first frame.
    void SetUpGameMenu();
    void RefreshEnvironmentBadge();
    void RefreshAchievementBadge();
    void RefreshLeagueBadge();
    void RefreshDailyRewardBadge();

    void CheckAchievementsPopUp();
    /// After a match: League complete when a league was completed, else the achievement chain.
    void ShowLeagueOrAchievements();
    void HideAchievementsPopUp();

    /// The clock's text for a death match that started at startTime: "00:" and the seconds left, two digits.
    static int DeathMatchRemaining(float now, float startTime, int duration);
    static std::string ClockText(int remaining);

  private:
    void UpdateDeathMatchClock();
    /// The canvas bounds of the shown parts of `fixedHud`, into hudBounds_.
    void MeasureFixedHud();
    float Clearance(const PowerBar& bar) const;
    engine::Routine ShowLevelEnd(float delay);
    engine::Routine ShowGemFX();
    engine::Routine ShowAlert(std::string message);

    bool didSetUpMenu_ = false;
    /// Counts the alerts shown, so that an alert closed early leaves the next one its full time.
    int alertsShown_ = 0;
    engine::ObjectRef<engine::Canvas> listenedCanvas_;
    int shownRemaining_ = -1;
    int shownParticipants_ = -1;
    /// From the match's start to its first end event: a second end (a win right after the clock ran out)
    /// opens nothing more.
    bool isMatchRunning_ = false;
    std::vector<engine::UiRect> hudBounds_;  // measured once for all the bars of a frame
};

}  // namespace Tavrin
