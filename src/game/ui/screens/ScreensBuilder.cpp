/*
 * Constructs the screens and pop-ups shown between matches in one pass, then connects them to each
 * other and to the UIController. The parts are built first, the reward collectors are attached if
 * there is a coin layer, and the finished parts are handed to the controller last. The arena shop
 * receives a closure instead of finished pictures, so painting waits until the shop calls it. The
 * closures keep the scene, the minimap and the built components by pointer or reference, so those
 * objects must outlive the hooks that use them.
 */
#include "game/ui/screens/ScreensBuilder.h"

#include <cctype>
#include <cstdio>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/state/Gamification.h"
#include "game/ui/board/ActiveDailyReward.h"
#include "game/ui/board/AwardChest.h"
#include "game/ui/board/HeaderCardDeck.h"
#include "game/ui/board/MergeManager.h"
#include "game/ui/hud/MapPicture.h"
#include "game/ui/hud/MiniMap.h"
#include "game/ui/hud/UIController.h"
#include "game/ui/kit/EarningCollector.h"
#include "game/ui/popups/AchievementCompletePopUp.h"
#include "game/ui/popups/CardCollectionPopUp.h"
#include "game/ui/popups/CharacterCardPopUp.h"
#include "game/ui/popups/DailyRewardClaimPopUp.h"
#include "game/ui/popups/EnvironmentShopPopUp.h"
#include "game/ui/popups/LeagueCompletePopUp.h"
#include "game/ui/popups/MedalShopSlot.h"
#include "game/ui/popups/SettingsPopUp.h"
#include "game/ui/screens/AchievementController.h"
#include "game/ui/screens/DailyRewardController.h"
#include "game/ui/screens/LeagueController.h"
#include "game/ui/world/ModelLibrary.h"

namespace Tavrin {

namespace {

// Fills the hooks by position: show, hide, then the query. The query reads activeInHierarchy, so a
// screen under an inactive parent also counts as hidden.
template <typename Screen>
UIController::ScreenHooks HooksFor(Screen& screen) {
    // The closures copy this pointer, so they stay usable after the function returns, for as long
    // as the screen's object exists.
    engine::GameObject* object = &screen.gameObject();
    return {[object] { object->SetActive(true); }, [object] { object->SetActive(false); },
            [object] { return object->activeInHierarchy(); }};
}

// The shop's picture of each arena: the minimap's top view, painted from the arena's own layout.
std::vector<EnvironmentShopPopUp::Picture> PaintArenaPictures(
    engine::Scene& scene, MiniMap* miniMap,
    const std::vector<ScreensBuilder::EnvironmentTemplate>& templates) {
    std::vector<EnvironmentShopPopUp::Picture> pictures;
    // Without a minimap there is nowhere to paint, and the shop gets an empty list.
    if (!miniMap) return pictures;
    // Without Gamification both radii become 50, so the arena is painted with its start radius
    // equal to its maximum.
    const float radius =
        Gamification::Instance ? Gamification::Instance->gameSettings().areaMaxStartRadius : 50.f;
    const float start = Gamification::Instance ? Gamification::Instance->radius() : radius;
    for (size_t i = 0; i < miniMap->pictures.size(); ++i) {
        MapPicture& picture = *miniMap->pictures[i];
        // A picture already painted for this start radius is reused, so repeated calls build an
        // arena again just when the radius has changed. An arena with no template is not painted
        // but still gets its entry in the list.
        if (!picture.IsPaintedFor(start) && i < templates.size() && templates[i]) {
            if (engine::GameObject* arena = templates[i](scene)) {
                picture.Paint(*arena, radius, start, miniMap->GroundColor(i),
                              MiniMap::ObstacleColorOn(miniMap->GroundColor(i)));
                // The arena was built just to be painted, so it is taken out of the scene again
                // before the next one is built.
                scene.Destroy(*arena);
            }
        }
        const EnvironmentLook* look = ModelLibrary::Instance().Environment(static_cast<int>(i));
        char name[64];
        // Names count from 01: index 0 with a look named "Meadow" gives "01-Meadow_sprite", and
        // without a look "01-Arena_sprite". Names longer than 63 characters are cut.
        std::snprintf(name, sizeof name, "%02d-%s_sprite", static_cast<int>(i) + 1,
                      look ? look->name.c_str() : "Arena");
        pictures.push_back({name, &picture.sprite()});
    }
    return pictures;
}

// A collector of the claims of one screen: its icons fly to the header and its last landing raises done.
AwardPayOut::Handler Collector(engine::Scene& scene, engine::Transform* coins, EarningsController* header,
                               const std::string& name, Currency currency, GameEventType done) {
    // The handler captures the built collector itself, not this local name for it, so it stays
    // valid after the return while the collector exists.
    EarningCollector& collector = EarningCollector::Build(scene, coins, name, currency, header);
    collector.completeEvent = done;
    return
        [&collector](const Award& award, glm::vec3 from) { collector.ProcessEarning(award.amount, 1, from); };
}

}  // namespace

ScreenParts ScreensBuilder::Build(engine::Scene& scene, engine::Transform* canvas, engine::Transform* board,
                                  engine::Transform* coins, EarningsController* header, UIController& ui,
                                  MiniMap* miniMap, std::vector<EnvironmentTemplate> environments) {
    // Lives until the function returns, so the building and the wiring below all fall inside one
    // batch.
    engine::Scene::Batch batch(scene);
    ScreenParts parts;
    // Without a board the deck header and the booster widget sit on the canvas instead.
    parts.headerCardDeck = &HeaderCardDeck::Build(scene, board ? board : canvas);
    parts.activeDailyReward = &ActiveDailyReward::Build(scene, board ? board : canvas);
    // The list screens first: the pop-ups they lead to open over them.
    parts.leagueController = &LeagueController::Build(scene, canvas);
    parts.achievementController = &AchievementController::Build(scene, canvas);
    parts.dailyRewardController = &DailyRewardController::Build(scene, canvas);
    // The chest needs the merge manager and its slot count, so ui.mergeManager has to be set
    // before Build is called; otherwise awardChest stays empty.
    if (ui.mergeManager)
        parts.awardChest = &AwardChest::Build(scene, canvas, ui.mergeManager,
                                              static_cast<int>(ui.mergeManager->slots.size()));
    parts.settings = &SettingsPopUp::Build(scene, canvas);
    parts.cardCollection = &CardCollectionPopUp::Build(scene, canvas);
    parts.characterCard = &CharacterCardPopUp::Build(scene, canvas);
    parts.environmentShop = &EnvironmentShopPopUp::Build(scene, canvas);
    parts.leagueComplete = &LeagueCompletePopUp::Build(scene, canvas);
    parts.achievementComplete = &AchievementCompletePopUp::Build(scene, canvas);
    parts.dailyRewardClaim = &DailyRewardClaimPopUp::Build(scene, canvas);
    // Relies on the daily reward controller having been built above; moving that step below this
    // line would link an empty reference.
    parts.dailyRewardClaim->dailyRewardController = parts.dailyRewardController;
    // Looked up at each call, and an index without a look gives an empty name. The environment
    // count below is read once, here, so the library must already hold its environments.
    parts.dailyRewardClaim->environmentName = [](int index) {
        const EnvironmentLook* look = ModelLibrary::Instance().Environment(index);
        return look ? look->name : std::string();
    };
    parts.dailyRewardClaim->environmentCount = ModelLibrary::Instance().environmentCount();

    // The claims pay through flying icons; the pop-ups close when theirs have landed.
    if (coins) {
        // Used for the collectors whose last landing has no follow-up event to raise.
        constexpr GameEventType none = GameEventType::None;
        parts.achievementController->gemCollector =
            Collector(scene, coins, header, "AchievementGemCollector", Currency::Gem, none);
        parts.achievementController->cardCollector =
            Collector(scene, coins, header, "AchievementCardCollector", Currency::Card, none);
        parts.achievementComplete->gemCollector =
            Collector(scene, coins, header, "AchievementCompleteGemCollector", Currency::Gem,
                      GameEventType::HideAchievementsPopUp);
        parts.achievementComplete->cardCollector =
            Collector(scene, coins, header, "AchievementCompleteCardCollector", Currency::Card,
                      GameEventType::RefreshCardDeck);
        // Gold and gems finish with the same event as the achievement pop-up's gems, while cards
        // ask for the card deck to be refreshed.
        parts.dailyRewardClaim->earningCollectors = {
            Collector(scene, coins, header, "DailyRewardGoldCollector", Currency::Gold,
                      GameEventType::HideAchievementsPopUp),
            Collector(scene, coins, header, "DailyRewardGemCollector", Currency::Gem,
                      GameEventType::HideAchievementsPopUp),
            Collector(scene, coins, header, "DailyRewardCardCollector", Currency::Card,
                      GameEventType::RefreshCardDeck)};
        const AwardPayOut::Handler rubies =
            Collector(scene, coins, header, "MedalRubyCollector", Currency::Ruby, none);
        // The slots share one ruby collector: each copy of the handler refers to the same object.
        for (MedalShopSlot* slot : parts.environmentShop->medalSlots) slot->earningCollector = rubies;
    }

    EnvironmentShopPopUp& shop = *parts.environmentShop;
    // The templates are moved into the closure, which owns them from here on; the environments
    // parameter must not be used after this line.
    shop.loadAtlas = [&scene, miniMap, environments = std::move(environments)] {
        return PaintArenaPictures(scene, miniMap, environments);
    };

    ui.settings = parts.settings;
    ui.cardCollection = parts.cardCollection;
    ui.characterCard = parts.characterCard;
    ui.environmentShop = parts.environmentShop;
    ui.leagueComplete = parts.leagueComplete;
    ui.achievementComplete = parts.achievementComplete;
    ui.dailyRewardClaim = parts.dailyRewardClaim;
    // The list screens are passed as show, hide and query hooks, unlike the pop-ups above, which
    // the controller receives as references.
    ui.leagueController = HooksFor(*parts.leagueController);
    ui.achievementController = HooksFor(*parts.achievementController);
    ui.dailyRewardController = HooksFor(*parts.dailyRewardController);
    // The reference names the component rather than the local parts, so the closure below still
    // works once parts has been returned. The other two refresh hooks follow the same rule.
    HeaderCardDeck& deck = *parts.headerCardDeck;
    ui.refreshHeaderCardDeck = [&deck] { deck.Refresh(); };
    ActiveDailyReward& active = *parts.activeDailyReward;
    ui.refreshActiveDailyReward = [&active] { active.Refresh(); };
    ui.refreshEnvironmentShop = [&shop] { shop.RefreshEnvironmentShop(); };
    return parts;
}

}  // namespace Tavrin
