/*
 * Checks that sending events through the bus makes no heap allocation once the listeners are in
 * place. One listener on each of eight channels bumps a shared counter, and the bonus listener
 * sends a further game event from inside its own call. A thousand rounds of the eight sends then
 * run between two readings of the allocation counter.
 */
#include <string>

#include "CountingNew.h"
#include "FrameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

using namespace Tavrin;

TEST_F(FrameTest, SendingAllocatesNothing) {
    engine::Scene scene;
    EventManager& bus = scene.CreateObject("EventManager").AddComponent<EventManager>();
    long heard = 0;
    EventManager::gameEvent->AddListener(&heard, [&](GameEventType) { ++heard; });
    EventManager::uiRefreshEvent->AddListener(&heard, [&](UIRefreshType) { ++heard; });
    EventManager::collectionEvent->AddListener(&heard, [&](const glm::vec3&, int) { ++heard; });
    EventManager::announceEvent->AddListener(
        &heard, [&](const std::string&, const std::string&, bool, EliminationType) { ++heard; });
    EventManager::soundEvent->AddListener(&heard, [&](SoundEventType) { ++heard; });
    EventManager::analyticsEvent->AddListener(
        &heard, [&](AnalyticsType, const std::string&, const std::string&, int) { ++heard; });
    EventManager::matchAlertEvent->AddListener(&heard,
                                               [&](const std::string&, MatchAlertColor, float) { ++heard; });
    // Nested sends too.
    EventManager::bonusEvent->AddListener(&heard, [&](Character*, BonusType) {
        ++heard;
        bus.SendEvent(GameEventType::BonusWasCollected);
    });
    // Built before the first reading, so that the strings' own allocations stay out of the count.
    const std::string eliminator = "a nickname long enough to live on the heap", eliminated = "You";
    const std::string action = "PlayerCollectBonus", label = "SpeedBooster", alert = "DEATH MATCH STARTED!";
    Config::SetSoundOn(true);

    const long before = counting_new::allocations.load();
    for (int i = 0; i < 1000; ++i) {
        bus.SendEvent(GameEventType::PlayerShallUpgrade);
        bus.SendEvent(UIRefreshType::All);
        bus.SendCollectionEvent(glm::vec3(1.f), i);
        bus.SendAnnounceEvent(eliminator, eliminated, true, EliminationType::Defeat);
        bus.SendEvent(SoundEventType::CollectStandard);
        bus.SendAnalyticsEvent(AnalyticsType::MatchActions, action, label, 0);
        bus.SendMatchAlertEvent(alert, MatchAlertColor::Red, 2.f);
        bus.SendBonusEvent(nullptr, BonusType::SpeedBooster);
    }
    EXPECT_EQ(counting_new::allocations.load() - before, 0);
    // Each round makes eight sends and the bonus listener a ninth, so 1000 rounds give 9000 calls.
    // This shows that the zero above was not reached by dropping events.
    EXPECT_EQ(heard, 9000);
}

}  // namespace
