/*
 * Gives the list screens their shared closing, sizing and scrolling. Closing deactivates the
 * object, and OnDisable then asks for the game menu, so hiding a screen by another route brings
 * the menu back too.
 */
#include "game/ui/screens/ScrolledController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/frame/EventManager.h"

namespace Tavrin {

namespace {

// Searches depth first and returns the first match, or null when no descendant has the name.
engine::Transform* FindDeep(engine::Transform& root, const std::string& name) {
    if (engine::Transform* t = root.Find(name)) return t;
    for (engine::Transform* child : root.children())
        if (engine::Transform* t = FindDeep(*child, name)) return t;
    return nullptr;
}

}  // namespace

void ScrolledController::Start() {
    engine::Transform* close = FindDeep(transform(), "CloseBtn");
    if (!close) return;
    if (auto* button = close->gameObject().GetComponent<engine::Button>())
        button->AddListener([this](engine::Button&) { CloseHandler(); });
}

void ScrolledController::CloseHandler() {
    gameObject().SetActive(false);
}

void ScrolledController::OnDisable() {
    // The event manager may be absent when the screen is disabled, so it is checked first.
    if (EventManager::Instance) EventManager::Instance->SendEvent(GameEventType::ShowGameMenu);
}

void ScrolledController::SetContentHeight(float height) {
    if (itemContainer) itemContainer->SetHeight(height);
}

void ScrolledController::AdjustContentSize(int count) {
    // Leaves half a row spare at the end: 4 rows of 100 give a height of 450.
    SetContentHeight(itemHeight * static_cast<float>(count) + itemHeight * 0.5f);
}

void ScrolledController::ScrollTo(const engine::Transform& target) {
    if (!scrollRect || !itemContainer) return;
    // The layout is always current (rectangles are computed when read), so there is nothing to bring up to
    // date.
    const float gap = verticalPadding.empty() ? 0.f : verticalPadding[0];
    const engine::Transform& window = scrollRect->transform();
    const glm::vec3 content = itemContainer->transform().position();
    // Both points are taken in the window's space, so their difference does not depend on the
    // current scroll. With the content at y 50, the row at -150 and a gap of 10, the new y is 50 -
    // (-140) = 190.
    const glm::vec3 a = window.InverseTransformPoint(content);
    // The gap is in canvas pixels, which are the window's local units.
    glm::vec3 b = window.InverseTransformPoint({content.x, target.position().y, target.position().z});
    b.y += gap;
    itemContainer->SetAnchoredPosition({a.x - b.x, a.y - b.y});
}

}  // namespace Tavrin
