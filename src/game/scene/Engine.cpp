/*
 * Ties the game's events to its services and screens: game, ad and analytics events come in
 * through listeners and go out as routines, ad calls, screen callbacks or design events. Start
 * registers the listeners before it sends UpdateEnvironment, since this class's own handler is
 * what turns that event into a LoadEnvironment routine. Work that spans frames (waiting for the
 * build-up, swapping the arena, the delayed reload) runs in routines, which share the environment
 * and battleRoyale references with the rest of the class. Focus changes take a separate path,
 * where isPaused and pauseTime carry the state from the loss of focus to its return.
 */
#include "game/scene/Engine.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Clock.h"
#include "game/arena/BattleRoyale.h"
#include "game/arena/CollectibleManager.h"
#include "game/frame/Config.h"
#include "game/frame/EventManager.h"
#include "game/services/AdController.h"
#include "game/services/AnalyticsService.h"
#include "game/state/Gamification.h"

namespace Tavrin {

void Engine::Awake() {
    engine::Time::vSyncCount = 0;
    engine::Time::targetFrameRate = kTargetFrameRate;
}

void Engine::Start() {
    // The three lambdas capture this, so each listener is registered under this as its key and
    // must be removed by the same key in OnDestroy; one left behind would call into a destroyed
    // component.
    EventManager::gameEvent->AddListener(this, [this](GameEventType type) { GameEventHandler(type); });
    EventManager::adEvent->AddListener(
        this, [this](AdActionType action, RewardVideoType video) { AdEventHandler(action, video); });
    EventManager::analyticsEvent->AddListener(
        this, [this](AnalyticsType type, const std::string& action, const std::string& label, int value) {
            AnalyticsEventHandler(type, action, label, value);
        });
    // The launch is told before the build-up can open the first screen.
    AnalyticsService::Current().DesignEvent("GameLaunch:" + Config::initialVersion(), 0.0f);
    StartRoutine(PrepareForBuildUp());
    // Environment 0 is the one already in the scene.
    if (Gamification::Instance && Gamification::Instance->selectedEnvironmentIndex() >= 1)
        EventManager::Instance->SendEvent(GameEventType::UpdateEnvironment);
}

void Engine::Update() {
    // The platform may change the rate behind our back (a power mode, a display change).
    if (engine::Time::targetFrameRate != kTargetFrameRate) engine::Time::targetFrameRate = kTargetFrameRate;
}

void Engine::OnDestroy() {
    EventManager::gameEvent->RemoveListener(this);
    EventManager::adEvent->RemoveListener(this);
    EventManager::analyticsEvent->RemoveListener(this);
}

// Acts only on a change of focus: a repeated call with the same value matches neither branch and
// leaves pauseTime as it was. The match is checked on return, so an absence that ends with no
// match active costs nothing, however long.
void Engine::OnApplicationFocus(bool hasFocus) {
    if (isPaused && hasFocus) {
        const int64_t away = engine::Clock::Current().SteadySeconds() - pauseTime;
        // The limit itself is still forgiven: away = 5 passes, away = 6 blocks taps, shows the
        // alert and starts the reload.
        if (Config::isMatchActive() && away > kMaxBackgroundSeconds) {
            EventManager::Instance->SendEvent(GameEventType::ActivateTapBlocker);
            EventManager::Instance->SendAlertEvent(kKickOutAlert);
            StartRoutine(ReloadScene());
        }
    } else if (!isPaused && !hasFocus) {
        pauseTime = engine::Clock::Current().SteadySeconds();
    }
    // Updated last, because both branches compare the previous state with the new one.
    isPaused = !hasFocus;
}

void Engine::GameEventHandler(GameEventType eventType) {
    switch (eventType) {
        case GameEventType::UpdateEnvironment:
            // The index is read when the event is handled and passed by value, so a running load
            // keeps its arena even if the selection changes meanwhile.
            if (Gamification::Instance)
                StartRoutine(LoadEnvironment(Gamification::Instance->selectedEnvironmentIndex()));
            break;
        default:
            MatchEventHandler(eventType);
            break;
    }
}

void Engine::AdEventHandler(AdActionType actionType, RewardVideoType rewardVideoType) {
    switch (actionType) {
        case AdActionType::ShowRewardVideo:
            if (AdController::Instance) AdController::Instance->ShowRewardedVideo(rewardVideoType);
            break;
        case AdActionType::AwardRewardVideo:
            // Card purchases go to the chest alone: when showAwardChest is unwired the award is
            // skipped, not handed to awardPlayer.
            if (rewardVideoType == RewardVideoType::CardPurchase) {
                if (showAwardChest) showAwardChest();
            } else if (awardPlayer) {
                awardPlayer(rewardVideoType);
            }
            break;
        case AdActionType::ShowInterstitial:
            if (AdController::Instance) AdController::Instance->ShowInsterstitial();
            break;
        case AdActionType::ShowBanner:
            if (AdController::Instance) AdController::Instance->ShowBanner();
            break;
        case AdActionType::HideBanner:
            if (AdController::Instance) AdController::Instance->HideBanner();
            break;
        default:
            break;
    }
}

void Engine::AnalyticsEventHandler(AnalyticsType type, const std::string& eventAction,
                                   const std::string& eventLabel, int eventValue) {
    AnalyticsService::Current().DesignEvent(DesignEventName(type, eventAction, eventLabel, eventValue), 0.0f);
}

// With T as the type's name, action "Win", no label and value 7 give "T:Win-007"; label "Gold" and
// value 1234 give "T:Win:Gold-1234". A value of 0 or below adds no suffix.
std::string Engine::DesignEventName(AnalyticsType type, const std::string& eventAction,
                                    const std::string& eventLabel, int eventValue) {
    std::string name = AnalyticsTypeName(type);
    name += ':';
    name += eventAction;
    if (!eventLabel.empty()) {
        name += ':';
        name += eventLabel;
    }
    if (eventValue > 0) {
        name += '-';
        name += ThreeDigits(eventValue);
    }
    return name;
}

std::string Engine::ThreeDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", value);
    return text;
}

engine::Routine Engine::PrepareForBuildUp() {
    // A manager that is not set counts as not ready, so the wait goes on until one exists and
    // reports ready; no screen opens before that.
    co_await engine::WaitWhile([this] { return !collectibleManager || !collectibleManager->isReady; });
    EventManager::Instance->SendEvent(UIRefreshType::Earnings | UIRefreshType::Achievements);
    // A user who never started a match begins with the Start pop-up.
    if (!Gamification::Instance || Gamification::Instance->matchCount() <= 0) {
        if (showLevelStart) showLevelStart();
    } else if (showMergeBoard) {
        showMergeBoard();
    }
    // Set once the callback has returned, and also when the chosen screen is unwired.
    didBuildUp_ = true;
}

engine::Routine Engine::LoadEnvironment(int index) {
    // An arena the game does not have leaves the one in place (and the ring on its ground): the player is
    // told, and the board is theirs again.
    if (index < 0 || index >= static_cast<int>(environmentTemplates.size())) {
        engine::Log::Error("no environment template ", index);
        if (showAlertBox) showAlertBox(kMissingEnvironmentAlert);
        co_await engine::Wait(kMissingEnvironmentSeconds);
        if (hideAlertBox) hideAlertBox();
        co_return;
    }
    // The old arena goes only after the index has passed the range check. Its reference and the
    // ring's ground are cleared with it, so neither points into the destroyed object while the new
    // one is being built.
    if (environment) scene().Destroy(*environment);
    environment = nullptr;
    if (battleRoyale) battleRoyale->SetGround(nullptr);
    if (showAlertBox) showAlertBox(kLoadingEnvironmentAlert);
    environment = environmentTemplates[static_cast<size_t>(index)](scene());
    if (environment) {
        environment->transform().SetParent(transform().parent(), false);
        environment->transform().SetPosition(glm::vec3(0.0f));
        // glm's constructor takes w first, so this is the identity rotation.
        environment->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    // A template that yields nothing keeps the loading wait open.
    while (!environment) co_await engine::NextFrame();
    if (battleRoyale) battleRoyale->SetGround(environment->transform().Find("GroundMainCollider"));
    if (refreshEnvironmentShop) refreshEnvironmentShop();
    if (hideAlertBox) hideAlertBox();
}

engine::Routine Engine::ReloadScene() {
    // The pause keeps the kick-out alert readable before the scene is replaced.
    co_await engine::Wait(kReloadDelay);
    scene().RequestReload();
}

}  // namespace Tavrin
