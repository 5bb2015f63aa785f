#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

class AnimatedTarget;
class AnimationEventListener;

/// Plays one of its named clips at a time on a scale and an alpha, which it keeps and writes to its target.
/// Events go to the listeners on its object (the interface's animation event sender).
class AnimationPlayer : public Component {
  public:
    std::vector<AnimationClip> clips;
    AnimatedTarget* target = nullptr;

    bool HasClip(std::string_view name) const { return FindClip(name) != nullptr; }
    /// Plays the clip from its start; false for an unknown name.
    bool Play(std::string_view name);
    /// Rewinds the current clip to its start, shows that pose, and stops.
    void Stop();
    bool isPlaying() const { return playing_; }
    const AnimationClip* currentClip() const { return clip_; }
    float scale() const { return scale_; }
    float alpha() const { return alpha_; }

    void SetListener(AnimationEventListener* listener) { listener_ = listener; }
    void Advance(float dt);
    void Update() override;

  private:
    const AnimationClip* FindClip(std::string_view name) const;
    void Apply();
    void Raise(const std::string& name);

    const AnimationClip* clip_ = nullptr;
    double normalized_ = 0.0;
    bool playing_ = false;
    bool fresh_ = false;
    unsigned playCount_ = 0;
    float scale_ = 1.0f;
    float alpha_ = 1.0f;
    AnimationEventListener* listener_ = nullptr;
};

}  // namespace engine
