/*
 * Builds the whole end-of-match pop-up in code and returns it as a PopUp component. Build creates
 * the widgets from top to bottom, result, stats, earnings, multiplier bar and buttons, and stores
 * pointers to the ones that change later in the PopUp's fields, so EndPopUp itself holds no state.
 * The helpers above it make the repeated pieces: icons, shadowed cards, stat cells and the bar.
 * Texts such as "x0" and "+0" are only starting values. The two coin collectors go under the
 * overlay instead of the pop-up, and the buttons are bound once they all exist.
 */
#include "game/ui/popups/EndPopUp.h"

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/state/Gamification.h"
#include "game/ui/kit/EarningCollector.h"
#include "game/ui/kit/EarningsController.h"
#include "game/ui/kit/RefusalNote.h"
#include "game/ui/popups/PopUp.h"

namespace Tavrin {

namespace {

using engine::Widgets;

// Dark for the counts and grey for the captions, so the number stands out in each stat cell.
constexpr glm::vec4 kInk{0.18f, 0.22f, 0.32f, 1.f};
constexpr glm::vec4 kMuted{0.45f, 0.5f, 0.6f, 1.f};

// The object takes its sprite's name, so several icons can share a name, as the "gold" ones do.
// Icons take no touches, which lets a tap on one reach the button beneath it.
engine::Image& Icon(engine::Scene& scene, engine::Transform* parent, const char* sprite, glm::vec2 size,
                    glm::vec2 at) {
    return Widgets::CreateImage(
        scene, sprite, parent,
        {.rect = {.size = size, .position = at}, .sprite = sprite, .raycastTarget = false});
}

// A rounded card with the soft shadow it casts on what lies beneath.
engine::Transform* Card(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                        glm::vec2 size, glm::vec2 at, const char* sprite, float shadow) {
    // The shadow is 40 larger than the card and 12 lower, so it shows 20 at each side, 8 above and
    // 32 below. It is a sibling of the card, not a child, so hiding or moving the card alone would
    // leave it behind.
    Widgets::CreateImage(scene, name + "Shadow", parent,
                         {.rect = {.size = size + glm::vec2(40.f), .position = at + glm::vec2(0.f, -12.f)},
                          .sprite = "shadow",
                          .color = {1.f, 1.f, 1.f, shadow},
                          .type = engine::ImageType::Sliced,
                          .raycastTarget = false});
    return &Widgets::CreateImage(scene, name, parent,
                                 {.rect = {.size = size, .position = at},
                                  .sprite = sprite,
                                  .type = engine::ImageType::Sliced,
                                  .raycastTarget = false})
                .transform();
}

// The stats: an icon over its count, three across the top of the panel.
engine::Text* Stat(engine::Scene& scene, engine::Transform* panel, const char* sprite, const char* caption,
                   float x) {
    // Cells are 230 wide and the callers place them at -290, 0 and 290, which leaves 60 between
    // neighbours.
    engine::Transform* cell =
        Card(scene, panel, std::string("Stat_") + sprite, {230.f, 150.f}, {x, 300.f}, "slot", 0.18f);
    // The icon covers -96 to -20 across the cell and the count's box starts at -16, so the two do
    // not touch.
    Icon(scene, cell, sprite, {76.f, 76.f}, {-58.f, 14.f});
    Widgets::CreateText(scene, "Caption", cell,
                        {.rect = {.size = {210.f, 40.f}, .position = {0.f, -48.f}},
                         .textId = caption,
                         .fontSize = 28.f,
                         .color = kMuted,
                         .wrap = false});
    return &Widgets::CreateText(scene, "StatTxt", cell,
                                {.rect = {.size = {120.f, 70.f}, .position = {44.f, 14.f}},
                                 .text = "x0",
                                 .fontSize = 52.f,
                                 .color = kInk,
                                 .wrap = false});
}

// Seven zones, mirrored about the middle, that match the marker's multipliers exactly.
void MultiplierBar(engine::Scene& scene, engine::Transform* panel, PopUp& popUp) {
    struct Zone {
        float from, to;
        int multiplier;
    };
    // The zones meet edge to edge and their widths, 49, 100, 100, 192, 100, 100 and 49, add up to
    // the bar's 690. A changed border has to be changed in both zones that share it, on both sides
    // of the middle, and wherever the marker's multiplier is worked out.
    static constexpr Zone kZones[] = {{-345.f, -296.f, 2}, {-296.f, -196.f, 3}, {-196.f, -96.f, 4},
                                      {-96.f, 96.f, 5},    {96.f, 196.f, 4},    {196.f, 296.f, 3},
                                      {296.f, 345.f, 2}};
    // Indexed by multiplier minus 2, so x2 takes the first colour and x5 the last. A multiplier
    // outside 2 to 5 would read past the array.
    static constexpr glm::vec4 kColors[] = {{0.94f, 0.27f, 0.33f, 1.f},
                                            {1.f, 0.6f, 0.13f, 1.f},
                                            {0.99f, 0.82f, 0.2f, 1.f},
                                            {0.3f, 0.82f, 0.4f, 1.f}};
    engine::RectTransform& bar =
        Widgets::CreateRect(scene, "MultiplierBar", panel, {.size = {690.f, 88.f}, .position = {0.f, 10.f}});
    Widgets::CreateImage(scene, "Rim", &bar.transform(),
                         {.rect = {.size = {716.f, 112.f}},
                          .sprite = "bar",
                          .color = {0.16f, 0.2f, 0.3f, 1.f},
                          .type = engine::ImageType::Sliced,
                          .raycastTarget = false});
    for (const Zone& zone : kZones) {
        // For the first zone this gives 49: the cell is drawn 45 wide around -320.5, and the 4
        // units taken off leave a thin line of the rim between neighbours.
        const float width = zone.to - zone.from;
        engine::Image& cell = Widgets::CreateImage(
            scene, "Zone" + std::to_string(zone.multiplier), &bar.transform(),
            {.rect = {.size = {width - 4.f, 84.f}, .position = {(zone.from + zone.to) * 0.5f, 0.f}},
             .color = kColors[zone.multiplier - 2],
             .raycastTarget = false});
        // Only the two outer zones are narrower than 60, so only their labels use the smaller
        // size.
        Widgets::CreateText(scene, "Label", &cell.transform(),
                            {.rect = engine::RectDef::Stretch(),
                             .text = "x" + std::to_string(zone.multiplier),
                             .fontSize = width < 60.f ? 30.f : 40.f,
                             .wrap = false});
    }
    // The marker hangs over the bar and points down at the zone it stands on.
    engine::RectTransform& mark =
        Widgets::CreateRect(scene, "MultipliedEarningMark", &bar.transform(),
                            {.size = {96.f, 96.f}, .position = {PopUp::kMarkerStart, 76.f}});
    // The picture is a child of the mark, so moving the mark carries it along. The mark itself is
    // a child of the bar, which puts its x in the same units as the zone borders.
    Icon(scene, &mark.transform(), "marker", {96.f, 96.f}, {0.f, 0.f});
    popUp.multipliedEarningMark = &mark.transform();
}

}  // namespace

PopUp& EndPopUp::Build(engine::Scene& scene, engine::Transform* canvas, engine::Transform* overlay,
                       EarningsController& header) {
    // Lives until Build returns, so the whole tree is created within one batch.
    engine::Scene::Batch batch(scene);
    engine::RectTransform& root =
        Widgets::CreateRect(scene, "LevelEndPopUp", canvas, engine::RectDef::Stretch());
    PopUp& popUp = root.gameObject().AddComponent<PopUp>();
    popUp.type = PopUpType::End;

    // The dimmed backdrop takes every touch, so nothing of the arena reacts while the pop-up is up.
    engine::Image& content =
        Widgets::CreateImage(scene, "Content", &root.transform(),
                             {.rect = engine::RectDef::Stretch(), .color = {0.04f, 0.06f, 0.12f, 0.78f}});
    engine::Transform* body = &content.transform();
    // Every visible part of the pop-up hangs under this object, while the PopUp component sits on
    // the root above it.
    popUp.content = &content.gameObject();

    // The result: a medal in a burst of light, or the rank in a badge.
    Icon(scene, body, "burst", {560.f, 560.f}, {0.f, 600.f}).color = {1.f, 0.92f, 0.55f, 0.85f};
    // The medal and the badge take almost the same place, at heights 610 and 600, because they are
    // alternatives: with both shown, one would cover the other.
    popUp.medalImage = &Icon(scene, body, "medal_gold", {330.f, 330.f}, {0.f, 610.f});
    engine::Image& badge = Icon(scene, body, "circle", {280.f, 280.f}, {0.f, 600.f});
    badge.color = {0.35f, 0.45f, 0.95f, 1.f};
    // The ring and the rank text are children of the badge, so switching rankBadge on or off takes
    // them with it.
    Icon(scene, &badge.transform(), "ring", {280.f, 280.f}, {0.f, 0.f});
    popUp.rankBadge = &badge.gameObject();
    // The medal and the badge pop in as the pop-up opens.
    for (engine::GameObject* result : {&popUp.medalImage->gameObject(), &badge.gameObject()}) {
        // Each result has its own group and player, so either one can play its pop without the
        // other.
        auto& group = result->AddComponent<engine::CanvasGroup>();
        auto& pop = result->AddComponent<engine::AnimationPlayer>();
        pop.target = &group;
        pop.clips.push_back(engine::AnimationClip::Bounce("ResultPop", 0.45f));
    }
    // One line inside the round badge: "第12名" and "12th" shrink to fit rather than break in two.
    popUp.rankTxt =
        &Widgets::CreateText(scene, "RankTxt", &badge.transform(),
                             {.rect = engine::RectDef::Stretch(20.f), .fontSize = 110.f, .wrap = false});
    // The rank starts at 110 and may shrink no further than 56, so a long rank stays readable.
    popUp.rankTxt->SetMinFontSize(56.f);
    engine::Image& ribbon = Widgets::CreateImage(scene, "BonusRibbon", body,
                                                 {.rect = {.size = {640.f, 92.f}, .position = {0.f, 400.f}},
                                                  .sprite = "btn_orange",
                                                  .type = engine::ImageType::Sliced,
                                                  .raycastTarget = false});
    popUp.bonusTxt =
        &Widgets::CreateText(scene, "BonusTxt", &ribbon.transform(),
                             {.rect = engine::RectDef::Stretch(), .fontSize = 44.f, .wrap = false});
    // The ribbon is kept as well as its text, so the whole strip can be hidden when there is no
    // bonus to show.
    popUp.bonusRibbon = &ribbon.gameObject();

    // The panel reaches from 320 down to -580, which leaves the ribbon, whose lower edge is at
    // 354, clear above it.
    engine::Transform* panel = Card(scene, body, "Panel", {940.f, 900.f}, {0.f, -130.f}, "panel", 0.6f);
    // The order gives each index its meaning: 0 for eliminations, 1 for level-ups, 2 for food
    // eaten. Code that fills the counts relies on it.
    popUp.statsTxt = {Stat(scene, panel, "swords", "end.eliminations", -290.f),
                      Stat(scene, panel, "level_up", "end.levelUps", 0.f),
                      Stat(scene, panel, "food", "end.eaten", 290.f)};

    Icon(scene, panel, "gold", {110.f, 110.f}, {-330.f, 160.f});
    // Aligned left, so the amount keeps its distance from the coin icon however many digits it
    // has.
    popUp.earningTxt = &Widgets::CreateText(scene, "EarningTxt", panel,
                                            {.rect = {.size = {300.f, 100.f}, .position = {-120.f, 160.f}},
                                             .text = "+0",
                                             .fontSize = 76.f,
                                             .color = {0.88f, 0.6f, 0.f, 1.f},
                                             .alignment = engine::TextAlign::MiddleLeft,
                                             .wrap = false});
    Icon(scene, panel, "gem", {96.f, 96.f}, {150.f, 160.f});
    popUp.gemEarningsTxt = &Widgets::CreateText(scene, "GemEarningsTxt", panel,
                                                {.rect = {.size = {200.f, 100.f}, .position = {310.f, 160.f}},
                                                 .text = "+0",
                                                 .fontSize = 70.f,
                                                 .color = {0.1f, 0.5f, 0.85f, 1.f},
                                                 .alignment = engine::TextAlign::MiddleLeft,
                                                 .wrap = false});

    MultiplierBar(scene, panel, popUp);

    popUp.claimBtn = &Widgets::CreateButton(scene, "ClaimBtn", panel,
                                            {.rect = {.size = {640.f, 160.f}, .position = {0.f, -170.f}}});
    engine::Transform* claim = &popUp.claimBtn->transform();
    Icon(scene, claim, "video", {96.f, 96.f}, {-230.f, 6.f});
    Icon(scene, claim, "gold", {84.f, 84.f}, {-120.f, 6.f});
    // This is a separate text from earningTxt, so the panel can go on showing the plain earnings
    // while the button shows the multiplied amount.
    popUp.multipliedEarningTxt =
        &Widgets::CreateText(scene, "MultipliedEarningTxt", claim,
                             {.rect = {.size = {380.f, 110.f}, .position = {110.f, 6.f}},
                              .text = "+0",
                              .fontSize = 72.f,
                              .alignment = engine::TextAlign::MiddleLeft,
                              .wrap = false});

    popUp.gemBtn = &Widgets::CreateButton(
        scene, "GemMultiplierBtn", panel,
        {.rect = {.size = {480.f, 124.f}, .position = {0.f, -345.f}}, .sprite = "btn_blue"});
    engine::Transform* gem = &popUp.gemBtn->transform();
    Icon(scene, gem, "video", {76.f, 76.f}, {-170.f, 4.f});
    Icon(scene, gem, "gem", {76.f, 76.f}, {-80.f, 4.f});
    popUp.gemEarningMultiplierTxt =
        &Widgets::CreateText(scene, "GemEarningMultiplierTxt", gem,
                             {.rect = {.size = {250.f, 100.f}, .position = {100.f, 4.f}},
                              .text = "+0",
                              .fontSize = 58.f,
                              .alignment = engine::TextAlign::MiddleLeft,
                              .wrap = false});
    // Faded while the match earned no gem to multiply; a tap says so.
    popUp.gemBtn->SetRefusedListener([](engine::Button& b) {
        // Looks the state up at the moment of the tap, not when the pop-up is built, so the answer
        // fits the match just played.
        const Gamification* g = Gamification::Instance;
        // The note appears only if elimination gems were not earned or the multiplied amount is
        // zero. A button refused for some other reason, while there are gems to multiply, stays
        // silent.
        if (g && !(g->didEarnEliminationGems() && g->multipliedMatchGemEarning() > 0))
            RefusalNote::Refuse(b, "refusal.noGemsEarned");
    });
    // The group is added first because the player needs it as its target.
    auto& gemGroup = popUp.gemBtn->gameObject().AddComponent<engine::CanvasGroup>();
    auto& gemPulse = popUp.gemBtn->gameObject().AddComponent<engine::AnimationPlayer>();
    gemPulse.target = &gemGroup;
    gemPulse.clips.push_back(engine::AnimationClip::Pulse("GemBtnPulse", 0.9f, 0.06f));
    // The clip is only registered here; the PopUp gets the player so that it can start and stop
    // the pulse.
    popUp.gemBtnAnim = &gemPulse;

    // Placed under the body, not the panel: its top edge is at -645, below the panel's end at
    // -580. The fill is fully transparent, so only the label is seen.
    popUp.noThanksBtn = &Widgets::CreateButton(scene, "NoThanksBtn", body,
                                               {.rect = {.size = {420.f, 110.f}, .position = {0.f, -700.f}},
                                                .sprite = "",
                                                .color = {1.f, 1.f, 1.f, 0.f},
                                                .labelId = "end.noThanks",
                                                .labelSize = 50.f,
                                                .labelColor = {0.85f, 0.88f, 0.95f, 1.f}});
    // Starts hidden, so claiming is the only choice below the bar until this button is switched
    // on.
    popUp.noThanksBtn->gameObject().SetActive(false);

    popUp.BuildFader(scene, kFadeSeconds);

    // The coins start at the earnings they pay and fly over everything into the header.
    EarningCollector& gold =
        EarningCollector::Build(scene, overlay, "LevelEndGoldCollector", Currency::Gold, &header);
    // The collector keeps a pointer to this transform, so the flight starts wherever the text
    // stands at that time.
    gold.startLocation = &popUp.earningTxt->transform();
    // Only the gold collector is given a completion event here, so the level-end earnings count as
    // done when the gold has finished, whatever the gems do.
    gold.completeEvent = GameEventType::DidCompleteLevelEndEarnings;
    EarningCollector& gems =
        EarningCollector::Build(scene, overlay, "LevelEndGemCollector", Currency::Gem, &header);
    // Gems leave from the gem button instead of the gem total in the panel.
    gems.startLocation = &popUp.gemBtn->transform();
    // Gold first, then gems; code that picks a collector by index depends on this order.
    popUp.earningCollectors = {&gold, &gems};

    // Has to follow the creation of every button above, since one added later would miss the
    // binding.
    popUp.BindButtons();
    // Hidden last, after the tree is complete and bound.
    root.gameObject().SetActive(false);
    return popUp;
}

}  // namespace Tavrin
