#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

/// Owns every object of the running game and walks the frame in a fixed order: physics steps due (each: every
/// FixedUpdate, then the step hooks, which simulate and hand out contacts), every Update, routines whose wait
/// is over, every LateUpdate. Components run in creation order; objects created during a walk join the next
/// one.
class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// A new active object at the root or under parent.
    GameObject& CreateObject(const std::string& name, Transform* parent = nullptr);
    /// Destroys the object and its subtree at once for the game (OnDisable, OnDestroy, routines stopped);
    /// memory is freed at the end of the frame.
    void Destroy(GameObject& object);

    /// While a batch is open, new components get Awake and OnEnable only when it closes, so that a template's
    /// components can find each other in Awake. Batches nest. An exception thrown by an Awake or OnEnable
    /// leaves the closing batch; one that is already unwinding the batch skips the activation.
    class Batch {
      public:
        explicit Batch(Scene& scene) : scene_(scene), unwinding_(std::uncaught_exceptions()) {
            ++scene_.batchDepth_;
        }
        ~Batch() noexcept(false);
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        Scene& scene_;
        int unwinding_;
    };

    GameObject* Find(const std::string& name) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> Roots() const;

    /// Called once a physics step, after every FixedUpdate.
    void AddStepHook(std::function<void(float)> hook) { stepHooks_.push_back(std::move(hook)); }

    /// Runs one frame dt seconds long: advances Time, then the walk above.
    void Tick(double dt);
    /// The frame walk without advancing time (Time already set by the caller).
    void RunFrame();
    void RunFixedStep();
    void SendApplicationFocus(bool hasFocus);

    /// Asks the owner (the App) to tear this scene down and build it anew after the current frame.
    void RequestReload() { reloadRequested_ = true; }
    bool reloadRequested() const { return reloadRequested_; }

    /// Number of physics steps run since the scene was made.
    int stepCount() const { return stepCount_; }

    // Engine-internal: lifecycle plumbing used by GameObject and Component.
    void Register(Component& component);
    void Activate(Component& component);
    void Deactivate(Component& component);
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);

  private:
    void RunStarts();
    void ResumeRoutines();
    void Collect();
    template <typename F>
    void Walk(const std::vector<Component*>& list, F&& call);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;  // creation order
    // The components that have work in each phase, and those still waiting for their Start, in creation
    // order.
    std::vector<Component*> fixedUpdates_, updates_, lateUpdates_, focusCalls_, waitingStart_;
    std::vector<Component*> pendingActivation_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<std::function<void(float)>> stepHooks_;
    double stepAccumulator_ = 0.0;
    int batchDepth_ = 0;
    int stepCount_ = 0;
    bool reloadRequested_ = false;
    bool garbage_ = false;
};

}  // namespace engine
