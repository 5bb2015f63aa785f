/*
 * The panel, the medal slots and an empty scrolling list are made in Build, while the arena items
 * wait for the first opening, when BuildShop creates them from the atlas pictures. An item's place
 * in the sorted list is also the key of its stored state in Gamification, so sorting, counting and
 * filtering must agree. Later openings keep the items and only read their states again. Opening
 * and closing also hide and show the game menu, as a pair.
 */
#include "game/ui/popups/EnvironmentShopPopUp.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/frame/EventManager.h"
#include "game/state/Gamification.h"
#include "game/ui/kit/ScreenKit.h"
#include "game/ui/popups/EnvironmentItem.h"
#include "game/ui/popups/MedalShopSlot.h"

namespace Tavrin {

EnvironmentShopPopUp& EnvironmentShopPopUp::Build(engine::Scene& scene, engine::Transform* canvas) {
    engine::Scene::Batch batch(scene);
    engine::RectTransform& root = ScreenKit::Root(scene, "EnvironmentShopPopUp", canvas);
    EnvironmentShopPopUp& popUp = root.gameObject().AddComponent<EnvironmentShopPopUp>();
    popUp.type = PopUpType::EnvironmentShop;
    engine::RectTransform& panel =
        ScreenKit::Panel(scene, &root.transform(), {1020.f, 1600.f}, {0.f, -70.f}, "shop.title");
    popUp.content = &panel.gameObject();
    engine::Transform* body = &panel.transform();
    ScreenKit::Label(scene, "MedalShopTxt", body, ScreenKit::TopRow({900.f, 60.f}, -160.f), "shop.medalShop",
                     44.f, ScreenKit::kMuted);
    // The loop number serves as the Medal value and as the place in medalSlots, so both follow the
    // enum's order.
    for (int i = 0; i < 3; ++i) {
        MedalShopSlot& slot = MedalShopSlot::Create(scene, body, static_cast<Medal>(i));
        if (auto* rt = slot.gameObject().GetComponent<engine::RectTransform>()) {
            rt->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
            rt->SetPivot({0.5f, 1.f});
            // Gives x = -310, 0 and 310; with slots 290 wide that leaves 20 units between
            // neighbours.
            rt->SetAnchoredPosition({310.f * static_cast<float>(i - 1), -225.f});
        }
        popUp.medalSlots[static_cast<size_t>(i)] = &slot;
    }
    ScreenKit::Label(scene, "ArenasTxt", body, ScreenKit::TopRow({900.f, 60.f}, -695.f), "shop.arenas", 44.f,
                     ScreenKit::kMuted);
    engine::ScrollRect& list = ScreenKit::List(scene, body,
                                               {.size = {960.f, 810.f},
                                                .position = {0.f, 30.f},
                                                .anchorMin = {0.5f, 0.f},
                                                .anchorMax = {0.5f, 0.f},
                                                .pivot = {0.5f, 0.f}});
    popUp.environmentsContent = list.content;
    // BuildShop creates items only through this function and returns early while it is unset.
    popUp.environmentItemTemplate = [](engine::Scene& s, engine::Transform* parent) -> EnvironmentItem& {
        return EnvironmentItem::Create(s, parent);
    };
    popUp.gridStartPos = {25.f, -10.f};
    popUp.gridSpacing = {470.f, 550.f};
    popUp.colCount = 2;
    // Comes after the panel and slots exist, because BindButtons walks the children once; arena
    // items added later by BuildShop are not reached by it.
    popUp.BindButtons();
    return popUp;
}

// An early return leaves environmentItems empty, so the next opening tries again.
void EnvironmentShopPopUp::BuildShop() {
    Gamification* g = Gamification::Instance;
    if (!g || !environmentItemTemplate || colCount <= 0) return;
    if (environmentAtlas.empty() && loadAtlas) environmentAtlas = loadAtlas();
    // Sorts a copy, so the atlas keeps its own order. The order by name decides each arena's
    // index, and a new name sorting between old ones would shift the stored states of those after
    // it.
    std::vector<Picture> pictures = environmentAtlas;
    std::sort(pictures.begin(), pictures.end(),
              [](const Picture& a, const Picture& b) { return a.name < b.name; });
    // The minimap stores the arenas' states when it is first set up; a shop opened before that stores them.
    if (g->environments.empty()) {
        // Must use the same test as the loop below, or the number of stored states would differ
        // from the number of items.
        const auto arenas = std::count_if(pictures.begin(), pictures.end(), [](const Picture& p) {
            return p.name.size() >= 3 && p.name[2] == '-';
        });
        g->CreateEnvironments(static_cast<int>(arenas));
    }
    for (const Picture& picture : pictures) {
        if (picture.name.size() < 3 || picture.name[2] != '-') continue;
        EnvironmentItem& item = environmentItemTemplate(
            scene(), environmentsContent ? &environmentsContent->transform() : nullptr);
        // Taken before the push_back, so it counts from 0 over arenas alone; skipped pictures use
        // up no index.
        const int index = static_cast<int>(environmentItems.size());
        item.index = index;
        item.SetSprite(picture.name, picture.sprite);
        item.SetState(g->GetEnvironmentState(index));
        // With two columns, index 3 falls in column 1, row 1: x = 25 + 470 = 495 and y = -10 - 550
        // = -560.
        if (auto* rt = item.gameObject().GetComponent<engine::RectTransform>())
            rt->SetAnchoredPosition({gridStartPos.x + gridSpacing.x * static_cast<float>(index % colCount),
                                     gridStartPos.y - gridSpacing.y * static_cast<float>(index / colCount)});
        item.transform().SetLocalScale(glm::vec3(1.f));
        environmentItems.push_back(&item);
    }
    // A last row that is not full is counted too, so every arena scrolls into view.
    const int rows = (static_cast<int>(environmentItems.size()) + colCount - 1) / colCount;
    // Five arenas make (5 + 1) / 2 = 3 rows, hence a height of 10 + 3 * 550 = 1660.
    if (environmentsContent)
        environmentsContent->SetHeight(std::abs(gridStartPos.y) + gridSpacing.y * static_cast<float>(rows));
}

void EnvironmentShopPopUp::RefreshEnvironmentShop() {
    const Gamification* g = Gamification::Instance;
    if (!g) return;
    for (EnvironmentItem* item : environmentItems) {
        item->SetState(g->GetEnvironmentState(item->index));
        // Runs even when the state is unchanged, since the gems may have changed since the last
        // opening.
        item->Refresh();
    }
}

void EnvironmentShopPopUp::OnOpening() {
    if (environmentItems.empty()) BuildShop();
    RefreshEnvironmentShop();
    EventManager::Instance->SendEvent(GameEventType::HideGameMenu);
}

void EnvironmentShopPopUp::OnClosing() {
    EventManager::Instance->SendEvent(GameEventType::ShowGameMenu);
}

}  // namespace Tavrin
