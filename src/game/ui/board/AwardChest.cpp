/*
 * Runs the opening of a card chest over the merge board. Show takes the levels from Economy, lays
 * out one card per level and starts their reveals one after another. Each card then asks
 * SlotPosition where to fly and reports to CardDidLocate when done. activeCards holds the cards
 * still on their way, and the chest closes when it empties.
 */
#include "game/ui/board/AwardChest.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/frame/EventManager.h"
#include "game/state/Economy.h"
#include "game/state/Gamification.h"
#include "game/ui/board/AwardCard.h"
#include "game/ui/board/MergeManager.h"
#include "game/ui/board/MergeSlot.h"
#include "game/ui/kit/ScreenKit.h"

namespace Tavrin {

AwardChest& AwardChest::Build(engine::Scene& scene, engine::Transform* parent, MergeManager* board,
                              int cardCount) {
    using engine::Widgets;
    engine::Scene::Batch batch(scene);
    engine::RectTransform& holder =
        Widgets::CreateRect(scene, "AwardChest", parent, engine::RectDef::Stretch());
    AwardChest& chest = holder.gameObject().AddComponent<AwardChest>();
    chest.mergeManager = board;
    chest.spacing = 30.f;
    // The dim backdrop keeps the board's own buttons out of reach while the cards fly.
    engine::Image& view =
        Widgets::CreateImage(scene, "ChestView", &holder.transform(),
                             {.rect = engine::RectDef::Stretch(), .color = {0.02f, 0.03f, 0.08f, 0.6f}});
    chest.view_ = &view.transform();
    ScreenKit::Icon(scene, "Chest", chest.view_, {.size = {300.f, 300.f}, .position = {0.f, 520.f}}, "gift");
    // These cards are reused by every Show, so cardCount is the most a single chest can present.
    for (int i = 0; i < cardCount; ++i) {
        AwardCard& card = AwardCard::Create(scene, chest.view_);
        // Show keeps this height and replaces only the x position.
        card.gameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.f, 160.f});
        chest.cards.push_back(&card);
    }
    view.gameObject().SetActive(false);
    return chest;
}

// Also false when a parent of the view is inactive.
bool AwardChest::isShown() const {
    return view_ && view_->gameObject().activeInHierarchy();
}

void AwardChest::Show() {
    Gamification* g = Gamification::Instance;
    if (!g || cards.empty() || !view_) return;
    view_->gameObject().SetActive(true);
    // Clears what an earlier chest left, including cards this one will not use.
    for (AwardCard* card : cards) card->gameObject().SetActive(false);
    std::vector<int> levels = Economy::cardRewardFormation();
    // Keeps every index below inside cards; levels beyond the last card are dropped.
    if (levels.size() > cards.size()) levels.resize(cards.size());
    const int n = static_cast<int>(levels.size());
    // With no card to report back, nothing would ever close the view, so it is hidden again here.
    if (n == 0) {
        view_->gameObject().SetActive(false);
        return;
    }
    auto* first = cards.front()->gameObject().GetComponent<engine::RectTransform>();
    const float w = first->size().x;
    const float y = first->anchoredPosition().y;
    for (int i = 0; i < n; ++i) {
        AwardCard& card = *cards[static_cast<size_t>(i)];
        card.chest = this;
        card.targetSlotIndex = -1;
        // Undoes the shrinking of the last flight, which works from the current scale.
        card.transform().SetLocalScale(glm::vec3(1.f));
        // Centres the row on x = 0. Three cards 260 wide with spacing 30 make a row of 840, so
        // their centres lie at 130 - 420 = -290, then 0 and 290.
        card.gameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition(
            {w / 2.f - (w * n + spacing * (n - 1)) / 2.f + (w + spacing) * i, y});
        card.SetLevel(levels[static_cast<size_t>(i)]);
        // The card's routine runs on the chest: the card itself is hidden until its turn.
        StartRoutine(card.Show(0.25f * static_cast<float>(i)));
        activeCards.push_back(&card);
    }
    // Runs after the cut to the number of cards, so only levels that have a card are counted.
    g->CountChestPurchases(levels);
    EventManager::Instance->SendEvent(SoundEventType::CardDrop);
}

// Looks the slot up by its formation index, not by its place in activeSlots, and aims half a unit
// below it. Without a matching slot the card flies to the chest's own position.
glm::vec3 AwardChest::SlotPosition(int formationIndex) const {
    if (mergeManager)
        for (const MergeSlot* slot : mergeManager->activeSlots)
            if (slot->index == formationIndex)
                return slot->transform().position() + glm::vec3(0.f, -0.5f, 0.f);
    return transform().position();
}

void AwardChest::CardDidLocate(AwardCard& card) {
    // Only the waiting list shrinks; the card stays in cards for the next chest.
    activeCards.erase(std::remove(activeCards.begin(), activeCards.end(), &card), activeCards.end());
    if (!activeCards.empty()) return;
    if (view_) view_->gameObject().SetActive(false);
    // Done once, after the last landing, when the formation holds all the new cards.
    if (mergeManager) mergeManager->UpdatePurchaseButton();
}

}  // namespace Tavrin
