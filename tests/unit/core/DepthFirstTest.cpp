/*
 * Checks the depth-first walk over a small fixed tree by joining the names of the visited objects
 * into a string. The callback steers the walk through its result: Into goes on to the children,
 * Past skips them and Stop ends everything. The walk returns whether it was stopped.
 */
#include "engine/core/DepthFirst.h"

#include <gtest/gtest.h>

#include <string>

#include "FreshStart.h"
#include "engine/core/Scene.h"

namespace {

using engine::Walk;

// a(b(c, d), e) and a second root f(g).
class DepthFirstTest : public FreshStart {
  protected:
    // Siblings are created in the order in which the expected strings name them.
    void SetUp() override {
        engine::GameObject& a = scene_.CreateObject("a");
        engine::GameObject& b = scene_.CreateObject("b", &a.transform());
        scene_.CreateObject("c", &b.transform());
        scene_.CreateObject("d", &b.transform());
        scene_.CreateObject("e", &a.transform());
        engine::GameObject& f = scene_.CreateObject("f");
        scene_.CreateObject("g", &f.transform());
        a_ = &a;
    }
    engine::Scene scene_;
    // Points into scene_, which owns the object.
    engine::GameObject* a_ = nullptr;
};

TEST_F(DepthFirstTest, VisitsParentsBeforeChildrenInDrawingOrderAndHonoursPastAndStop) {
    struct Case {
        const char* past;  // the object whose children are skipped
        const char* stop;  // the object that ends the walk
        const char* order;
        bool stopped;
    };
    const Case cases[] = {
        {"", "", "abcde", false}, {"b", "", "abe", false}, {"a", "", "a", false},
        {"", "d", "abcd", true},  {"b", "e", "abe", true},
    };
    for (const Case& c : cases) {
        std::string order;
        // The name is added before the decision, so the stopping object is part of the order. With
        // past b and stop e, the walk takes a and b, skips c and d, and ends at e: "abe" and true.
        const bool stopped = engine::DepthFirst(a_->transform(), [&](engine::GameObject& o) {
            order += o.name.str();
            if (o.name == c.stop) return Walk::Stop;
            return o.name == c.past ? Walk::Past : Walk::Into;
        });
        EXPECT_EQ(order, c.order) << "past " << c.past << ", stop " << c.stop;
        EXPECT_EQ(stopped, c.stopped) << "past " << c.past << ", stop " << c.stop;
    }
}

// The whole tree under a comes before f, and a walk that nobody stops returns false.
TEST_F(DepthFirstTest, WalksEveryRootOfTheSceneInTurn) {
    std::string order;
    EXPECT_FALSE(engine::DepthFirstOver(scene_.Roots(), [&](engine::GameObject& o) {
        order += o.name.str();
        return Walk::Into;
    }));
    EXPECT_EQ(order, "abcdefg");
}

}  // namespace
