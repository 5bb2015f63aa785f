/*
 * Builds the strip of four currency pills and works out the numbers they show. Each number is the
 * balance stored in Gamification less the sum held back for that currency. EarningCollector calls
 * Hold once a payment is stored, then Release and Punch as icons land, and sends a refresh event;
 * Hold and Release themselves leave the texts alone. Start and Refresh use the groups and texts
 * that Build wires in, so those must be set first.
 */
#include "game/ui/kit/EarningsController.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/frame/Utilities.h"
#include "game/state/Gamification.h"

namespace Tavrin {

namespace {

// Gives currency - 1: gold 0, gem 1, card 2, ruby 3. Currency::None would be clamped onto a real
// slot, so the callers turn it away first.
size_t Index(Currency currency) {
    return static_cast<size_t>(std::clamp(static_cast<int>(currency) - 1, 0, 3));
}

// What the header keeps of one pill: the object to show or hide, the number to rewrite, and the
// icon, which is both the landing place and what Punch scales.
struct Group {
    engine::GameObject* group;
    engine::Text* text;
    engine::Transform* icon;
};

// A rounded pill with its icon standing over the left end and the number beside it.
Group BuildGroup(engine::Scene& scene, engine::Transform* parent, const std::string& name, const char* sprite,
                 float x) {
    using engine::Widgets;
    engine::RectTransform& root =
        Widgets::CreateRect(scene, name, parent, {.size = {236.f, 84.f}, .position = {x, 0.f}});
    Widgets::CreateImage(scene, "Shadow", &root.transform(),
                         {.rect = {.size = {236.f, 84.f}, .position = {0.f, -6.f}},
                          .sprite = "panel_dark",
                          .color = {0.f, 0.f, 0.f, 0.35f},
                          .type = engine::ImageType::Sliced,
                          .raycastTarget = false});
    Widgets::CreateImage(scene, "Pill", &root.transform(),
                         {.rect = engine::RectDef::Stretch(),
                          .sprite = "panel_dark",
                          .color = {1.f, 1.f, 1.f, 0.92f},
                          .type = engine::ImageType::Sliced,
                          .raycastTarget = false});
    engine::Image& icon = Widgets::CreateImage(scene, "Icon", &root.transform(),
                                               {.rect = {.size = {96.f, 96.f}, .position = {-104.f, 0.f}},
                                                .sprite = sprite,
                                                .raycastTarget = false});
    engine::Text& text = Widgets::CreateText(scene, "Txt", &root.transform(),
                                             {.rect = {.size = {170.f, 70.f}, .position = {22.f, 0.f}},
                                              .text = "0",
                                              .fontSize = 44.f,
                                              .wrap = false});
    return {&root.gameObject(), &text, &icon.transform()};
}

}  // namespace

EarningsController& EarningsController::Build(engine::Scene& scene, engine::Transform* canvas) {
    using engine::Widgets;
    engine::Scene::Batch batch(scene);
    engine::RectTransform& strip = Widgets::CreateRect(scene, "EarningsHeader", canvas,
                                                       {.size = {1080.f, 120.f},
                                                        .position = {0.f, -78.f},
                                                        .anchorMin = {0.5f, 1.f},
                                                        .anchorMax = {0.5f, 1.f}});
    EarningsController& header = strip.gameObject().AddComponent<EarningsController>();
    const Group gold = BuildGroup(scene, &strip.transform(), "Golds", "gold", -384.f);
    const Group gem = BuildGroup(scene, &strip.transform(), "Gems", "gem", -128.f);
    const Group ruby = BuildGroup(scene, &strip.transform(), "Rubies", "ruby", 128.f);
    const Group card = BuildGroup(scene, &strip.transform(), "Cards", "card", 384.f);
    header.golds = gold.group;
    header.goldTxt = gold.text;
    header.gems = gem.group;
    header.gemTxt = gem.text;
    header.rubies = ruby.group;
    header.rubyTxt = ruby.text;
    header.cards = card.group;
    header.cardTxt = card.text;
    // Currency order, with card before ruby, not the left-to-right order on screen. Index relies
    // on it: swapping the last two would send rubies to the card icon.
    header.targets = {gold.icon, gem.icon, card.icon, ruby.icon};
    return header;
}

void EarningsController::Start() {
    golds->SetActive(true);
    gems->SetActive(golds->activeSelf());
    Refresh();
}

void EarningsController::Refresh() {
    const Gamification* g = Gamification::Instance;
    if (!g) return;
    // What is still flying shows when it lands; a number never reads below 0.
    auto shown = [this](int64_t stored, Currency currency) {
        // With 500 stored and 120 held this gives 380. If spending brings the stored amount down
        // to 100 while 120 is still held, it gives 0.
        return std::max<int64_t>(0, stored - held(currency));
    };
    // The held gold must be in the same stored unit as gold(), or the subtraction would mix
    // scales; the coefficient only enters when the result is formatted.
    goldTxt->SetText(Utilities::ShortenNumberToThousands(shown(g->gold(), Currency::Gold), g->coefficient()));
    gemTxt->SetText(Utilities::ShortenNumberToThousands(shown(g->gem(), Currency::Gem), 0));
    const int64_t card = shown(g->card(), Currency::Card);
    cardTxt->SetText(Utilities::ShortenNumberToThousands(card, 0));
    rubyTxt->SetText(std::to_string(shown(g->ruby(), Currency::Ruby)));
    // Tests the stored balance, not the shown one, so the group is already up while its credits
    // are still held back.
    cards->SetActive(g->card() > 0);
}

void EarningsController::Hold(Currency currency, int64_t amount) {
    if (currency == Currency::None || amount <= 0) return;
    held_[Index(currency)] += amount;
}

void EarningsController::Release(Currency currency, int64_t amount) {
    if (currency == Currency::None) return;
    int64_t& held = held_[Index(currency)];
    // Releasing 50 from a hold of 30 leaves 0; a negative hold would make the header show more
    // than is stored.
    held = std::max<int64_t>(0, held - amount);
}

int64_t EarningsController::held(Currency currency) const {
    return currency == Currency::None ? 0 : held_[Index(currency)];
}

void EarningsController::Punch(Currency currency) {
    engine::Transform* icon = Target(currency);
    if (!icon) return;
    engine::Tweener& tweener = engine::Tweener::For(scene());
    // A coin landing on a swelling icon starts the swell again from its normal size.
    tweener.Cancel(icon->gameObject());
    // Cancelling leaves the icon at whatever size it had reached, and the ping-pong returns to the
    // size it starts from, so without this reset repeated landings could leave the icon enlarged.
    icon->SetLocalScale(glm::vec3(1.f));
    tweener.Scale(*icon, glm::vec3(kPunchScale), kPunchSeconds).SetPingPong(1);
}

engine::Transform* EarningsController::Target(Currency currency) const {
    return currency == Currency::None ? nullptr : targets[Index(currency)];
}

}  // namespace Tavrin
