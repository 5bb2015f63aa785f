/*
 * Taps buttons that must refuse and checks the note, shake and sound they answer with, and that
 * the stored profile stays the same. A case writes its profile and ad network first and then
 * builds the scene from them, after which a listener collects the sounds. Further tests follow how
 * notes and alerts give way to the next touch, and how the league badge opens its list. The cases
 * share one process, so the store, the config and the scene are cleared between them.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ScreensFixture.h"
#include "ScriptFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/Texts.h"
#include "game/scene/Engine.h"
#include "game/services/AdController.h"
#include "game/services/LocalAdNetwork.h"
#include "game/state/Gamification.h"
#include "game/ui/hud/UIController.h"
#include "game/ui/kit/RefusalNote.h"
#include "game/ui/screens/DailyRewardController.h"
#include "game/ui/screens/LeagueController.h"

namespace {

using engine::KeyValueStore;
using Tavrin::RefusalNote;
using Tavrin::SoundEventType;

/// The real game on the board of a player who has played once, with the profile a case gives; taps land on
/// the middle of the shown object of a name, as a finger's do, whether the button takes them or not.
class RefusalTest : public ScreensTest {
  protected:
    // Hides the fixture's Launch and calls it in the middle: the ad network and the profile have
    // to be in place before the scene is built from them. The profile is written last, so a case
    // can override the two defaults.
    void Launch(const std::vector<std::pair<const char*, const char*>>& profile,
                Tavrin::AdAvailability ads = Tavrin::AdAvailability::Ready) {
        Tavrin::AdNetwork::SetCurrent(std::make_unique<Tavrin::LocalAdNetwork>(ads));
        KeyValueStore& store = KeyValueStore::Current();
        store.SetInt("MergeTutorial", 2);
        // Past the free first card, so that a board without gold offers no PurchaseBtn beside the
        // shop's.
        store.SetInt("PurchaseCount", 1);
        for (const auto& [key, value] : profile) store.SetString(key, value);
        ScreensTest::Launch();
        // Added once the scene has run for a second, so sounds from that first second are not
        // recorded.
        Tavrin::EventManager::soundEvent->AddListener(this,
                                                      [this](SoundEventType s) { sounds.push_back(s); });
        Run(1.f);
    }
    engine::UiRect Bounds(const engine::GameObject& o) {
        return engine::Canvas::main()->CanvasBounds(*o.GetComponent<engine::RectTransform>());
    }
    // Unlike the fixture's Tap, this one does not ask whether the object is a button that can be
    // pressed; it returns false only when nothing of that name is shown. Down and up land on the
    // same point, then six frames run.
    bool Tap(const std::string& name) {
        engine::GameObject* object = Shown(name);
        if (!object) return false;
        const glm::vec2 at = Bounds(*object).center();
        engine::PointerInput::Push({engine::PointerPhase::Down, 0, at, at});
        engine::PointerInput::Push({engine::PointerPhase::Up, 0, at, at});
        Run(0.1f);
        return true;
    }

    // Filled by the listener in the order the sounds are raised, so the last entry is the newest.
    std::vector<SoundEventType> sounds;
};

struct Refusal {
    const char* what;
    std::vector<std::pair<const char*, const char*>> profile;
    // Handed to Launch explicitly, so its default of Ready does not apply: an empty entry in the
    // table means the enumerator whose value is 0.
    Tavrin::AdAvailability ads;
    /// Taps that lead to the screen of the refused button.
    std::vector<const char*> open;
    // Looked up by name among the shown objects, and the first match is taken, so the case must
    // leave the wanted one first.
    const char* button;
    const char* reason;
};

// Each refused tap says why by its button, shakes the button, sounds the refusal and changes nothing stored.
TEST_F(RefusalTest, EveryRefusedTapSaysWhyByItsButton) {
    const Refusal cases[] = {
        {"an arena with too few gems",
         {{"Gem", "3"}},
         {},
         {"EnvironmentShopBtn"},
         "PurchaseBtn",
         "refusal.notEnoughGems"},
        {"an exchange with no medals",
         {{"Medals", "0,0,0"}},
         {},
         {"EnvironmentShopBtn"},
         "ClaimBtn",
         "refusal.notEnoughMedals"},
        {"a card on a full board",
         {{"Gold", "100000"}, {"Formation", "1,2,3"}},
         {},
         {},
         "PurchaseBtn",
         "refusal.boardFull"},
        {"a card's video with none to watch",
         {{"Formation", "1,0,0"}},
         Tavrin::AdAvailability::None,
         {},
         "PurchaseRvBtn",
         "refusal.noVideo"},
        {"a slot with too few gems",
         {{"Gem", "3"}, {"Formation", "1,0,0,-1"}},
         {},
         {},
         "UnlockBtn",
         "refusal.notEnoughGems"},
        {"an achievement's video with none to watch",
         {{"AchivementData", kCollectionDone}},
         Tavrin::AdAvailability::None,
         {"AchievementControllerBtn"},
         "ClaimRVBtn",
         "refusal.noVideo"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        // A key left by the last case would otherwise leak into this one, as a profile only sets
        // the keys it names.
        for (const auto& [key, value] : KeyValueStore::Current().All())
            KeyValueStore::Current().DeleteKey(key);
        // Config is static and outlives the scene, so an emptied store alone would not reset it.
        Tavrin::Config::Reset();
        sounds.clear();
        Launch(c.profile, c.ads);
        for (const char* step : c.open) {
            ASSERT_TRUE(Tap(step)) << step;
            Run(0.5f);
        }
        engine::GameObject* button = Shown(c.button);
        ASSERT_NE(button, nullptr);
        // The resting place is taken before the tap, for both the shake and the return to it.
        const glm::vec3 rest = button->transform().localPosition();
        // Taken after the screen has opened, so that only what the refused tap stores can make a
        // difference.
        const auto stored = KeyValueStore::Current().All();
        // The taps that opened the screen made sounds of their own, which must not count below.
        sounds.clear();
        ASSERT_TRUE(Tap(c.button));
        ASSERT_NE(RefusalNote::Instance, nullptr);
        EXPECT_EQ(RefusalNote::Instance->shownText(), Tavrin::Texts::Get(c.reason));
        ASSERT_FALSE(sounds.empty());
        EXPECT_EQ(sounds.back(), SoundEventType::Refusal);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SoundEventType::ButtonTap), 0)
            << "a refusal is not a tap that worked";
        // Tap has run only six frames, so the shake is still under way.
        EXPECT_NE(button->transform().localPosition(), rest) << "the button shakes";
        // The note sits just above the button (or below it near the top), whole on the screen.
        const engine::UiRect note = Bounds(RefusalNote::Instance->bubble->gameObject());
        const engine::UiRect at = Bounds(*button);
        // Takes the smaller of two gaps, note bottom to button top and note top to button bottom,
        // so either placement passes within 40 units.
        EXPECT_LT(std::min(std::abs(note.max().y - at.min.y), std::abs(note.min.y - at.max().y)), 40.f);
        EXPECT_GE(note.min.x, 0.f);
        EXPECT_LE(note.max().x, engine::Canvas::main()->size().x);
        Run(RefusalNote::kShakeSeconds + 0.1f);
        EXPECT_EQ(button->transform().localPosition(), rest) << "and comes back to rest";
        EXPECT_EQ(KeyValueStore::Current().All(), stored) << "nothing was bought or spent";
        // Counted on top of the shake time already run, so the note is past its full time by now.
        Run(RefusalNote::kShowSeconds);
        EXPECT_FALSE(RefusalNote::Instance->isShown()) << "the note goes by itself";
        // Launch builds the new App before the assignment drops the old one, so without this two
        // scenes would be alive together.
        app_.reset();
    }
}

// A note, and an alert that no tap raised, close at the next touch and never cover the screen it opens.
TEST_F(RefusalTest, NotesAndAlertsCloseWithTheNextTouch) {
    // Three gems are too few for the arena, so the shop's buy button raises a note.
    Launch({{"Gem", "3"}});
    ASSERT_TRUE(Tap("EnvironmentShopBtn"));
    Run(0.5f);
    ASSERT_TRUE(Tap("PurchaseBtn"));
    ASSERT_TRUE(RefusalNote::Instance->isShown());
    ASSERT_TRUE(Tap("CloseBtn"));
    EXPECT_FALSE(RefusalNote::Instance->isShown()) << "the shop closed, and its note with it";

    // Sent straight through the event manager, with no button for a note to sit by.
    Tavrin::EventManager::Instance->SendAlertEvent(Tavrin::DailyRewardController::kNoNetworkAlert);
    Run(0.1f);
    Tavrin::UIController& ui = *parts_.hud.controller;
    ASSERT_TRUE(ui.isAlertBoxShown()) << "raised by no tap: the alert box says it";
    ASSERT_TRUE(Tap("CardCollectionBtn"));
    EXPECT_FALSE(ui.isAlertBoxShown()) << "the card deck opens uncovered";
    Tavrin::EventManager::Instance->SendAlertEvent(Tavrin::AdController::kNoVideoAlert);
    // Stops half a second before the second alert's time is up, when it must still be there.
    Run(Tavrin::UIController::kAlertSeconds - 0.5f);
    EXPECT_TRUE(ui.isAlertBoxShown()) << "the next alert keeps its full time";
}

TEST_F(RefusalTest, TheLeagueBadgeOpensTheLeagueList) {
    Launch({});
    // Its caption stays clear of the settings button beneath it.
    ASSERT_TRUE(Shown("LeagueTxt") && Shown("SettingsBtn"));
    const engine::UiRect caption = Bounds(*Shown("LeagueTxt")), settings = Bounds(*Shown("SettingsBtn"));
    // Canvas y grows downwards, so the caption's lower edge has the smaller value.
    EXPECT_LT(caption.max().y, settings.min.y);
    ASSERT_TRUE(Tap("LeagueBadge"));
    Run(0.5f);
    EXPECT_TRUE(parts_.screens.leagueController->gameObject().activeInHierarchy());
}

}  // namespace
