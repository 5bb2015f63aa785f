#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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

    /// The first object made (of those still alive) that carries the name and is active in the hierarchy.
    GameObject* Find(std::string_view name) const;
    /// The same for a tag.
    GameObject* FindWithTag(Tag tag) const;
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

    /// Whether a renderer draws this scene's frames (the App says so each frame); work that only shapes the
    /// picture can skip itself when nothing is drawn.
    bool isDrawn() const { return drawn_; }
    void SetDrawn(bool drawn) { drawn_ = drawn; }

    /// Number of physics steps run since the scene was made.
    int stepCount() const { return stepCount_; }

    // Engine-internal: lifecycle plumbing used by GameObject and Component.
    void Register(Component& component);
    void Activate(Component& component);
    void Deactivate(Component& component);
    /// An object moved to a parent that switched its subtree on or off.
    void HierarchyMoved(GameObject& object, bool nowActive);
    /// An object's name changed from old: it moves in the name index.
    void Renamed(GameObject& object, const std::string& old);
    /// An object's tag changed from old: it moves to its new tag's group.
    void Retagged(GameObject& object, Tag old);
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutines(const Component& owner);

  private:
    /// The active and enabled components that have work in one phase (or wait for their Start), in
    /// creation order. Components switched on join before the next walk, or during a walk when their place
    /// is still ahead of it; those switched off are dropped before the next walk and skipped until then.
    struct WalkList {
        explicit WalkList(unsigned listBit, bool growing = false) : bit(listBit), grows(growing) {}
        unsigned bit;
        bool grows;  // a component made during the walk is visited in it too (Start)
        std::vector<Component*> items;
        std::vector<Component*> joining;
        std::vector<Component*> merged;  // scratch of the merge, kept for its capacity
        int depth = 0;
        size_t cursor = 0;
        uint32_t limit = 0;
        uint64_t settledAt = 0;
    };
    static constexpr unsigned kStartList = 16;

    void RunStarts();
    void ResumeRoutines();
    void Collect();
    /// Puts an awoken, active and enabled component on the lists of its phases (and of Start).
    void Relist(Component& c);
    void Join(WalkList& list, Component& c);
    void Settle(WalkList& list);
    void RelistSubtree(GameObject& object);
    template <typename F>
    void Walk(WalkList& list, F&& call);

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    /// Removes the object from the list of the given name (dropped when it empties).
    void Unindex(GameObject& object, const std::string& name);

    std::vector<std::unique_ptr<GameObject>> objects_;
    /// The objects of each name in creation order, so that a search looks only at objects of its name.
    std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>> byName_;
    /// The tagged objects of each tag (by its id) in creation order.
    std::unordered_map<uint32_t, std::vector<GameObject*>> byTag_;
    uint64_t nextSerial_ = 1;
    std::vector<Component*> components_;  // creation order
    WalkList fixedUpdates_{Component::kFixedUpdate};
    WalkList updates_{Component::kUpdate};
    WalkList lateUpdates_{Component::kLateUpdate};
    WalkList focusCalls_{Component::kFocus};
    WalkList waitingStart_{kStartList, true};
    uint32_t nextOrder_ = 1;
    uint64_t deactivations_ = 0;  // any component switched off since a list settled
    std::vector<Component*> pendingActivation_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<std::function<void(float)>> stepHooks_;
    double stepAccumulator_ = 0.0;
    int batchDepth_ = 0;
    int stepCount_ = 0;
    bool reloadRequested_ = false;
    bool garbage_ = false;
    bool drawn_ = false;
};

}  // namespace engine
