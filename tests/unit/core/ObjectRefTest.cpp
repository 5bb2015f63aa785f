/*
 * Checks that an ObjectRef reads as empty once its target is destroyed, and goes on reading so
 * when the target's slot is reused or the whole scene is gone. Holding sets up a scene with one
 * Holder, Hold points the references at a target, and each Tick lets Holder count which of them
 * still answer. Destroy empties the references at once, while the memory goes at the end of the
 * next Tick.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FreshStart.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

struct Target : Component {
    int hits = 0;
};

/// Holds its target across frames in every form a holder may take and writes to it each frame while it is
/// there: a freed target would be a use after free under the sanitizers.
struct Holder : Component {
    ObjectRef<GameObject> object;
    ObjectRef<Transform> transform;
    ObjectRef<Target> component;
    std::vector<ObjectRef<Target>> many;
    // Both counts start again each frame, so they describe the latest Update only. They add up to
    // 5: object, transform, component and the two entries of many.
    int seen = 0;
    int misses = 0;
    void Update() override {
        seen = 0;
        misses = 0;
        const auto count = [this](bool there) { there ? ++seen : ++misses; };
        count(object.get());
        count(transform.get());
        if (Target* t = component) ++t->hits;
        count(component.get());
        for (Target* t : many) count(t);
    }
};

// The scene has to stay declared before holder, whose initializer creates an object in it.
struct Holding {
    Scene scene;
    Holder& holder = scene.CreateObject("holder").AddComponent<Holder>();
    // Add the Target to the object before calling this, so that GetComponent has one to find.
    void Hold(GameObject& o) {
        holder.object = o;
        holder.transform = o.transform();
        holder.component = o.GetComponent<Target>();
        holder.many.assign(2, o.GetComponent<Target>());
    }
};

using ObjectRefTest = FreshStart;

}  // namespace

TEST_F(ObjectRefTest, HoldersSeeNothingOnceTheTargetOrItsParentIsDestroyed) {
    // Destroying the target itself, or the parent it hangs under, empties every form of reference.
    for (const bool destroyParent : {false, true}) {
        SCOPED_TRACE(destroyParent ? "parent destroyed" : "target destroyed");
        Holding h;
        GameObject& parent = h.scene.CreateObject("parent");
        GameObject& target = h.scene.CreateObject("target", &parent.transform());
        target.AddComponent<Target>();
        h.Hold(target);
        h.scene.Tick(1.0 / 60);
        EXPECT_EQ(h.holder.seen, 5);
        EXPECT_EQ(h.holder.component->hits, 1);

        h.scene.Destroy(destroyParent ? parent : target);
        EXPECT_EQ(h.holder.component.get(), nullptr) << "empty at once, before the memory goes";
        h.scene.Tick(1.0 / 60);  // the target is freed at the end of this frame
        // Holder first updates after the target has been freed in this second frame.
        h.scene.Tick(1.0 / 60);
        EXPECT_EQ(h.holder.seen, 0);
        EXPECT_EQ(h.holder.misses, 5);
    }
}

TEST_F(ObjectRefTest, AnObjectMadeInAFreedSlotIsNotSeenThroughAnOldReference) {
    Holding h;
    GameObject& first = h.scene.CreateObject("first");
    first.AddComponent<Target>();
    h.Hold(first);
    // The id is copied because first is freed by the Tick below.
    const ObjectId old = first.id();
    h.scene.Destroy(first);
    h.scene.Tick(1.0 / 60);
    GameObject& second = h.scene.CreateObject("second");
    second.AddComponent<Target>();
    EXPECT_EQ(second.id().index, old.index) << "the freed slot is handed out again";
    EXPECT_NE(second.id().generation, old.generation);
    // Index and slot match the new object again, so only the differing generation keeps the old
    // reference empty.
    EXPECT_EQ(h.holder.object.get(), nullptr);
    EXPECT_EQ(ObjectRef<GameObject>(second).get(), &second);
}

TEST_F(ObjectRefTest, ADeactivatedObjectIsStillThereAndAnEmptyReferenceIsNothing) {
    Holding h;
    GameObject& pooled = h.scene.CreateObject("pooled");
    pooled.AddComponent<Target>();
    h.Hold(pooled);
    pooled.SetActive(false);
    h.scene.Tick(1.0 / 60);
    EXPECT_EQ(h.holder.seen, 5) << "a pooled object is switched off, not gone";

    ObjectRef<Target> empty;
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_EQ(ObjectRef<Target>(nullptr).get(), nullptr);
    // A reference to a derived component converts to one of its base and names the same object.
    ObjectRef<Component> base = h.holder.component;
    EXPECT_EQ(base.get(), h.holder.component.get());
    h.holder.component.reset();
    EXPECT_EQ(h.holder.component.get(), nullptr);

    Target loose;  // made outside any object: no scene destroys it
    EXPECT_EQ(ObjectRef<Target>(loose).get(), &loose);
}

// The reference is declared outside the block, so it is read after the scene and its target have
// been destroyed.
TEST_F(ObjectRefTest, ReferencesIntoASceneThatIsGoneReadEmpty) {
    ObjectRef<Target> outlived;
    {
        Scene scene;
        outlived = scene.CreateObject("target").AddComponent<Target>();
        EXPECT_NE(outlived.get(), nullptr);
    }
    EXPECT_EQ(outlived.get(), nullptr);
}
