/*
 * Turns presses of Escape, Enter and Space into clicks on buttons found by name on the main
 * canvas. Update compares each key's press count with the one last seen, then asks Reachable for a
 * button from the list that belongs to the key. Reachable gathers the usable buttons and accepts
 * one only if it is not faded out and a raycast at its centre reaches it.
 */
#include "game/ui/kit/ScreenKeys.h"

#include "engine/core/DepthFirst.h"
#include "engine/core/GameObject.h"
#include "engine/platform/KeyInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Tavrin {

namespace {

using engine::Key;
using engine::KeyInput;

// Looks at the object and all its ancestors, because a group at zero alpha anywhere above hides
// the button while it is still active.
bool FadedOut(const engine::GameObject& object) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        if (const auto* group = t->gameObject().GetComponent<engine::CanvasGroup>();
            group && group->alpha <= 0.f)
            return true;
    return false;
}

/// Whether a tap at the button's centre lands on it and not on something drawn over it.
bool OnTop(engine::Canvas& canvas, engine::Button& button, std::vector<engine::UiHit>& hits) {
    const auto* rect = button.gameObject().GetComponent<engine::RectTransform>();
    if (!rect) return false;
    canvas.RaycastAll(canvas.CanvasBounds(*rect).center(), hits);
    if (hits.empty()) return false;
    // The hit may be a label or picture inside a button, so the walk goes up to the nearest
    // enabled button, and only that one counts. A hit with no button above it means the place is
    // covered.
    for (engine::GameObject* o = hits.front().gameObject; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (auto* found = o->GetComponent<engine::Button>(); found && found->isActiveAndEnabled())
            return found == &button;
    return false;
}

// Several presses between two frames count as one: with 3 seen and 5 now it returns true once and
// stores 5.
bool Pressed(Key key, uint32_t& seen) {
    const uint32_t presses = KeyInput::Presses(key);
    const bool pressed = presses != seen;
    seen = presses;
    return pressed;
}

}  // namespace

engine::Button* ScreenKeys::Reachable(std::span<const std::string_view> names) {
    engine::Canvas* canvas = engine::Canvas::main();
    if (!canvas) return nullptr;
    std::vector<engine::Button*> shown;
    engine::DepthFirst(canvas->transform(), [&](engine::GameObject& o) {
        // Skips everything under an inactive object, as none of it can be shown.
        if (!o.activeInHierarchy()) return engine::Walk::Past;
        if (auto* button = o.GetComponent<engine::Button>();
            button && button->isActiveAndEnabled() && button->interactable())
            shown.push_back(button);
        return engine::Walk::Into;
    });
    std::vector<engine::UiHit> hits;
    // The order of names outranks the order on the canvas. Among buttons sharing a name, the one
    // latest in the walk is tried first, so a pop-up's "CloseBtn" comes before that of a screen
    // earlier in the tree.
    for (std::string_view name : names)
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            if ((*it)->gameObject().name == name && !FadedOut((*it)->gameObject()) &&
                OnTop(*canvas, **it, hits))
                return *it;
    return nullptr;
}

void ScreenKeys::Start() {
    // Keys pressed before the screens stood (or before a reload) belong to nothing.
    seenBack_ = KeyInput::Presses(Key::Escape);
    seenEnter_ = KeyInput::Presses(Key::Enter);
    seenSpace_ = KeyInput::Presses(Key::Space);
}

void ScreenKeys::Update() {
    // Taken every frame, so that presses made while nothing could take them do not fire later.
    const bool back = Pressed(Key::Escape, seenBack_);
    const bool enter = Pressed(Key::Enter, seenEnter_);
    const bool space = Pressed(Key::Space, seenSpace_);
    // Escape wins when it arrives in the same frame as the others, and Enter with Space makes a
    // single click.
    if (back) {
        if (engine::Button* button = Reachable(kBackButtons)) button->Click();
    } else if (enter || space) {
        if (engine::Button* button = Reachable(kMainButtons)) button->Click();
    }
}

}  // namespace Tavrin
