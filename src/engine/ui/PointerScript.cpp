/*
 * Turns scripted taps and drags into queued pointer events, in the order down, moves, up under one
 * pointer id. Nothing is hit-tested here; names are resolved to canvas pixels through the main
 * canvas.
 */
#include "engine/ui/PointerScript.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/PointerInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

void Push(PointerPhase phase, glm::vec2 at, long id) {
    PointerInput::Push({phase, id, at, at});
}

}  // namespace

void PointerScript::Tap(glm::vec2 at, long id) {
    Push(PointerPhase::Down, at, id);
    Push(PointerPhase::Up, at, id);
}

// Leaves out untouched when it returns false.
bool PointerScript::CentreOf(const std::string& name, glm::vec2& out) {
    Canvas* canvas = Canvas::main();
    if (!canvas) return false;
    GameObject* object = canvas->scene().Find(name);
    const RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!rect) return false;
    out = canvas->CanvasBounds(*rect).center();
    return true;
}

// The position is read now but the tap is handled later, so an object that moves in between can be
// missed.
bool PointerScript::TapObject(const std::string& name, long id) {
    glm::vec2 at;
    if (!CentreOf(name, at)) return false;
    Tap(at, id);
    return true;
}

void PointerScript::Drag(glm::vec2 from, glm::vec2 to, int steps, long id) {
    Push(PointerPhase::Down, from, id);
    // At least one step avoids dividing by zero. From x 0 to 80 in 8 steps, the moves land at 10,
    // 20 and so on up to 80.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i)
        Push(PointerPhase::Move, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)),
             id);
    Push(PointerPhase::Up, to, id);
}

}  // namespace engine
