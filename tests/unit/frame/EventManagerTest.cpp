/*
 * Checks how listeners are delivered to, first on a bare Channel and then through the EventManager
 * that sends on a set of shared channels. Listeners write words or counts into a local log, and
 * the tests compare that log with the exact expected sequence, so order matters as much as
 * content. The channels are class-level state reached through static members, so a listener can
 * outlive the test scope that added it unless it is removed or its channel is replaced. The last
 * test covers the flag arithmetic and name lookups of the event enums.
 */
#include <string>
#include <vector>

#include "FrameFixture.h"
#include "FreshStart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/frame/Channel.h"

namespace {

using namespace Tavrin;

using Log = std::vector<std::string>;

using ChannelTest = FreshStart;

TEST_F(ChannelTest, DeliversInRegistrationOrderAndNestsInnerSends) {
    Channel<int> channel;
    Log log;
    // The ints serve only as listener keys: their addresses identify who registered, and their
    // values are not read.
    int a = 0, b = 0, c = 0;
    channel.AddListener(&a, [&](int v) {
        log.push_back("a" + std::to_string(v));
        // The guard ends the recursion: the nested send of 2 calls this same handler again, which
        // logs "a2" and sends nothing more.
        if (v == 1) channel.Invoke(2);
    });
    channel.AddListener(&b, [&](int v) { log.push_back("b" + std::to_string(v)); });
    channel.AddListener(&c, [&](int v) { log.push_back("c" + std::to_string(v)); });
    channel.Invoke(1);
    // The nested send reaches everyone before the outer one goes on to b.
    EXPECT_EQ(log, (Log{"a1", "a2", "b2", "c2", "b1", "c1"}));
}

// A removal takes effect at once, even for a listener whose turn is still to come in the running
// send, while an addition waits for the next send. Each row gives the log of the send during which
// "a" acts and of the one after it.
TEST_F(ChannelTest, ChangesDuringADelivery) {
    struct Case {
        const char* name;
        // What listener "a" does on the first send.
        enum { RemoveSelf, RemoveLater, AddNew, RemoveEarlier } action;
        Log firstSend;
        Log secondSend;
    };
    const Case cases[] = {
        {"a removes itself", Case::RemoveSelf, {"z", "a", "b"}, {"z", "b"}},
        {"a removes b before b ran", Case::RemoveLater, {"z", "a"}, {"z", "a"}},
        {"a adds n: n joins from the next send", Case::AddNew, {"z", "a", "b"}, {"z", "a", "b", "n"}},
        {"a removes z after z ran", Case::RemoveEarlier, {"z", "a", "b"}, {"a", "b"}},
    };
    for (const Case& c : cases) {
        Channel<> channel;
        Log log;
        // Fresh keys and a fresh channel for each row keep one row's changes out of the next. The
        // key n is registered only by the AddNew row.
        int z = 0, a = 0, b = 0, n = 0;
        bool acted = false;
        channel.AddListener(&z, [&] { log.push_back("z"); });
        channel.AddListener(&a, [&] {
            log.push_back("a");
            // Limits the change to the first send, so the second send shows just its lasting
            // effect. Without it the AddNew row would register n again.
            if (acted) return;
            acted = true;
            switch (c.action) {
                case Case::RemoveSelf:
                    channel.RemoveListener(&a);
                    break;
                case Case::RemoveLater:
                    channel.RemoveListener(&b);
                    break;
                case Case::AddNew:
                    channel.AddListener(&n, [&] { log.push_back("n"); });
                    break;
                case Case::RemoveEarlier:
                    channel.RemoveListener(&z);
                    break;
            }
        });
        channel.AddListener(&b, [&] { log.push_back("b"); });
        channel.Invoke();
        EXPECT_EQ(log, c.firstSend) << c.name;
        log.clear();
        channel.Invoke();
        EXPECT_EQ(log, c.secondSend) << c.name;
    }
}

TEST_F(ChannelTest, AListenerThatDropsEveryoneMidSendStopsTheRestSafely) {
    // The argument type is a reference, so the text is not owned by the channel. The temporary
    // string made from "!" lives until the Invoke statement ends, which covers the whole delivery.
    Channel<const std::string&> channel;
    Log log;
    int a = 0, b = 0;
    // The captured text makes the handler own memory that a premature destruction would free.
    const std::string tag = "a listener with a capture too long for the small buffer";
    channel.AddListener(&a, [&, tag](const std::string& m) {
        // The removal comes before the log line on purpose. The handler then reads its own copy of
        // tag after it has been dropped, which works only if the channel keeps a running handler
        // alive until it returns.
        channel.RemoveAllListeners();
        log.push_back(tag + m);
    });
    channel.AddListener(&b, [&](const std::string& m) { log.push_back("b" + m); });
    channel.Invoke("!");
    EXPECT_EQ(log, (Log{tag + "!"}));
    EXPECT_EQ(channel.listenerCount(), 0);
}

// Builds on FrameTest because its SetUp clears Instance and renews the channels, so each test
// starts without a bus.
class Bus : public FrameTest {
  protected:
    // The scene owns the object and its component, so the returned reference is good only while
    // that scene lives. No frame has to run first: Instance is already set when this returns.
    EventManager& MakeBus(engine::Scene& scene, const char* name = "EventManager") {
        return scene.CreateObject(name).AddComponent<EventManager>();
    }
};

// Listeners can be added before any bus exists, because the fixture has already made channels.
// Creating the first bus swaps those channels out, so both sends go to new ones and the early
// listeners hear nothing.
TEST_F(Bus, CreatingTheBusReplacesEveryChannel) {
    Log log;
    int old = 0;
    EventManager::gameEvent->AddListener(&old, [&](GameEventType) { log.push_back("old game"); });
    EventManager::alertEvent->AddListener(&old, [&](const std::string&) { log.push_back("old alert"); });
    engine::Scene scene;
    EventManager& bus = MakeBus(scene);
    EXPECT_EQ(EventManager::Instance, &bus);
    bus.SendEvent(GameEventType::PrepareForMatch);
    bus.SendAlertEvent("x");
    EXPECT_TRUE(log.empty());
}

// Unlike the first bus, a duplicate must leave the channels alone. The send goes through the
// second, disabled bus and still reaches the listener added before it existed, since both objects
// send on the same static channels.
TEST_F(Bus, ASecondBusSwitchesItselfOffAndKeepsTheListeners) {
    engine::Scene scene;
    EventManager& first = MakeBus(scene);
    Log log;
    EventManager::gameEvent->AddListener(&log, [&](GameEventType t) { log.push_back(GameEventTypeName(t)); });
    EventManager& second = MakeBus(scene, "Second");
    EXPECT_TRUE(second.isDuplicate());
    EXPECT_FALSE(second.enabled());
    EXPECT_EQ(EventManager::Instance, &first);
    second.SendEvent(GameEventType::CleanUpMatch);
    EXPECT_EQ(log, (Log{"CleanUpMatch"}));
}

TEST_F(Bus, TheBusGoingAwayDropsItsListeners) {
    Log log;
    {
        // The inner scope destroys the scene, and the bus with it, while log lives on. The later
        // Invoke therefore needs a channel that still exists but has lost this listener.
        engine::Scene scene;
        MakeBus(scene);
        EventManager::gameEvent->AddListener(&log, [&](GameEventType) { log.push_back("dead listener"); });
    }
    EXPECT_EQ(EventManager::Instance, nullptr);
    EventManager::gameEvent->Invoke(GameEventType::PrepareForMatch);
    EXPECT_TRUE(log.empty());
}

TEST_F(Bus, EverySendReachesItsOwnChannelWithThePayloadUnchanged) {
    engine::Scene scene;
    EventManager& bus = MakeBus(scene);
    Log log;
    // One key serves all the channels below, as each channel keeps its own list of listeners.
    const void* me = &log;
    EventManager::uiRefreshEvent->AddListener(
        me, [&](UIRefreshType t) { log.push_back("ui " + std::to_string(static_cast<int>(t))); });
    EventManager::collectionEvent->AddListener(me, [&](const glm::vec3& p, int point) {
        log.push_back("collect " + std::to_string(p.x) + " " + std::to_string(point));
    });
    EventManager::announceEvent->AddListener(
        me, [&](const std::string& a, const std::string& b, bool isPlayer, EliminationType t) {
            log.push_back("announce " + a + ">" + b + " " + std::to_string(isPlayer) + " " +
                          std::to_string(static_cast<int>(t)));
        });
    // The character may be null, and the channel passes that through, so a listener has to test
    // the pointer before using it.
    EventManager::bonusEvent->AddListener(me, [&](Character* c, BonusType t) {
        log.push_back(std::string("bonus ") + (c ? "someone" : "nobody") + " " + BonusTypeName(t));
    });
    EventManager::adEvent->AddListener(me, [&](AdActionType a, RewardVideoType v) {
        log.push_back(std::string("ad ") + AdActionTypeName(a) + " " + RewardVideoTypeName(v));
    });
    EventManager::analyticsEvent->AddListener(
        me, [&](AnalyticsType t, const std::string& action, const std::string& label, int value) {
            log.push_back(std::string("analytics ") + AnalyticsTypeName(t) + " " + action + " [" + label +
                          "] " + std::to_string(value));
        });
    EventManager::alertEvent->AddListener(me, [&](const std::string& m) { log.push_back("alert " + m); });
    EventManager::matchAlertEvent->AddListener(me, [&](const std::string& m, MatchAlertColor c, float d) {
        log.push_back("match alert " + m + " " + MatchAlertColorName(c) + " " + std::to_string(d));
    });

    // The type of the argument picks the channel: a UIRefreshType goes to uiRefreshEvent, while
    // game and sound events use the same method name in other tests. The combined flags must
    // arrive as one value, logged as 576, and not as two sends.
    bus.SendEvent(UIRefreshType::Earnings | UIRefreshType::Achievements);
    bus.SendCollectionEvent(glm::vec3(1.5f, 0.f, 2.f), 7);
    bus.SendAnnounceEvent("Rex", "You", true, EliminationType::Defeat);
    bus.SendBonusEvent(nullptr, BonusType::Shield);
    bus.SendAdEvent(AdActionType::ShowRewardVideo, RewardVideoType::GemMultiplier);
    bus.SendAnalyticsEvent(AnalyticsType::UIActions, "ClaimBtn", "", 0);
    bus.SendAlertEvent("LOADING");
    bus.SendMatchAlertEvent("DEATH MATCH", MatchAlertColor::Red, 2.5f);
    // The entries stand in the order of the sends, so a misrouted, repeated or missing delivery
    // changes the list. std::to_string prints six decimals for floats, which is why 1.5 reads as
    // 1.500000, and it turns the true flag into 1.
    EXPECT_EQ(log, (Log{
                       "ui 576",
                       "collect 1.500000 7",
                       "announce Rex>You 1 1",
                       "bonus nobody Shield",
                       "ad ShowRewardVideo GemMultiplier",
                       "analytics UIActions ClaimBtn [] 0",
                       "alert LOADING",
                       "match alert DEATH MATCH Red 2.500000",
                   }));
}

// Both conditions must hold for a sound to go out. The table covers all four combinations, and
// only a real sound with the switch on raises the count to 1.
TEST_F(Bus, SoundRequestsNeedARealSoundAndTheSwitchOn) {
    struct Case {
        bool soundOn;
        SoundEventType type;
        bool delivered;
    };
    const Case cases[] = {
        {true, SoundEventType::ButtonTap, true},
        {true, SoundEventType::None, false},
        {false, SoundEventType::ButtonTap, false},
        {false, SoundEventType::None, false},
    };
    engine::Scene scene;
    EventManager& bus = MakeBus(scene);
    for (const Case& c : cases) {
        int heard = 0;
        EventManager::soundEvent->AddListener(&heard, [&](SoundEventType) { ++heard; });
        Config::SetSoundOn(c.soundOn);
        bus.SendEvent(c.type);
        EXPECT_EQ(heard, c.delivered ? 1 : 0) << c.soundOn << " " << SoundEventTypeName(c.type);
        // The listener holds a reference to heard, which ends with this pass of the loop. Left
        // registered, it would write to a dead variable on the next delivered sound.
        EventManager::soundEvent->RemoveListener(&heard);
    }
}

using EventTypes = FreshStart;

TEST_F(EventTypes, FlagsAndNames) {
    EXPECT_EQ(static_cast<int>(UIRefreshType::Earnings | UIRefreshType::Achievements), 576);
    EXPECT_TRUE(HasFlag(UIRefreshType::All, UIRefreshType::RefreshCardDeck));
    // This line and the next together pin down how None is treated. With None as a zero mask, a
    // plain (value & flag) == flag test would make both true, and a != 0 test would make both
    // false; here All contains None but Earnings does not.
    EXPECT_TRUE(HasFlag(UIRefreshType::All, UIRefreshType::None));
    EXPECT_FALSE(HasFlag(UIRefreshType::Earnings, UIRefreshType::None));
    EXPECT_STREQ(GameEventTypeName(GameEventType::RefreshCardDeck), "RefreshCardDeck");
    EXPECT_STREQ(SoundEventTypeName(SoundEventType::DeathMatchStarted), "DeathMatchStarted");
    EXPECT_STREQ(RewardVideoTypeName(RewardVideoType::DailyRewardClaim), "DailyRewardClaim");
    // A value without a name gives an empty string and not a null pointer, so callers can append
    // the result to a string directly.
    EXPECT_STREQ(AnalyticsTypeName(static_cast<AnalyticsType>(7)), "");
}

}  // namespace
