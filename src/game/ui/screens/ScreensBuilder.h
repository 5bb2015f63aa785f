#pragma once

#include <functional>
#include <vector>
#include "engine/core/ObjectRef.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace Tavrin {

class AchievementCompletePopUp;
class AchievementController;
class AwardChest;
class ActiveDailyReward;
class CardCollectionPopUp;
class CharacterCardPopUp;
class DailyRewardClaimPopUp;
class DailyRewardController;
class EarningsController;
class EnvironmentShopPopUp;
class HeaderCardDeck;
class LeagueCompletePopUp;
class LeagueController;
class MiniMap;
class SettingsPopUp;
class UIController;

/// The screens between matches as built.
struct ScreenParts {
    engine::ObjectRef<SettingsPopUp> settings;
    engine::ObjectRef<CardCollectionPopUp> cardCollection;
    engine::ObjectRef<CharacterCardPopUp> characterCard;
    engine::ObjectRef<EnvironmentShopPopUp> environmentShop;
    engine::ObjectRef<LeagueCompletePopUp> leagueComplete;
    engine::ObjectRef<AchievementCompletePopUp> achievementComplete;
    engine::ObjectRef<DailyRewardClaimPopUp> dailyRewardClaim;
    engine::ObjectRef<LeagueController> leagueController;
    engine::ObjectRef<AchievementController> achievementController;
    engine::ObjectRef<DailyRewardController> dailyRewardController;
    engine::ObjectRef<HeaderCardDeck> headerCardDeck;
    engine::ObjectRef<ActiveDailyReward> activeDailyReward;
    /// The card chest of a paid-out card video; none without the merge board.
    engine::ObjectRef<AwardChest> awardChest;
};

/// Builds the list screens and the pop-ups between matches over the canvas and hands them to the screen
/// controller, which opens them from the game menu and on the bus.
class ScreensBuilder {
  public:
    using EnvironmentTemplate = std::function<engine::GameObject*(engine::Scene&)>;

    /// board: where the card deck header and the booster widget sit (the merge board's screen); coins: the
    /// layer the claims' icons fly in, to their places in the header. The arena shop's pictures are the
    /// minimap's pictures of each arena, painted from the templates when first needed.
    static ScreenParts Build(engine::Scene& scene, engine::Transform* canvas, engine::Transform* board,
                             engine::Transform* coins, EarningsController* header, UIController& ui,
                             MiniMap* miniMap, std::vector<EnvironmentTemplate> environments);
};

}  // namespace Tavrin
