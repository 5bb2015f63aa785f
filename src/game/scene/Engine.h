#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "game/frame/EventTypes.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace Tavrin {

class BattleRoyale;
class CollectibleManager;
class Player;

/// The game driver: paces frames, starts the game, turns ad actions into ad calls and analytics events into
/// design events, loads the selected arena environment, and throws the user out of a match left in the
/// background for more than 5 s. The match flow itself is defined with the match (EngineMatch.cpp).
class Engine : public engine::Component {
  public:
    /// Builds an environment; nullptr when it yields nothing.
    using ObjectTemplate = std::function<engine::GameObject*(engine::Scene&)>;

    static constexpr int kTargetFrameRate = 60;
    /// Longest absence from a running match, in seconds, that is forgiven.
    static constexpr int kMaxBackgroundSeconds = 5;
    static constexpr float kReloadDelay = 2.0f;
    static constexpr const char* kKickOutAlert = "alert.kickOut";
    static constexpr const char* kLoadingEnvironmentAlert = "alert.loadingArena";
    static constexpr const char* kMissingEnvironmentAlert = "alert.missingArena";
    /// How long the board shows that an arena is missing.
    static constexpr float kMissingEnvironmentSeconds = 2.0f;

    // References, set by the scene builder
    engine::ObjectRef<CollectibleManager> collectibleManager;
    engine::ObjectRef<BattleRoyale> battleRoyale;
    engine::ObjectRef<Player> player;
    /// One per environment index.
    std::vector<ObjectTemplate> environmentTemplates;

    /// The environment now loaded, or none.
    engine::ObjectRef<engine::GameObject> environment;
    /// The application has lost focus.
    bool isPaused = false;
    /// The device's steady clock when focus was lost (engine::Clock::SteadySeconds): an absence across local
    /// midnight or a clock set back while away still counts in full.
    int64_t pauseTime = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

    void GameEventHandler(GameEventType eventType);
    void AdEventHandler(AdActionType actionType, RewardVideoType rewardVideoType);
    void AnalyticsEventHandler(AnalyticsType type, const std::string& eventAction,
                               const std::string& eventLabel, int eventValue);

    /// "Type:action[:label][-value]", the value with three digits at least and only when above 0.
    static std::string DesignEventName(AnalyticsType type, const std::string& eventAction,
                                       const std::string& eventLabel, int eventValue);
    /// At least three digits, leading zeros: 7 is "007", 1234 is "1234".
    static std::string ThreeDigits(int value);

    /// The match flow (EngineMatch.cpp): preparation, start, end, clean-up and bonus upkeep.
    void MatchEventHandler(GameEventType eventType);
    void StartMatch();
    void EndMatch(GameEventType reason);

    // The screens the driver opens, wired by the scene builder; an unwired one is skipped.
    /// Opens the Start pop-up.
    std::function<void()> showLevelStart;
    /// Activates the merge board screen.
    std::function<void()> showMergeBoard;
    /// The modal message box.
    std::function<void(const std::string&)> showAlertBox;
    std::function<void()> hideAlertBox;
    std::function<void()> refreshEnvironmentShop;
    /// The card reward chest, for a paid-out card purchase video.
    std::function<void()> showAwardChest;
    /// The End pop-up's pay-out of any other rewarded video.
    std::function<void(RewardVideoType)> awardPlayer;

    /// Sequences; started by the driver, public for scene tests.
    engine::Routine PrepareForBuildUp();
    engine::Routine LoadEnvironment(int index);
    engine::Routine ReloadScene();

    /// Build-up done: the Start pop-up or the merge board is open.
    bool didBuildUp() const { return didBuildUp_; }

  private:
    bool didBuildUp_ = false;
};

}  // namespace Tavrin
