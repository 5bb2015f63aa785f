/*
 * Fills ArenaView's two hooks with functions that forward to the model library and the animators,
 * and empties them again.
 */
#include "game/ui/world/ModelViews.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/arena/ArenaView.h"
#include "game/ui/world/ModelLibrary.h"

namespace Tavrin {

void ModelViews::Install() {
    ArenaView::decorate = [](engine::GameObject& object, const std::string& kind, int level) {
        ModelLibrary::Instance().Decorate(object, kind, level);
    };
    ArenaView::play = [](engine::GameObject& model, const std::string& state, float offset) {
        // Models without an Animator, such as obstacles, ignore state changes.
        if (auto* animator = model.GetComponent<engine::Animator>()) animator->Play(state, offset);
    };
}

void ModelViews::Uninstall() {
    ArenaView::decorate = nullptr;
    ArenaView::play = nullptr;
}

}  // namespace Tavrin
