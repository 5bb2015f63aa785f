/*
 * Owns the objects of a scene and drives their components, routines and lookups by name and tag.
 * New components get a rising order number and go through Register and Activate into sorted walk
 * lists, one per phase; Join queues them, Settle merges them and Walk calls them. A frame runs the
 * due fixed steps, pending starts, updates, routines, late updates and then Collect. Destruction
 * has two stages: Destroy marks and detaches at once, while Collect frees the memory after the
 * pointers have left the lists and indexes.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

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
    // The objects leave the index before they are freed.
    byName_.clear();
    byTag_.clear();
    for (auto& o : objects_) {
        // With no serial, Renamed and Retagged return early and cannot put a pointer back into the
        // cleared index.
        o->serial_ = 0;
        o->transform_->SetParent(nullptr, false);
    }
}

Scene::Batch::~Batch() noexcept(false) {
    // Only the outermost batch activates anything: with two nested, the inner close takes the
    // depth from 2 to 1 and returns. A batch left by an exception activates nothing either.
    if (--scene_.batchDepth_ > 0 || std::uncaught_exceptions() > unwinding_) return;
    std::vector<Component*> pending;
    // Taken out first, because an Awake below may open a batch of its own and queue into the
    // scene's list during this loop.
    pending.swap(scene_.pendingActivation_);
    for (Component* c : pending)
        if (!c->destroyed_ && c->owner_->activeInHierarchy()) scene_.Activate(*c);
}

GameObject& Scene::CreateObject(const std::string& name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, name));
    GameObject& o = *objects_.back();
    o.serial_ = nextSerial_++;
    byName_[name].push_back(&o);
    if (parent) o.transform_->SetParent(parent, false);
    return o;
}

void Scene::Destroy(GameObject& object) {
    if (object.destroyed_) return;
    // A copy, since each child detaches itself from this transform at the end of its own Destroy.
    const std::vector<Transform*> children = object.transform_->children();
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
    // References read as null from here on, but the memory stays until Collect, so a walk that is
    // still running keeps valid pointers.
    ObjectSlots::Release(object.id_);
    object.activeInHierarchy_ = false;
    object.transform_->SetParent(nullptr, false);
    garbage_ = true;
}

GameObject* Scene::Find(std::string_view name) const {
    const auto named = byName_.find(name);
    if (named == byName_.end()) return nullptr;
    for (GameObject* o : named->second)
        if (!o->destroyed_ && o->activeInHierarchy()) return o;
    return nullptr;
}

void Scene::Renamed(GameObject& object, const std::string& old) {
    if (object.serial_ == 0) return;  // not made by this scene, or the scene is going
    Unindex(object, old);
    std::vector<GameObject*>& named = byName_[object.name.str()];
    const auto earlier = [](const GameObject* o, uint64_t serial) { return o->serial_ < serial; };
    // Goes in by serial, not at the end, so Find keeps its creation order: serial 5 renamed into a
    // list of 3, 7, 9 lands before 7.
    named.insert(std::lower_bound(named.begin(), named.end(), object.serial_, earlier), &object);
}

void Scene::Unindex(GameObject& object, const std::string& name) {
    const auto named = byName_.find(name);
    if (named == byName_.end()) return;
    std::vector<GameObject*>& list = named->second;
    // Searched from the back: a template's object is renamed just after it is made.
    const auto at = std::find(list.rbegin(), list.rend(), &object);
    if (at == list.rend()) return;
    // A reverse iterator's base is one place past its element, hence the extra step: for a match
    // at index 1, at.base() is index 2 and next(at).base() is index 1.
    list.erase(std::next(at).base());
    if (list.empty()) byName_.erase(named);
}

void Scene::Retagged(GameObject& object, Tag old) {
    if (object.serial_ == 0) return;  // not made by this scene, or the scene is going
    if (old.id() != 0) {
        if (const auto group = byTag_.find(old.id()); group != byTag_.end()) {
            std::erase(group->second, &object);
            if (group->second.empty()) byTag_.erase(group);
        }
    }
    if (object.tag.id() == 0) return;  // untagged objects are found by a walk over every object
    std::vector<GameObject*>& tagged = byTag_[object.tag.id()];
    const auto earlier = [](const GameObject* o, uint64_t serial) { return o->serial_ < serial; };
    tagged.insert(std::lower_bound(tagged.begin(), tagged.end(), object.serial_, earlier), &object);
}

GameObject* Scene::FindWithTag(Tag tag) const {
    if (tag.id() == 0) {
        for (const auto& o : objects_)
            if (!o->destroyed_ && o->tag == tag && o->activeInHierarchy()) return o.get();
        return nullptr;
    }
    const auto group = byTag_.find(tag.id());
    if (group == byTag_.end()) return nullptr;
    for (GameObject* o : group->second)
        if (!o->destroyed_ && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& o : objects_)
        if (!o->destroyed_ && !o->transform_->parent()) roots.push_back(o.get());
    return roots;
}

void Scene::Register(Component& component) {
    component.order_ = nextOrder_++;
    components_.push_back(&component);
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
        // Set before the call, so an activation reached from inside Awake cannot run it again.
        c.awoken_ = true;
        c.Awake();
        // Awake may have destroyed the component or switched its object off; then it neither joins
        // a list nor gets OnEnable.
        if (c.destroyed_ || !c.owner_->activeInHierarchy()) return;
    }
    Relist(c);
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
}

void Scene::Deactivate(Component& c) {
    // The lists are not touched here: the count tells the next Settle to sweep them, and Walk
    // skips inactive components until then.
    ++deactivations_;
    StopRoutines(c);
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisable();
    }
}

void Scene::HierarchyMoved(GameObject& object, bool nowActive) {
    if (nowActive)
        RelistSubtree(object);
    else
        ++deactivations_;
}

void Scene::RelistSubtree(GameObject& object) {
    if (!object.activeInHierarchy_) return;
    for (auto& c : object.components_)
        if (c->awoken_) Relist(*c);
    for (Transform* child : object.transform_->children()) RelistSubtree(child->gameObject());
}

void Scene::Relist(Component& c) {
    if (!c.isActiveAndEnabled()) return;
    if (c.phases_ & Component::kFixedUpdate) Join(fixedUpdates_, c);
    if (c.phases_ & Component::kUpdate) Join(updates_, c);
    if (c.phases_ & Component::kLateUpdate) Join(lateUpdates_, c);
    if (c.phases_ & Component::kFocus) Join(focusCalls_, c);
    if (!c.started_) Join(waitingStart_, c);
}

// The bit keeps a component from entering the same list twice. With a walk at order 5 of 2, 5, 9
// and a limit of 10, order 7 slips in before 9 and is called in this walk, while order 3 waits in
// joining. Nested walks get no insertion, as it could shift the place the outer walk holds.
void Scene::Join(WalkList& list, Component& c) {
    if (c.listed_ & list.bit) return;
    c.listed_ |= list.bit;
    // Inside one walk a component whose place is still ahead joins it at once, as if it had been there.
    if (list.depth == 1 && c.order_ < list.limit && c.order_ > list.items[list.cursor]->order_) {
        const auto from = list.items.begin() + static_cast<std::ptrdiff_t>(list.cursor) + 1;
        const auto earlier = [](const Component* a, uint32_t order) { return a->order_ < order; };
        list.items.insert(std::lower_bound(from, list.items.end(), c.order_, earlier), &c);
        return;
    }
    list.joining.push_back(&c);
}

void Scene::Settle(WalkList& list) {
    const unsigned bit = list.bit;
    const auto gone = [bit](Component* c) {
        if (c->isActiveAndEnabled() && !(bit == kStartList && c->started_)) return false;
        c->listed_ &= ~bit;
        return true;
    };
    // The sweep is skipped while the deactivation count has not moved since the last one. Dropping
    // the bit lets Join take the component again later.
    if (list.settledAt != deactivations_) {
        list.settledAt = deactivations_;
        std::erase_if(list.items, gone);
    }
    if (list.joining.empty()) return;
    std::erase_if(list.joining, gone);
    const auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
    std::sort(list.joining.begin(), list.joining.end(), byOrder);
    list.merged.clear();
    std::merge(list.items.begin(), list.items.end(), list.joining.begin(), list.joining.end(),
               std::back_inserter(list.merged), byOrder);
    list.items.swap(list.merged);
    list.joining.clear();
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
    // Listed before the first resume, so that StopRoutines can find it if that first stretch
    // switches its owner off.
    routines_.push_back(state);
    RoutineHandle result(state);
    state->leaf.resume();  // runs up to its first wait at once
    state->RethrowFailure();
    return result;
}

void Scene::StopRoutines(const Component& owner) {
    // Only marks: the routine being stopped may be the one running, so its frame must last until
    // Collect.
    for (auto& r : routines_)
        if (r->owner == &owner) r->done = true;
}

template <typename F>
void Scene::Walk(WalkList& list, F&& call) {
    // A nested walk of the same list leaves it as it is: the outer walk holds places in it.
    if (list.depth == 0) Settle(list);
    // Restores the outer walk's cursor and limit on the way out, also when a call throws.
    struct Depth {
        WalkList& list;
        size_t cursor;
        uint32_t limit;
        ~Depth() {
            --list.depth;
            list.cursor = cursor;
            list.limit = limit;
        }
    } depth{list, list.cursor, list.limit};
    ++list.depth;
    // Components made during the walk join the next one, unless the list grows (Start).
    list.limit = list.grows ? UINT32_MAX : nextOrder_;
    // Indexed, with the size read anew each turn, because Join may insert into items during a
    // call.
    for (size_t i = 0; i < list.items.size(); ++i) {
        list.cursor = i;
        Component* c = list.items[i];
        if (c->isActiveAndEnabled()) call(*c);
    }
}

void Scene::RunStarts() {
    if (waitingStart_.items.empty() && waitingStart_.joining.empty()) return;
    // A Start may make components: they start in this same pass.
    Walk(waitingStart_, [](Component& c) {
        if (c.started_ || !c.awoken_) return;
        c.started_ = true;
        c.Start();
    });
    // A nested pass must not clear items while the outer walk is still going through them.
    if (waitingStart_.depth > 0) return;
    // What is left has started or was switched off; it joins again when it is switched on.
    for (Component* c : waitingStart_.items) c->listed_ &= ~kStartList;
    waitingStart_.items.clear();
}

void Scene::RunFixedStep() {
    // Run before every step, so what one step creates can start before the next step reaches it.
    RunStarts();
    Walk(fixedUpdates_, [](Component& c) {
        if (c.started_) c.FixedUpdate();
    });
    for (auto& hook : stepHooks_) hook(Time::fixedDeltaTime);
    ++stepCount_;
}

void Scene::ResumeRoutines() {
    // Routines started during this pass lie past the count and wait for the next frame.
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
    const auto destroyed = [](Component* c) { return c->destroyed_; };
    // Raw pointers must leave the lists before objects_ frees the components behind them.
    std::erase_if(components_, destroyed);
    std::erase_if(pendingActivation_, destroyed);
    for (WalkList* list : {&fixedUpdates_, &updates_, &lateUpdates_, &focusCalls_, &waitingStart_}) {
        std::erase_if(list->items, destroyed);
        std::erase_if(list->joining, destroyed);
    }
    // Each tag group and name list holding a destroyed object is swept once; the swept objects leave the
    // index.
    for (auto& o : objects_) {
        // This pass must precede the name pass, which zeroes the serial tested here. A group
        // already swept empty is simply not found again.
        if (!o->destroyed_ || o->serial_ == 0 || o->tag.id() == 0) continue;
        const auto group = byTag_.find(o->tag.id());
        if (group == byTag_.end()) continue;
        std::erase_if(group->second, [](const GameObject* g) { return g->destroyed_; });
        if (group->second.empty()) byTag_.erase(group);
    }
    for (auto& o : objects_) {
        if (!o->destroyed_ || o->serial_ == 0) continue;
        // A zero serial marks objects whose list was already swept, so a second destroyed object
        // of the same name never reaches this lookup after its list is erased.
        const auto named = byName_.find(o->name.str());
        std::erase_if(named->second, [](GameObject* g) {
            if (!g->destroyed_) return false;
            g->serial_ = 0;
            return true;
        });
        if (named->second.empty()) byName_.erase(named);
    }
    std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
}

void Scene::RunFrame() {
    stepAccumulator_ += Time::deltaTime;
    // Steps due so far; the small tolerance keeps 1/60 s frames from drifting past a step boundary.
    while (stepAccumulator_ + 1e-9 >= Time::fixedDeltaTime) {
        // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 into the next
        // frame.
        stepAccumulator_ -= Time::fixedDeltaTime;
        RunFixedStep();
    }
    RunStarts();
    Walk(updates_, [](Component& c) {
        if (c.started_) c.Update();
    });
    ResumeRoutines();
    Walk(lateUpdates_, [](Component& c) {
        if (c.started_) c.LateUpdate();
    });
    Collect();
}

void Scene::Tick(double dt) {
    Time::Advance(dt);
    RunFrame();
}

void Scene::SendApplicationFocus(bool hasFocus) {
    // No RunStarts here, so a component that has not started yet misses the call.
    Walk(focusCalls_, [hasFocus](Component& c) {
        if (c.started_) c.OnApplicationFocus(hasFocus);
    });
}

}  // namespace engine
