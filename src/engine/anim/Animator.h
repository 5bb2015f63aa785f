#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

class AnimationEventListener;
class MeshRenderer;

/// Plays the named states of its controller on the model it sits on: every frame it advances the state's
/// time, raises the events passed over and hands the motion to the model's mesh renderers, which move the
/// parts.
class Animator : public Component {
  public:
    explicit Animator(std::shared_ptr<const AnimatorController> controller_ = nullptr)
        : controller(std::move(controller_)) {}

    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.0f;

    /// Plays a state from a normalised start time (0 its start, 0.5 half way); false for an unknown name,
    /// which leaves the current state playing.
    bool Play(std::string_view state, float normalizedTime = 0.0f);
    /// Back to the rest pose; no state plays until the next Play.
    void Stop();
    bool isPlaying() const { return state_ != nullptr; }
    const AnimatorState* currentState() const { return state_; }
    /// Time in the state in lengths: the whole part counts finished loops; a one-shot state stops at 1.
    double normalizedTime() const { return normalized_; }

    /// Sends events here instead of to the listeners found on the object.
    void SetListener(AnimationEventListener* listener) { listener_ = listener; }

    /// Moves time on by dt seconds (times speed): what Update does with the frame's time.
    void Advance(float dt);

    void OnEnable() override;
    void Update() override;

  private:
    void Apply();
    void Raise(const std::string& name);

    const AnimatorState* state_ = nullptr;
    double normalized_ = 0.0;
    bool fresh_ = false;
    unsigned playCount_ = 0;
    AnimationEventListener* listener_ = nullptr;
    std::vector<MeshRenderer*> renderers_;
};

}  // namespace engine
