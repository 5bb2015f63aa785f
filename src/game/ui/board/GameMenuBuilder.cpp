/*
 * Puts together the menu as a tree of widgets under the canvas and hands the parts that change
 * later to the UIController. A table drives the round buttons: each row becomes a button with an
 * icon and a caption, and every button calls the same ButtonHandler. The buttons are stored in
 * table order, and the badges are then attached by index into that list, so the table and the
 * badge lines must change together. The menu, the badges and the league badge all start hidden;
 * the controller holds pointers with which to show them.
 */
#include "game/ui/board/GameMenuBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/ui/hud/HudStyle.h"
#include "game/ui/hud/UIController.h"

namespace Tavrin {

namespace {

using engine::ImageType;
using engine::RectDef;
using engine::Widgets;

// The two columns stand at equal distances either side of the middle; a button 140 wide at 440
// reaches from 370 to 510.
constexpr float kLeft = -440.f;
constexpr float kRight = 440.f;

// One row of the button table. The name becomes the object's name, the icon is a sprite name and
// the caption is a text id, not the words shown.
struct MenuEntry {
    const char* name;
    const char* icon;
    const char* caption;
    glm::vec2 at;
};

/// A small red dot with a count at a button's top right corner; hidden until a rule shows it.
engine::GameObject& Badge(engine::Scene& scene, engine::Transform* parent,
                          engine::ObjectRef<engine::Text>* countTxt) {
    // At 52 with a size of 54 the dot reaches 79 from the button's middle, 9 past the edge of a
    // 140 wide button. It takes no touches, so a tap on it still reaches the button.
    engine::Image& dot = Widgets::CreateImage(scene, "Badge", parent,
                                              {.rect = {.size = {54.f, 54.f}, .position = {52.f, 52.f}},
                                               .sprite = "badge",
                                               .raycastTarget = false});
    engine::Text& text = Widgets::CreateText(scene, "CountTxt", &dot.transform(),
                                             {.rect = {.size = {54.f, 54.f}}, .text = "!", .fontSize = 34.f});
    // Callers that pass null get no handle on the text, so their badge keeps showing the "!" set
    // above.
    if (countTxt) *countTxt = &text;
    dot.gameObject().SetActive(false);
    return dot.gameObject();
}

}  // namespace

// The click listeners capture the controller by reference, so it must outlive the buttons. Its
// gameMenuButtons list must be empty on entry, because the badges below are placed by fixed
// indices from its start.
void GameMenuBuilder::Build(engine::Scene& scene, engine::Transform* canvas, UIController& ui) {
    engine::Scene::Batch batch(scene);
    engine::RectTransform& menu = Widgets::CreateRect(scene, "GameMenu", canvas, RectDef::Stretch());
    ui.gameMenu = &menu.gameObject();
    engine::Transform* root = &menu.transform();

    // Menu order: entries 1 and 2 belong to the harder cohort, 3 and 4 to the later features.
    const MenuEntry entries[] = {
        {"SettingsBtn", "settings", "menu.settings", {kLeft, 470.f}},
        {"LeagueControllerBtn", "trophy", "menu.leagues", {kRight, 640.f}},
        {"EnvironmentShopBtn", "arena", "menu.arenas", {kRight, 470.f}},
        {"AchievementControllerBtn", "star", "menu.achievements", {kRight, 300.f}},
        {"DailyRewardControllerBtn", "calendar", "menu.dailyRewards", {kRight, 130.f}},
        {"CardCollectionBtn", "card", "menu.cards", {kLeft, 300.f}},
    };
    for (const MenuEntry& e : entries) {
        engine::Button& button = Widgets::CreateButton(
            scene, e.name, root, {.rect = {.size = {140.f, 140.f}, .position = e.at}, .sprite = "btn_blue"});
        // The icon lets touches through to the button it covers.
        Widgets::CreateImage(scene, "Icon", &button.transform(),
                             {.rect = {.size = {92.f, 92.f}, .position = {0.f, 6.f}},
                              .sprite = e.icon,
                              .preserveAspect = true,
                              .raycastTarget = false});
        // With its centre at -92 and a height of 44, the caption starts at -70, exactly the lower
        // edge of the button.
        Widgets::CreateText(scene, "Caption", &button.transform(),
                            {.rect = {.size = {200.f, 44.f}, .position = {0.f, -92.f}},
                             .textId = e.caption,
                             .fontSize = 30.f,
                             .wrap = false,
                             .outline = kArenaTextOutline});
        button.AddListener([&ui](engine::Button& b) { ui.ButtonHandler(b); });
        // This order is what the badge lines rely on: index 2 is the arena shop, 3 the
        // achievements, 4 the daily rewards. A row inserted above these would shift the badges to
        // the wrong buttons.
        ui.gameMenuButtons.push_back(&button.gameObject());
    }
    // Of the three badges, just the achievement one hands back its text, so that a number can be
    // written into it.
    ui.environmentBadge = &Badge(scene, &ui.gameMenuButtons[2]->transform(), nullptr);
    ui.achievementBadge = &Badge(scene, &ui.gameMenuButtons[3]->transform(), &ui.achievementCountTxt);
    ui.dailyRewardBadge = &Badge(scene, &ui.gameMenuButtons[4]->transform(), nullptr);

    // The league badge: a trophy on a dark disc with the league number, and the caption under it.
    // It opens the league list, as the menu's league button does; it sits high enough that its caption
    // stays clear of the settings button beneath.
    engine::Button& league =
        Widgets::CreateButton(scene, "LeagueBadge", root,
                              {.rect = {.size = {150.f, 150.f}, .position = {kLeft, 690.f}},
                               .sprite = "circle",
                               .type = ImageType::Simple,
                               .color = {0.12f, 0.16f, 0.32f, 0.92f}});
    league.AddListener([&ui](engine::Button& b) { ui.ButtonHandler(b); });
    Widgets::CreateImage(scene, "Trophy", &league.transform(),
                         {.rect = {.size = {96.f, 96.f}, .position = {0.f, 8.f}},
                          .sprite = "trophy",
                          .preserveAspect = true,
                          .raycastTarget = false});
    // Drawn after the trophy so that the number lies on top of it.
    ui.leagueCountTxt = &Widgets::CreateText(scene, "LeagueCountTxt", &league.transform(),
                                             {.rect = {.size = {90.f, 56.f}, .position = {0.f, 18.f}},
                                              .text = "1",
                                              .fontSize = 40.f,
                                              .color = {0.45f, 0.25f, 0.f, 1.f},
                                              .wrap = false});
    // The caption's lower edge is at 690 - 96 - 22 = 572, while the settings button ends at 470 +
    // 70 = 540, which leaves 32 units between them.
    ui.leagueTxt = &Widgets::CreateText(scene, "LeagueTxt", &league.transform(),
                                        {.rect = {.size = {220.f, 44.f}, .position = {0.f, -96.f}},
                                         .fontSize = 32.f,
                                         .wrap = false,
                                         .outline = kArenaTextOutline});
    ui.leagueBadge = &league.gameObject();
    // The badge has a switch of its own, apart from the menu's: showing the menu does not by
    // itself bring it up.
    league.gameObject().SetActive(false);
    menu.gameObject().SetActive(false);
}

}  // namespace Tavrin
