#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {

/// Runs every tween of the scene, stepped by engine time once a frame. Tweens live in a pool that only grows,
/// so starting and ending tweens in steady play allocates nothing. A tween starts counting in the frame after
/// the one that started it, so a 0.25 s tween ends 0.25 s of engine time after it was started. A tween's
/// target transform must outlive it: stop the tweens of an object (Cancel) before destroying it.
class Tweener : public Component {
  public:
    /// The scene's tweener (the first one created), or nullptr.
    static Tweener* Instance() { return instance_; }
    /// The tweener of that scene, made on first use when the scene has none.
    static Tweener& For(Scene& scene);

    Tweener();
    ~Tweener() override;

    /// Moves the object's world position to `to`.
    Tween& Move(Transform& target, glm::vec3 to, float duration);
    Tween& MoveLocal(Transform& target, glm::vec3 to, float duration);
    Tween& MoveLocalX(Transform& target, float to, float duration);
    Tween& MoveLocalY(Transform& target, float to, float duration);
    Tween& Scale(Transform& target, glm::vec3 to, float duration);
    /// Value tweens hand their value to the update callbacks; owner (may be null) is what Cancel(owner)
    /// stops.
    Tween& Value(GameObject* owner, float from, float to, float duration);
    Tween& Value(GameObject* owner, glm::vec2 from, glm::vec2 to, float duration);
    Tween& Value(GameObject* owner, glm::vec3 from, glm::vec3 to, float duration);

    /// Stops without completing; the target keeps the value it has.
    void Cancel(TweenId id);
    /// Stops every tween of that name.
    void Cancel(std::string_view name);
    /// Stops every tween that moves, scales or is owned by this object.
    void Cancel(GameObject& owner);
    void CancelAll();
    bool IsRunning(TweenId id) const;
    bool IsRunning(std::string_view name) const;
    bool IsTweening(const GameObject& owner) const;
    /// A running tween by id (to chain more settings), or nullptr.
    Tween* Get(TweenId id);
    int runningCount() const;

    /// Advances every tween by dt seconds (the component calls it with Time::deltaTime each frame).
    void Step(float dt);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    Tween& Acquire(TweenKind kind, Transform* target, GameObject* owner, float duration);
    void StepOne(Tween& t, float dt);
    void Release(Tween& t);

    static inline Tweener* instance_ = nullptr;
    std::vector<std::unique_ptr<Tween>> pool_;  // stable addresses: callbacks may start tweens mid-step
    std::vector<uint32_t> free_;
    std::vector<uint32_t> released_;  // freed during a step, reusable after it
    uint32_t nextGeneration_ = 1;
    bool stepping_ = false;
};

}  // namespace engine
