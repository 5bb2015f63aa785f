/*
 * Starts, advances and stops tweens held in reusable pool slots. The starting methods all go
 * through Acquire, which takes a free slot or adds one and stamps it with a fresh generation; the
 * caller then chains settings, which StepOne reads on a later frame. Update drives Step, and
 * StepOne takes one tween through delay, start, legs, value, callbacks and completion. Callbacks
 * may start or cancel tweens in the middle of a step, so active_ is checked again after they run
 * and slots freed meanwhile wait in released_ until the step ends.
 */
#include "engine/tween/Tweener.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

Tweener::Tweener() {
    pool_.reserve(64);
}

Tweener& Tweener::For(Scene& scene) {
    if (instance_ && &instance_->scene() == &scene) return *instance_;
    Tweener& made = scene.CreateObject("Tweener").AddComponent<Tweener>();
    if (!instance_) instance_ = &made;  // inside an open batch its Awake comes later
    return made;
}

Tweener::~Tweener() {
    // Only the registered tweener clears the pointer, so destroying a second one leaves the first
    // in place.
    if (instance_ == this) instance_ = nullptr;
}

void Tweener::Awake() {
    if (!instance_) instance_ = this;
}

void Tweener::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void Tweener::Update() {
    Step(Time::deltaTime);
}

Tween& Tweener::Acquire(TweenKind kind, Transform* target, GameObject* owner, float duration) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(pool_.size());
        pool_.push_back(std::make_unique<Tween>());
    }
    Tween& t = *pool_[slot];
    t.Reset();
    t.id_ = TweenId{slot, nextGeneration_++};
    // On wrap-around 0 is skipped, since an id of generation 0 counts as invalid.
    if (nextGeneration_ == 0) nextGeneration_ = 1;
    t.active_ = true;
    t.bornFrame_ = Time::frameCount;
    t.kind_ = kind;
    t.target_ = target;
    // Without an explicit owner the target's object owns the tween, which is how
    // Cancel(GameObject&) and IsTweening find it.
    t.owner_ = owner ? owner : (target ? &target->gameObject() : nullptr);
    t.SetDuration(duration);
    return t;
}

Tween& Tweener::Move(Transform& target, glm::vec3 to, float duration) {
    Tween& t = Acquire(TweenKind::Move, &target, nullptr, duration);
    t.to_ = to;
    return t;
}

Tween& Tweener::MoveLocal(Transform& target, glm::vec3 to, float duration) {
    Tween& t = Acquire(TweenKind::MoveLocal, &target, nullptr, duration);
    t.to_ = to;
    return t;
}

Tween& Tweener::MoveLocalX(Transform& target, float to, float duration) {
    Tween& t = Acquire(TweenKind::MoveLocalX, &target, nullptr, duration);
    t.to_ = glm::vec3(to, 0.f, 0.f);
    return t;
}

Tween& Tweener::MoveLocalY(Transform& target, float to, float duration) {
    Tween& t = Acquire(TweenKind::MoveLocalY, &target, nullptr, duration);
    // A single-axis goal sits in x for the y axis too: a goal of 50 is held as (50, 0, 0).
    t.to_ = glm::vec3(to, 0.f, 0.f);
    return t;
}

Tween& Tweener::Scale(Transform& target, glm::vec3 to, float duration) {
    Tween& t = Acquire(TweenKind::Scale, &target, nullptr, duration);
    t.to_ = to;
    return t;
}

Tween& Tweener::Value(GameObject* owner, float from, float to, float duration) {
    return Value(owner, glm::vec3(from, 0.f, 0.f), glm::vec3(to, 0.f, 0.f), duration);
}

Tween& Tweener::Value(GameObject* owner, glm::vec2 from, glm::vec2 to, float duration) {
    return Value(owner, glm::vec3(from, 0.f), glm::vec3(to, 0.f), duration);
}

Tween& Tweener::Value(GameObject* owner, glm::vec3 from, glm::vec3 to, float duration) {
    Tween& t = Acquire(TweenKind::Value, nullptr, owner, duration);
    // Set here as well as on start, so that value() already gives the start value during a delay.
    t.value_ = from;
    t.SetFrom(from);
    t.to_ = to;
    return t;
}

void Tweener::Release(Tween& t) {
    t.active_ = false;
    // The slot is reused only after the step, so a callback that is running keeps its storage.
    if (stepping_) {
        released_.push_back(t.id_.slot);
    } else {
        t.Reset();
        free_.push_back(t.id_.slot);
    }
}

void Tweener::Cancel(TweenId id) {
    if (Tween* t = Get(id)) Release(*t);
}

void Tweener::Cancel(std::string_view name) {
    // Release never adds to or shrinks pool_, so the loop stays valid while it cancels.
    for (auto& t : pool_)
        if (t->active_ && t->name_ == name) Release(*t);
}

void Tweener::Cancel(GameObject& owner) {
    for (auto& t : pool_)
        if (t->active_ && t->owner_ == &owner) Release(*t);
}

void Tweener::CancelAll() {
    for (auto& t : pool_)
        if (t->active_) Release(*t);
}

Tween* Tweener::Get(TweenId id) {
    if (!id.valid() || id.slot >= pool_.size()) return nullptr;
    Tween& t = *pool_[id.slot];
    // A reused slot carries a newer generation, so an old id finds nothing instead of stopping a
    // stranger's tween.
    return t.active_ && t.id_.generation == id.generation ? &t : nullptr;
}

bool Tweener::IsRunning(TweenId id) const {
    return const_cast<Tweener*>(this)->Get(id) != nullptr;
}

bool Tweener::IsRunning(std::string_view name) const {
    for (const auto& t : pool_)
        if (t->active_ && t->name_ == name) return true;
    return false;
}

bool Tweener::IsTweening(const GameObject& owner) const {
    for (const auto& t : pool_)
        if (t->active_ && t->owner_ == &owner) return true;
    return false;
}

int Tweener::runningCount() const {
    int n = 0;
    for (const auto& t : pool_) n += t->active_ ? 1 : 0;
    return n;
}

void Tweener::Step(float dt) {
    stepping_ = true;
    // Index loop: callbacks may start tweens, which grows the pool; those wait for the next frame.
    for (size_t i = 0; i < pool_.size(); ++i) {
        // The reference survives growth of pool_, because the vector moves only the pointers.
        Tween& t = *pool_[i];
        if (t.active_ && t.bornFrame_ != Time::frameCount) StepOne(t, dt);
    }
    stepping_ = false;
    for (uint32_t slot : released_) {
        pool_[slot]->Reset();
        free_.push_back(slot);
    }
    released_.clear();
}

void Tweener::StepOne(Tween& t, float dt) {
    if (t.delay_ > 0.f) {
        if (dt < t.delay_) {
            t.delay_ -= dt;
            return;
        }
        // Time beyond the delay counts towards the tween: with 0.1 s of delay left and a 0.25 s
        // step, 0.15 s goes on.
        dt -= t.delay_;
        t.delay_ = 0.f;
    }
    if (!t.started_) {
        t.started_ = true;
        // Read after the delay, so the tween leaves from where the target is by then.
        if (!t.hasFrom_) t.from_ = t.ReadTarget();
        t.value_ = t.from_;
        // A distance of 300 at speed 600 gives 0.5 s.
        if (t.speed_ > 0.f) t.duration_ = glm::distance(t.from_, t.to_) / t.speed_;
        if (t.onStart_) t.onStart_();
        if (!t.active_) return;
    }
    t.elapsed_ += dt;
    bool finished = false;
    // Whole legs that fit in this step are passed over; the time left over runs on into the next leg.
    // A leg ends within 10 us of its length, so that frame-sized steps that add up to it end it despite
    // rounding.
    constexpr float kSlack = 1e-5f;
    // For an endless ping-pong of 0.25 s with elapsed_ at 0.6, two legs pass (0.35, then 0.1
    // left), the direction flips twice and p becomes 0.4.
    while (t.duration_ <= 0.f || t.elapsed_ >= t.duration_ - kSlack) {
        if (t.loopsLeft_ == 0 || t.loop_ == TweenLoop::None) {
            finished = true;
            break;
        }
        // The slack can end a leg slightly early, which would leave a negative remainder without
        // the clamp.
        t.elapsed_ = t.duration_ > 0.f ? std::max(0.f, t.elapsed_ - t.duration_) : 0.f;
        if (t.loopsLeft_ > 0) --t.loopsLeft_;
        if (t.loop_ == TweenLoop::PingPong) t.backwards_ = !t.backwards_;
        if (t.duration_ <= 0.f) break;  // a zero-length loop advances one leg a step
    }
    glm::vec3 v;
    if (finished) {
        // The exact end value is used, so neither rounding nor the easing curve leaves the target
        // slightly off.
        v = t.backwards_ ? t.from_ : t.to_;
    } else {
        float p = t.duration_ > 0.f ? t.elapsed_ / t.duration_ : 1.f;
        // Progress is mirrored before easing, so the way back retraces the same curve.
        if (t.backwards_) p = 1.f - p;
        v = t.from_ + (t.to_ - t.from_) * t.ease_(p);
    }
    t.Apply(v);
    if (t.onUpdate_) t.onUpdate_(v.x);
    if (t.active_ && t.onUpdateVec2_) t.onUpdateVec2_(glm::vec2(v));
    if (t.active_ && t.onUpdateVec3_) t.onUpdateVec3_(v);
    if (t.active_ && t.onStep_) t.onStep_();
    if (!finished || !t.active_) return;
    // Cleared before the callback so that a Cancel inside it finds nothing; otherwise the slot
    // would be released twice and later handed to two tweens.
    t.active_ = false;
    if (t.onComplete_) t.onComplete_();
    Release(t);
}

}  // namespace engine
