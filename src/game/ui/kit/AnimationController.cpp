#include "game/ui/kit/AnimationController.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Tavrin {

void AnimationController::Awake() {
    if (Instance && Instance != this && !Instance->gameObject().destroyed()) {
        // A second controller stays out of the way; the first one keeps serving.
        isDuplicate_ = true;
        SetEnabled(false);
        return;
    }
    Instance = this;
}

void AnimationController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AnimationController::Start() {
    BuildLibrary();
}

void AnimationController::BuildLibrary() {
    library.clear();
    for (engine::AnimationPlayer* player : animations) {
        if (!player) continue;
        for (const engine::AnimationClip& clip : player->clips) {
            // Two players with the same clip name are a set-up fault: the first one keeps the name.
            if (!library.emplace(clip.name, player).second)
                engine::Log::Error("animation clip \"", clip.name, "\" is held by two players");
        }
    }
    built_ = true;
}

engine::AnimationPlayer* AnimationController::Find(std::string_view clipName) {
    if (isDuplicate_) return nullptr;
    // Screens may ask before the first frame (the board shown at launch): the library is built on demand.
    if (!built_) BuildLibrary();
    auto it = library.find(clipName);
    return it == library.end() ? nullptr : it->second;
}

void AnimationController::PlayAnimation(std::string_view clipName) {
    if (engine::AnimationPlayer* player = Find(clipName)) player->Play(clipName);
}

void AnimationController::StopAnimation(std::string_view clipName) {
    if (engine::AnimationPlayer* player = Find(clipName)) player->Stop();
}

void AnimationController::PlayAnimations(const std::vector<std::string>& clipNames) {
    for (const std::string& name : clipNames) PlayAnimation(name);
}

void AnimationController::StopAnimations(const std::vector<std::string>& clipNames) {
    for (const std::string& name : clipNames) StopAnimation(name);
}

}  // namespace Tavrin
