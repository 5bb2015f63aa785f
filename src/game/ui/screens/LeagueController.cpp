/*
 * Builds the list of leagues, keeps one row open and scrolls to the league being played. Start
 * creates the rows once and selects the active one; later shows go through OnEnable, which
 * refreshes the rows and moves the selection if the league has changed meanwhile. A row handles
 * its own selection and then reports to DidSelectItem, which closes the previous row and shifts
 * the rows below. The controller also owns the lookup of opponent pictures that the rows borrow
 * from each other.
 */
#include "game/ui/screens/LeagueController.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/state/Gamification.h"
#include "game/state/LeagueManager.h"
#include "game/ui/kit/ScreenKit.h"
#include "game/ui/screens/LeagueListItem.h"

namespace Tavrin {

namespace {

/// Extra room the selected row takes below it.
constexpr float kSelectedExtra = 90.f;

}  // namespace

LeagueController& LeagueController::Build(engine::Scene& scene, engine::Transform* canvas) {
    engine::Scene::Batch batch(scene);
    const ScreenKit::ListScreen parts =
        ScreenKit::BuildListScreen(scene, "LeagueController", canvas, "leagues.title");
    LeagueController& screen = parts.root.gameObject().AddComponent<LeagueController>();
    engine::ScrollRect& list = parts.list;
    screen.scrollRect = &list;
    screen.itemContainer = list.content;
    // A closed row is 144 high, so a pitch of 160 leaves a gap of 16.
    screen.itemHeight = 160.f;
    screen.verticalPadding = {16.f, 16.f};
    screen.listItemTemplate = [](engine::Scene& s, engine::Transform* parent) -> LeagueListItem& {
        return LeagueListItem::Create(s, parent);
    };
    return screen;
}

// The id counts from 1. The league manager has the first say, then the general league value; with
// no game state at all the answer is league 1.
int LeagueController::activeLeagueID() const {
    const Gamification* g = Gamification::Instance;
    if (!g) return 1;
    return g->leagueManager ? g->leagueManager->activeLeagueID : g->league();
}

void LeagueController::Start() {
    const Gamification* g = Gamification::Instance;
    if (g && listItemTemplate && itemContainer) {
        const int count = static_cast<int>(g->gameSettings().progression.leagues.size());
        for (int i = 0; i < count; ++i) {
            LeagueListItem& item = listItemTemplate(scene(), &itemContainer->transform());
            // The controller must be set before SetIndex, because that call ends in a refresh
            // which reads the star width and medal sprites from it.
            item.controller = this;
            item.SetIndex(i);
            if (auto* rt = item.gameObject().GetComponent<engine::RectTransform>())
                rt->SetAnchoredPosition({0.f, -itemHeight * static_cast<float>(i) - verticalPadding[0]});
            item.transform().SetLocalScale(glm::vec3(1.f));
            items.push_back(&item);
        }
        // Room for the opened row is included from the start, so selecting does not change the
        // height: ten leagues give 80 + 1600 + 90 = 1770.
        SetContentHeight(itemHeight * 0.5f + itemHeight * static_cast<float>(count) + kSelectedExtra);
    }
    // Until this is set OnEnable returns at once, as there are no rows to refresh.
    didBuild_ = true;
    AutoScroll();
    ScrolledController::Start();
    SelectActive();
}

void LeagueController::OnEnable() {
    if (!didBuild_) return;
    Refresh(true);
    // Comparing ids avoids reselecting an unchanged league, which would switch the league again
    // and play the tap sound.
    if (selectedItem && selectedItem->id() != activeLeagueID()) {
        selectedItem->DeselectHandler();
        SelectActive();
    }
}

void LeagueController::SelectActive() {
    const int index = activeLeagueID() - 1;
    // A league beyond the list has no row: nothing is selected then.
    if (index >= 0 && index < static_cast<int>(items.size()))
        items[static_cast<size_t>(index)]->SelectHandler();
}

void LeagueController::Refresh(bool shallAutoScroll) {
    for (LeagueListItem* item : items) item->Refresh();
    if (shallAutoScroll) AutoScroll();
}

void LeagueController::AutoScroll() {
    if (items.empty()) return;
    const int active = activeLeagueID();
    // Two rows are left above the active one: league 5 gives index 2, the row of league 3. Leagues
    // 1 and 2 start at the top, and an id beyond the list stops at the last row.
    const size_t index = std::min(items.size() - 1, static_cast<size_t>(active > 2 ? active - 3 : 0));
    // Leftover scroll motion is stopped first, so that it cannot carry the list away from the new
    // position.
    if (scrollRect) scrollRect->StopMovement();
    ScrollTo(items[index]->transform());
    if (scrollRect) scrollRect->Clamp();
}

void LeagueController::DidSelectItem(LeagueListItem& item) {
    // A tap on the row already open must not deselect it, since the row has just shown its frame
    // again before calling here.
    if (selectedItem && selectedItem != &item) selectedItem->DeselectHandler();
    // Turns true after the picked row is placed, so that row keeps its place and the later ones
    // drop by 90. With row 2 picked, it sits at -336 and row 3 at -586; the open row is 234 high,
    // which keeps the gap at 16.
    bool below = false;
    for (size_t k = 0; k < items.size(); ++k) {
        if (auto* rt = items[k]->gameObject().GetComponent<engine::RectTransform>())
            rt->SetAnchoredPosition({0.f, -itemHeight * static_cast<float>(k) - verticalPadding[0] -
                                              (below ? kSelectedExtra : 0.f)});
        if (items[k] == &item) below = true;
    }
    selectedItem = &item;
}

// A picture is made at the first request for its level and then reused. It starts under this
// screen, and the asking row moves it into its own container, so it can be seen in one row at a
// time.
engine::Image& LeagueController::GetImageForCharacter(int level) {
    auto it = characterImages_.find(level);
    if (it != characterImages_.end()) return *it->second;
    char name[16];
    std::snprintf(name, sizeof name, "Image-%03d", level);
    const Gamification* g = Gamification::Instance;
    engine::Image& image =
        engine::Widgets::CreateImage(scene(), name, &transform(),
                                     {.rect = {.size = {341.f, 341.f}},
                                      .sprite = g ? g->GetCharacterSprite(level) : std::string(),
                                      .preserveAspect = true,
                                      .raycastTarget = false});
    // 341 × 0.225 = 76.725, the step at which the rows place the pictures.
    image.transform().SetLocalScale({0.225f, 0.225f, 1.f});
    characterImages_.emplace(level, &image);
    return image;
}

}  // namespace Tavrin
