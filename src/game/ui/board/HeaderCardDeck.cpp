/*
 * Shows the waiting card levels from Gamification as a row of thumbnails that is laid out from its
 * right end. Build creates a fixed number of identical thumbnails, a background and a badge;
 * CollectCards gathers the thumbnails once, and Refresh fills, places or hides them from the
 * current deck. Nothing here watches the deck, so Refresh has to be called after each change to
 * it. When there are more cards than thumbnails, the row moves left to make room for a badge with
 * the number left over.
 */
#include "game/ui/board/HeaderCardDeck.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/state/Gamification.h"
#include "game/ui/kit/ScreenKit.h"

namespace Tavrin {

// The thumbnail count is fixed here and becomes the most cards the row can show; Refresh creates
// none. The background and the badge are optional to Refresh, which checks each pointer before
// use.
HeaderCardDeck& HeaderCardDeck::Build(engine::Scene& scene, engine::Transform* parent, int thumbnails) {
    using engine::Widgets;
    engine::Scene::Batch batch(scene);
    // Centred between the menu's two columns, under the currency header and clear of the character's head;
    // the row grows leftwards from its right end.
    const engine::RectDef right{.size = {0.f, 124.f},
                                .position = {280.f, -150.f},
                                .anchorMin = {0.5f, 1.f},
                                .anchorMax = {0.5f, 1.f},
                                .pivot = {1.f, 1.f}};
    // The holder has no width: it marks the right end from which everything inside is measured, so
    // x positions in the row are negative.
    engine::RectTransform& holder = Widgets::CreateRect(scene, "HeaderCardDeck", parent, right);
    HeaderCardDeck& deck = holder.gameObject().AddComponent<HeaderCardDeck>();
    // Pivoted at its right edge, so that SetWidth in Refresh stretches it to the left and the
    // right end stays put.
    deck.background = Widgets::CreateImage(scene, "Background", &holder.transform(),
                                           {.rect = {.size = {0.f, 124.f},
                                                     .anchorMin = {1.f, 0.5f},
                                                     .anchorMax = {1.f, 0.5f},
                                                     .pivot = {1.f, 0.5f}},
                                            .sprite = "panel_dark",
                                            .color = {1.f, 1.f, 1.f, 0.85f},
                                            .type = engine::ImageType::Sliced,
                                            .raycastTarget = false})
                          .rectTransform();
    engine::RectTransform& container = Widgets::CreateRect(
        scene, "Cards", &holder.transform(),
        {.size = {0.f, 124.f}, .anchorMin = {1.f, 0.5f}, .anchorMax = {1.f, 0.5f}, .pivot = {1.f, 0.5f}});
    deck.cardContainer = &container.transform();
    deck.spacing = 104.f;
    deck.padding = 8.f;
    // The badge covers -84 to -8. Moving the row by 90 puts the rightmost card's centre at -158
    // and its right edge at -110, clear of the badge.
    deck.badgeMargin = 90.f;
    // The centre of the rightmost card when there is no badge: -8 - 60 = -68.
    deck.startX = -deck.padding - 60.f;
    for (int i = 0; i < thumbnails; ++i) {
        engine::Image& card = Widgets::CreateImage(
            scene, "Card", deck.cardContainer,
            {.rect = {.size = {96.f, 108.f}, .anchorMin = {1.f, 0.5f}, .anchorMax = {1.f, 0.5f}},
             .sprite = "slot",
             .color = {0.36f, 0.5f, 0.86f, 1.f},
             .type = engine::ImageType::Sliced,
             .raycastTarget = false});
        // "Avatar" and "LevelTxt" are looked up by name later. Both lookups tolerate a miss, so a
        // renamed child would simply stop updating without an error.
        ScreenKit::Icon(scene, "Avatar", &card.transform(), {.size = {84.f, 84.f}, .position = {0.f, 8.f}},
                        "card");
        ScreenKit::Label(scene, "LevelTxt", &card.transform(),
                         {.size = {96.f, 36.f},
                          .position = {0.f, 2.f},
                          .anchorMin = {0.5f, 0.f},
                          .anchorMax = {0.5f, 0.f},
                          .pivot = {0.5f, 0.f}},
                         "", 30.f);
    }
    engine::Text* count = nullptr;
    engine::Image& badge = Widgets::CreateImage(scene, "Badge", &holder.transform(),
                                                {.rect = {.size = {76.f, 76.f},
                                                          .position = {-deck.padding, 0.f},
                                                          .anchorMin = {1.f, 0.5f},
                                                          .anchorMax = {1.f, 0.5f},
                                                          .pivot = {1.f, 0.5f}},
                                                 .sprite = "badge",
                                                 .raycastTarget = false});
    count = &ScreenKit::Label(scene, "BadgeTxt", &badge.transform(), engine::RectDef::Stretch(), "", 40.f);
    deck.badge = &badge.gameObject();
    deck.badgeTxt = count;
    badge.gameObject().SetActive(false);
    return deck;
}

// Runs once, even if there is no container yet: the flag is set first, so thumbnails added
// afterwards are not picked up.
void HeaderCardDeck::CollectCards() {
    didCollect_ = true;
    if (!cardContainer) return;
    const auto& children = cardContainer->children();
    // The last child is the first thumbnail.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* rt = (*it)->gameObject().GetComponent<engine::RectTransform>();
        if (!rt) continue;
        cards.push_back(rt);
        engine::Transform* label = (*it)->Find("LevelTxt");
        // A thumbnail without a label is stored with null, and Refresh then leaves out its text.
        levelLabels[rt] = label ? label->gameObject().GetComponent<engine::Text>() : nullptr;
    }
}

void HeaderCardDeck::Start() {
    if (!didCollect_) CollectCards();
    Refresh();
}

// May be called before Start, hence its own check for collected cards. Without a Gamification
// instance it leaves the row as it was.
void HeaderCardDeck::Refresh() {
    if (!didCollect_) CollectCards();
    const Gamification* g = Gamification::Instance;
    if (!g) return;
    const std::vector<int>& deck = g->cardDeck;
    const int d = static_cast<int>(deck.size());
    const int t = static_cast<int>(cards.size());
    // k is the number of places in use. With 6 cards and 4 thumbnails, k is 4 and m is 90; with 2
    // cards, k is 2 and m is 0.
    const int k = std::min(d, t);
    const float m = d > t ? badgeMargin : 0.f;
    if (d == 0) {
        // An empty deck hides the children but not the holder itself, so the component's own
        // object stays active. The background and container are switched on again below once there
        // are cards.
        for (engine::Transform* child : transform().children()) child->gameObject().SetActive(false);
        return;
    }
    if (background) background->gameObject().SetActive(true);
    if (cardContainer) cardContainer->gameObject().SetActive(true);
    for (int i = 0; i < t; ++i) {
        engine::RectTransform* card = cards[static_cast<size_t>(i)];
        // The bounds test comes first, so the deck is not read past its end. An entry of zero or
        // less hides its thumbnail but still keeps its place in the row.
        const bool shown = i < d && deck[static_cast<size_t>(i)] > 0;
        card->gameObject().SetActive(shown);
        if (!shown) continue;
        if (engine::Text* label = levelLabels[card])
            label->SetText(std::to_string(deck[static_cast<size_t>(i)]));
        if (engine::Transform* avatar = card->transform().Find("Avatar"))
            if (auto* image = avatar->gameObject().GetComponent<engine::Image>())
                image->SetSprite(g->GetCharacterSprite(deck[static_cast<size_t>(i)]));
        // The first card is leftmost and the last lies at the right end. With 2 cards they sit at
        // -68 - 104 = -172 and -68; with 6 cards the four shown run from -470 to -158.
        card->SetAnchoredPosition({startX - spacing * static_cast<float>(k - 1 - i) - m, 0.f});
    }
    // One spacing more than the places in use, plus padding on both sides: 16 + 104 * 3 = 328 for
    // 2 cards, 16 + 104 * 5 + 90 = 626 for 6.
    if (background) background->SetWidth(padding * 2.f + spacing * static_cast<float>(k + 1) + m);
    if (badge) badge->SetActive(d > t);
    // The number counts the cards without a thumbnail, so 6 cards on 4 thumbnails give "+2".
    if (badgeTxt && d > t) badgeTxt->SetText("<size=32>+</size>" + std::to_string(d - t));
}

}  // namespace Tavrin
