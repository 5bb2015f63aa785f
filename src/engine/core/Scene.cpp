#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

Scene::Scene() = default;

Scene::~Scene() {
    // Routines first: their frames may refer to components.
    routines_.clear();
    for (auto& o : objects_) {
        if (o->destroyed_) continue;
        for (auto& c : o->components_)
            if (!c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroy();
            }
    }
    for (auto& o : objects_) o->transform_.SetParent(nullptr, false);
}

Scene::Batch::~Batch() noexcept(false) {
    if (--scene_.batchDepth_ > 0 || std::uncaught_exceptions() > unwinding_) return;
    std::vector<Component*> pending;
    pending.swap(scene_.pendingActivation_);
    for (Component* c : pending)
        if (!c->destroyed_ && c->owner_->activeInHierarchy()) scene_.Activate(*c);
}

GameObject& Scene::CreateObject(const std::string& name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, name));
    GameObject& o = *objects_.back();
    if (parent) o.transform_.SetParent(parent, false);
    return o;
}

void Scene::Destroy(GameObject& object) {
    if (object.destroyed_) return;
    const std::vector<Transform*> children = object.transform_.children();
    for (Transform* child : children) Destroy(child->gameObject());
    const bool wasActive = object.activeInHierarchy();
    for (auto& c : object.components_) {
        if (c->destroyed_) continue;
        if (wasActive) Deactivate(*c);
        StopRoutines(*c);
        c->destroyed_ = true;
        c->OnDestroy();
    }
    object.destroyed_ = true;
    object.transform_.SetParent(nullptr, false);
    garbage_ = true;
}

GameObject* Scene::Find(const std::string& name) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->destroyed_ && !o->transform_.parent()) roots.push_back(o.get());
    return roots;
}

void Scene::Register(Component& component) {
    components_.push_back(&component);
    waitingStart_.push_back(&component);
    if (component.phases_ & Component::kFixedUpdate) fixedUpdates_.push_back(&component);
    if (component.phases_ & Component::kUpdate) updates_.push_back(&component);
    if (component.phases_ & Component::kLateUpdate) lateUpdates_.push_back(&component);
    if (component.phases_ & Component::kFocus) focusCalls_.push_back(&component);
    if (batchDepth_ > 0) {
        pendingActivation_.push_back(&component);
        return;
    }
    if (component.owner_->activeInHierarchy()) Activate(component);
}

void Scene::Activate(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        if (batchDepth_ > 0) return;  // the batch activates it when it closes
        c.awoken_ = true;
        c.Awake();
        if (c.destroyed_ || !c.owner_->activeInHierarchy()) return;
    }
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
}

void Scene::Deactivate(Component& c) {
    StopRoutines(c);
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
}

RoutineHandle Scene::StartRoutine(Component& owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    if (!owner.isActiveAndEnabled()) {
        handle.destroy();
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->top = handle;
    state->leaf = handle;
    state->owner = &owner;
    handle.promise().state = state.get();
    routines_.push_back(state);
    RoutineHandle result(state);
    state->leaf.resume();  // runs up to its first wait at once
    state->RethrowFailure();
    return result;
}

void Scene::StopRoutines(const Component& owner) {
    for (auto& r : routines_)
        if (r->owner == &owner) r->done = true;
}

template <typename F>
void Scene::Walk(const std::vector<Component*>& list, F&& call) {
    // Components made during the walk join the next one.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c->started_ && c->isActiveAndEnabled()) call(*c);
    }
}

void Scene::RunStarts() {
    if (waitingStart_.empty()) return;
    bool started = false;
    // A Start may make components: they start in this same pass.
    for (size_t i = 0; i < waitingStart_.size(); ++i) {
        Component* c = waitingStart_[i];
        if (!c->started_ && !c->destroyed_ && c->awoken_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            started = true;
            c->Start();
        }
    }
    if (started) std::erase_if(waitingStart_, [](Component* c) { return c->started_; });
}

void Scene::RunFixedStep() {
    RunStarts();
    Walk(fixedUpdates_, [](Component& c) { c.FixedUpdate(); });
    for (auto& hook : stepHooks_) hook(Time::fixedDeltaTime);
    ++stepCount_;
}

void Scene::ResumeRoutines() {
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState* r = routines_[i].get();
        if (r->done || Time::frameCount < r->resumeFrame || Time::timeAsDouble < r->resumeAt) continue;
        if (r->waitWhile) {
            if (r->waitWhile()) continue;
            r->waitWhile = nullptr;
        }
        // Keep the state alive while it runs: the routine may start or stop others.
        auto keep = routines_[i];
        keep->leaf.resume();
        keep->RethrowFailure();
    }
}

void Scene::Collect() {
    std::erase_if(routines_, [](const auto& r) { return r->done; });
    if (!garbage_) return;
    garbage_ = false;
    for (auto* list : {&components_, &fixedUpdates_, &updates_, &lateUpdates_, &focusCalls_, &waitingStart_})
        std::erase_if(*list, [](Component* c) { return c->destroyed_; });
    std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
}

void Scene::RunFrame() {
    stepAccumulator_ += Time::deltaTime;
    // Steps due so far; the small tolerance keeps 1/60 s frames from drifting past a step boundary.
    while (stepAccumulator_ + 1e-9 >= Time::fixedDeltaTime) {
        stepAccumulator_ -= Time::fixedDeltaTime;
        RunFixedStep();
    }
    RunStarts();
    Walk(updates_, [](Component& c) { c.Update(); });
    ResumeRoutines();
    Walk(lateUpdates_, [](Component& c) { c.LateUpdate(); });
    Collect();
}

void Scene::Tick(double dt) {
    Time::Advance(dt);
    RunFrame();
}

void Scene::SendApplicationFocus(bool hasFocus) {
    Walk(focusCalls_, [hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); });
}

}  // namespace engine
