/*
 * Holds the event channels of the scene and gives senders one method per kind of event. Awake
 * registers the first manager as Instance and sets up empty channels; listeners add themselves
 * after that. A send runs the listeners of its channel before it returns, so the sender already
 * sees whatever they changed. When the registered manager is destroyed, Instance is cleared and
 * the channels are replaced again.
 */
#include "game/frame/EventManager.h"

#include "game/frame/Config.h"

namespace Tavrin {

void EventManager::Awake() {
    // A second manager marks and disables itself and returns before touching Instance, so the
    // listeners of the first one stay connected.
    if (Instance && Instance != this) {
        isDuplicate_ = true;
        SetEnabled(false);
        return;
    }
    Instance = this;
    ReplaceChannels();
}

void EventManager::OnDestroy() {
    // A duplicate never became Instance, so its destruction must not unregister the working
    // manager.
    if (Instance != this) return;
    Instance = nullptr;
    // The listeners die with the scene: nothing may reach them through the old channels.
    ReplaceChannels();
}

// New channels start with no listeners, so whoever wants events has to register again after this
// call.
void EventManager::ReplaceChannels() {
    gameEvent = std::make_unique<GameEvent>();
    uiRefreshEvent = std::make_unique<UIRefreshEvent>();
    collectionEvent = std::make_unique<CollectionEvent>();
    announceEvent = std::make_unique<AnnounceEvent>();
    bonusEvent = std::make_unique<BonusEvent>();
    soundEvent = std::make_unique<SoundEvent>();
    adEvent = std::make_unique<AdEvent>();
    analyticsEvent = std::make_unique<AnalyticsEvent>();
    alertEvent = std::make_unique<AlertEvent>();
    matchAlertEvent = std::make_unique<MatchAlertEvent>();
}

void EventManager::SendEvent(GameEventType eventType) const {
    gameEvent->Invoke(eventType);
}

void EventManager::SendEvent(UIRefreshType refreshType) const {
    uiRefreshEvent->Invoke(refreshType);
}

void EventManager::SendEvent(SoundEventType soundEventType) const {
    // Sounds sent while sound is off are dropped, not queued, so turning it on later replays
    // nothing.
    if (soundEventType == SoundEventType::None || !Config::isSoundOn()) return;
    soundEvent->Invoke(soundEventType);
}

void EventManager::SendCollectionEvent(const glm::vec3& pos, int point) const {
    collectionEvent->Invoke(pos, point);
}

void EventManager::SendAnnounceEvent(const std::string& eliminator, const std::string& eliminated,
                                     bool isPlayer, EliminationType type) const {
    announceEvent->Invoke(eliminator, eliminated, isPlayer, type);
}

void EventManager::SendBonusEvent(engine::ObjectRef<Character> character, BonusType type) const {
    bonusEvent->Invoke(character, type);
}

void EventManager::SendAdEvent(AdActionType actionType, RewardVideoType rewardVideoType) const {
    adEvent->Invoke(actionType, rewardVideoType);
}

void EventManager::SendAnalyticsEvent(AnalyticsType type, const std::string& eventAction,
                                      const std::string& eventLabel, int eventValue) const {
    analyticsEvent->Invoke(type, eventAction, eventLabel, eventValue);
}

void EventManager::SendAlertEvent(const std::string& message) const {
    alertEvent->Invoke(message);
}

void EventManager::SendMatchAlertEvent(const std::string& message, MatchAlertColor color,
                                       float duration) const {
    matchAlertEvent->Invoke(message, color, duration);
}

}  // namespace Tavrin
