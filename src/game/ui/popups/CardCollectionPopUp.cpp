/*
 * Fills a scrolled grid with one card per character level and keeps their locks in step with the
 * player's start level. Build lays out the panel and sets the grid's measures. Each opening runs
 * BuildCards, which makes the cards not yet in cardLib and refreshes all of them up to the highest
 * level. Opening and closing also hide and bring back the game menu through events.
 */
#include "game/ui/popups/CardCollectionPopUp.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/frame/EventManager.h"
#include "game/state/Gamification.h"
#include "game/ui/kit/ScreenKit.h"
#include "game/ui/popups/CharacterCard.h"

namespace Tavrin {

CardCollectionPopUp& CardCollectionPopUp::Build(engine::Scene& scene, engine::Transform* canvas) {
    engine::Scene::Batch batch(scene);
    engine::RectTransform& root = ScreenKit::Root(scene, "CardCollectionPopUp", canvas);
    CardCollectionPopUp& popUp = root.gameObject().AddComponent<CardCollectionPopUp>();
    popUp.type = PopUpType::CardCollection;
    engine::RectTransform& panel =
        ScreenKit::Panel(scene, &root.transform(), {1020.f, 1500.f}, {0.f, -40.f}, "cards.title");
    popUp.content = &panel.gameObject();
    engine::ScrollRect& list = ScreenKit::List(scene, &panel.transform(),
                                               {.size = {960.f, 1310.f},
                                                .position = {0.f, 30.f},
                                                .anchorMin = {0.5f, 0.f},
                                                .anchorMax = {0.5f, 0.f},
                                                .pivot = {0.5f, 0.f}});
    popUp.cardContainer = list.content;
    popUp.cardTemplate = [](engine::Scene& s, engine::Transform* parent) -> CharacterCard& {
        return CharacterCard::Create(s, parent);
    };
    // Three columns of 300 with two gaps of 30 come to 960, the width of the list, so a change to
    // the card size, the spacing or colCount has to keep that sum.
    popUp.cardWidth = CharacterCard::kSize.x;
    popUp.cardHeight = CharacterCard::kSize.y;
    popUp.cardSpacing = 30.f;
    popUp.cardStartX = 0.f;
    popUp.cardStartY = -20.f;
    popUp.colCount = 3;
    popUp.BindButtons();
    return popUp;
}

// Does nothing without the game state, a template or a positive column count, which the divisions
// below need. If the highest level grows between openings, just the new cards are made.
void CardCollectionPopUp::BuildCards() {
    Gamification* g = Gamification::Instance;
    if (!g || !cardTemplate || colCount <= 0) return;
    for (int i = 0; i < g->maxCharacterLevel(); ++i) {
        // Keys count from 0 while levels count from 1, so "Card-0" holds level 1.
        const std::string key = "Card-" + std::to_string(i);
        auto it = cardLib.find(key);
        if (it == cardLib.end()) {
            CharacterCard& card =
                cardTemplate(scene(), cardContainer ? &cardContainer->transform() : nullptr);
            // The column is the remainder and the row the quotient. With the measures from Build,
            // card 4 lands in column 1, row 1, at x 330 and y -430.
            if (auto* rt = card.gameObject().GetComponent<engine::RectTransform>())
                rt->SetAnchoredPosition(
                    {cardStartX + (cardWidth + cardSpacing) * static_cast<float>(i % colCount),
                     cardStartY - (cardSpacing + cardHeight) * static_cast<float>(i / colCount)});
            card.transform().SetLocalScale(glm::vec3(1.f));
            // The rows' gaps and the top margin are counted too, so the last row scrolls fully into view.
            containerHeight =
                std::abs(cardStartY) + (cardHeight + cardSpacing) * static_cast<float>(i / colCount + 1);
            card.Build(g->GetCharacterSprite(i + 1), i + 1);
            it = cardLib.emplace(key, &card).first;
        }
        // Index i stands for level i + 1, so a start level of 3 unlocks indices 0 to 2.
        it->second->UpdateState(i < g->playerStartLevel());
    }
    // The height is a member because later openings that make no card still apply it. Seven cards
    // in three columns fill three rows, giving 20 + 3 * 410 = 1250.
    if (cardContainer) cardContainer->SetHeight(containerHeight);
}

// The cards are refreshed at each opening, so a start level raised since the last one shows. The
// event needs a live EventManager.
void CardCollectionPopUp::OnOpening() {
    BuildCards();
    EventManager::Instance->SendEvent(GameEventType::HideGameMenu);
}

void CardCollectionPopUp::OnClosing() {
    EventManager::Instance->SendEvent(GameEventType::ShowGameMenu);
}

}  // namespace Tavrin
