#pragma once

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "game/frame/BonusType.h"
#include "game/frame/Channel.h"
#include "game/frame/CharacterState.h"
#include "game/frame/EventTypes.h"

namespace Tavrin {

class Character;

using GameEvent = Channel<GameEventType>;
using UIRefreshEvent = Channel<UIRefreshType>;
using CollectionEvent = Channel<const glm::vec3&, int>;
using AnnounceEvent = Channel<const std::string&, const std::string&, bool, EliminationType>;
using BonusEvent = Channel<engine::ObjectRef<Character>, BonusType>;
using SoundEvent = Channel<SoundEventType>;
using AdEvent = Channel<AdActionType, RewardVideoType>;
using AnalyticsEvent = Channel<AnalyticsType, const std::string&, const std::string&, int>;
using AlertEvent = Channel<const std::string&>;
using MatchAlertEvent = Channel<const std::string&, MatchAlertColor, float>;

/// The bus that joins the game's components: ten class-level channels, so that senders and listeners need no
/// reference to each other. Creating the bus replaces all ten channels, dropping the previous scene's
/// listeners; it must therefore be the scene's first component.
class EventManager : public engine::Component {
  public:
    static inline EventManager* Instance = nullptr;

    static inline std::unique_ptr<GameEvent> gameEvent = std::make_unique<GameEvent>();
    static inline std::unique_ptr<UIRefreshEvent> uiRefreshEvent = std::make_unique<UIRefreshEvent>();
    static inline std::unique_ptr<CollectionEvent> collectionEvent = std::make_unique<CollectionEvent>();
    static inline std::unique_ptr<AnnounceEvent> announceEvent = std::make_unique<AnnounceEvent>();
    static inline std::unique_ptr<BonusEvent> bonusEvent = std::make_unique<BonusEvent>();
    static inline std::unique_ptr<SoundEvent> soundEvent = std::make_unique<SoundEvent>();
    static inline std::unique_ptr<AdEvent> adEvent = std::make_unique<AdEvent>();
    static inline std::unique_ptr<AnalyticsEvent> analyticsEvent = std::make_unique<AnalyticsEvent>();
    static inline std::unique_ptr<AlertEvent> alertEvent = std::make_unique<AlertEvent>();
    static inline std::unique_ptr<MatchAlertEvent> matchAlertEvent = std::make_unique<MatchAlertEvent>();

    void Awake() override;
    void OnDestroy() override;

    /// A second bus in a scene switches itself off and leaves the channels alone.
    bool isDuplicate() const { return isDuplicate_; }

    void SendEvent(GameEventType eventType) const;
    void SendEvent(UIRefreshType refreshType) const;
    /// Delivered only for a real sound while the sound switch is on.
    void SendEvent(SoundEventType soundEventType) const;
    void SendCollectionEvent(const glm::vec3& pos, int point) const;
    void SendAnnounceEvent(const std::string& eliminator, const std::string& eliminated, bool isPlayer,
                           EliminationType type) const;
    void SendBonusEvent(engine::ObjectRef<Character> character, BonusType type) const;
    void SendAdEvent(AdActionType actionType, RewardVideoType rewardVideoType) const;
    void SendAnalyticsEvent(AnalyticsType type, const std::string& eventAction, const std::string& eventLabel,
                            int eventValue) const;
    void SendAlertEvent(const std::string& message) const;
    void SendMatchAlertEvent(const std::string& message, MatchAlertColor color, float duration) const;

    /// Fresh, empty channels in every field.
    static void ReplaceChannels();

  private:
    bool isDuplicate_ = false;
};

}  // namespace Tavrin
