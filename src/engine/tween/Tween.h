#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/Easing.h"

namespace engine {

class GameObject;
class Transform;

/// Identifies a started tween; stays safe to use after the tween has ended (it then names nothing).
struct TweenId {
    uint32_t slot = 0;
    uint32_t generation = 0;  ///< 0 never names a tween
    bool valid() const { return generation != 0; }
};

enum class TweenKind { Value, Move, MoveLocal, MoveLocalX, MoveLocalY, Scale };
enum class TweenLoop { None, Restart, PingPong };

/// One running tween, owned by the Tweener's pool. The setters chain right after the tween is started:
/// `tweener.MoveLocalX(t, 345,
/// 0).SetSpeed(600).SetEase("easeInOutCubic").SetPingPong().SetName("markTween")`.
class Tween {
  public:
    TweenId id() const { return id_; }
    const std::string& name() const { return name_; }
    GameObject* owner() const { return owner_; }

    Tween& SetName(std::string_view name);
    Tween& SetDelay(float seconds);
    /// Duration in seconds; 0 completes on the first step.
    Tween& SetDuration(float seconds);
    /// Units a second instead of a duration: the duration becomes distance / speed when the tween starts.
    Tween& SetSpeed(float unitsPerSecond);
    /// Unknown names fall back to linear and log a warning once per call.
    Tween& SetEase(std::string_view easeName);
    Tween& SetEase(EaseFunction ease);
    /// Back and forth; cycles < 0 runs until stopped, n stops back at the start after n there-and-back trips.
    Tween& SetPingPong(int cycles = -1);
    /// From the start again each time; runs < 0 repeats until stopped.
    Tween& SetRepeat(int runs = -1);
    /// Takes the start from this value instead of the target's value when the tween starts.
    Tween& SetFrom(glm::vec3 from);
    Tween& OnStart(std::function<void()> callback);
    /// After every step, once the new value is applied.
    Tween& OnStep(std::function<void()> callback);
    Tween& OnUpdate(std::function<void(float)> callback);
    Tween& OnUpdateVec2(std::function<void(glm::vec2)> callback);
    Tween& OnUpdateVec3(std::function<void(glm::vec3)> callback);
    /// When the tween reaches its end (never for an endless loop, never when stopped).
    Tween& OnComplete(std::function<void()> callback);

    /// The current value (for value tweens; for the others the value last applied).
    glm::vec3 value() const { return value_; }

  private:
    friend class Tweener;
    void Reset();
    glm::vec3 ReadTarget() const;
    void Apply(glm::vec3 v);

    TweenId id_;
    bool active_ = false;
    bool started_ = false;
    int bornFrame_ = 0;
    TweenKind kind_ = TweenKind::Value;
    Transform* target_ = nullptr;
    GameObject* owner_ = nullptr;
    std::string name_;
    glm::vec3 from_{0.f};
    glm::vec3 to_{0.f};
    glm::vec3 value_{0.f};
    bool hasFrom_ = false;
    float delay_ = 0.f;
    float duration_ = 0.f;
    float speed_ = 0.f;
    float elapsed_ = 0.f;
    EaseFunction ease_ = Easing::Linear;
    TweenLoop loop_ = TweenLoop::None;
    int loopsLeft_ = 0;  // legs still to run after the current one; negative: endless
    bool backwards_ = false;
    std::function<void()> onStart_;
    std::function<void()> onStep_;
    std::function<void(float)> onUpdate_;
    std::function<void(glm::vec2)> onUpdateVec2_;
    std::function<void(glm::vec3)> onUpdateVec3_;
    std::function<void()> onComplete_;
};

}  // namespace engine
