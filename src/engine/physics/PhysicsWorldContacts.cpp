/*
 * Turns the touching pairs of one physics step into trigger and collision calls. CollectContacts
 * gathers them from the overlaps noted during the step and from Bullet's manifolds into current_,
 * sorted by key with one entry a pair. DispatchContacts merges that list against previous_, the
 * pairs of the step before, queues what changed as events and has Deliver call the components of
 * each side. Collecting has to come first, because dispatching ends by swapping the two lists.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <utility>

#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace physics_detail;

namespace {

// Solid contacts count from this separation on, like a contact offset; triggers only when they overlap.
constexpr float kContactOffset = 0.01f;

}  // namespace

void PhysicsWorld::CollectContacts() {
    current_.clear();
    // These pairs were noted while Bullet was stepping, so world and layers are checked again at
    // this point.
    for (const Pair& p : overlaps_)
        if (p.a->world_ == this && p.b->world_ == this &&
            Layers::Collide(p.a->gameObject().layer, p.b->gameObject().layer))
            current_.push_back(p);
    btDispatcher& dispatcher = impl_->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const bool trigger =
            ((Impl::Flags(m->getBody0()) | Impl::Flags(m->getBody1())) & Impl::kTriggerFlag) != 0;
        const float limit = trigger ? 0.f : kContactOffset;
        // One manifold holds the points of one pair of colliders (a compound keeps one manifold a child).
        int touching = -1;
        // One point within the limit is enough: at a distance of 0.008 a solid pair counts and a
        // trigger pair does not.
        for (int j = 0; j < points && touching < 0; ++j)
            if (m->getContactPoint(j).getDistance() <= limit) touching = j;
        if (touching < 0) continue;
        const btManifoldPoint& p = m->getContactPoint(touching);
        Collider* c0 = Impl::ColliderAt(m->getBody0(), p.m_index0);
        Collider* c1 = Impl::ColliderAt(m->getBody1(), p.m_index1);
        // ColliderAt gives null for a hollow body or a child index out of range.
        if (!c0 || !c1 || c0 == c1 || c0->world_ != this || c1->world_ != this) continue;
        if (!Layers::Collide(c0->gameObject().layer, c1->gameObject().layer)) continue;
        if (c0->id_ > c1->id_) std::swap(c0, c1);
        // The lower id fills the high half, so ids 7 and 3 give (3 << 32) | 7 whichever way round
        // Bullet holds them.
        current_.push_back({c0, c1, (uint64_t{c0->id_} << 32) | c1->id_, trigger});
    }
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                   current_.end());
}

void PhysicsWorld::DispatchContacts() {
    events_.clear();
    // Exits first, so that a creature leaving one hunter's reach and entering another's ends up fleeing.
    size_t i = 0, j = 0;
    // With previous keys 2, 5 and current keys 5, 9, this pass queues an exit for 2 if it was a
    // trigger pair, and the next pass queues 9.
    while (i < previous_.size() || j < current_.size()) {
        if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
            if (previous_[i].trigger) events_.push_back({Event::Exit, previous_[i].a, previous_[i].b});
            ++i;
        } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    i = j = 0;
    while (j < current_.size()) {
        if (i < previous_.size() && previous_[i].key < current_[j].key) {
            ++i;
        } else if (i < previous_.size() && previous_[i].key == current_[j].key) {
            ++i;
            ++j;
        } else {
            const Pair& p = current_[j++];
            events_.push_back({p.trigger ? Event::Enter : Event::Collision, p.a, p.b});
        }
    }
    // Swapped before any call goes out, so that DropPairsOf called from a callback edits the list
    // the next step compares with.
    previous_.swap(current_);
    if (events_.empty()) return;
    for (const Event& e : events_) {
        if (e.a->world_ != this || e.b->world_ != this) continue;
        Deliver(e.kind, *e.a, *e.b);
        // The first call may have taken either collider out of the world.
        if (e.a->world_ != this || e.b->world_ != this) continue;
        Deliver(e.kind, *e.b, *e.a);
    }
}

void PhysicsWorld::Deliver(Event::Kind kind, Collider& self, Collider& other) {
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    if (self.body_ && &self.body_->gameObject() != targets[0]) targets[1] = &self.body_->gameObject();
    for (GameObject* target : targets) {
        if (!target) continue;
        const auto& components = target->components();
        // Walked by index with the size read anew, since a callback may add components and move
        // the array.
        for (size_t k = 0; k < components.size(); ++k) {
            Component* comp = components[k].get();
            if (!comp->isActiveAndEnabled()) continue;
            switch (kind) {
                case Event::Exit:
                    comp->OnTriggerExit(other);
                    break;
                case Event::Enter:
                    comp->OnTriggerEnter(other);
                    break;
                case Event::Collision:
                    comp->OnCollisionEnter(other);
                    break;
            }
            if (self.world_ != this || other.world_ != this) return;
        }
    }
}

// Forgets the pairs without an exit call; if the collider is found touching again, the pair counts
// as new.
void PhysicsWorld::DropPairsOf(const Collider& c) {
    std::erase_if(previous_, [&c](const Pair& p) { return p.a == &c || p.b == &c; });
}

}  // namespace engine
