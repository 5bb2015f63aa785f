/*
 * Feeds pointer events straight to a joystick in a bare scene and checks its axes, its visibility
 * and the pointer flag it shares through Config, from press through drags to release.
 */
#include <gtest/gtest.h>

#include "FreshStart.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/frame/Config.h"
#include "game/ui/hud/FloatingJoystick.h"

namespace Tavrin {
namespace {

using FloatingJoystickTest = FreshStart;

TEST_F(FloatingJoystickTest, DragGivesAxesInsideTheUnitCircleWithADeadZone) {
    engine::Scene scene;
    FloatingJoystick& stick = scene.CreateObject("Stick").AddComponent<FloatingJoystick>();
    stick.handleRange = 100.f;
    stick.deadZone = 0.1f;
    const glm::vec2 press(300.f, 800.f);
    const struct {
        glm::vec2 drag;  // pixels from the press, y down
        glm::vec2 axes;  // horizontal, vertical (up is positive)
    } cases[] = {
        {{0.f, 0.f}, {0.f, 0.f}},   {{5.f, -5.f}, {0.f, 0.f}},  // inside the dead zone
        {{50.f, 0.f}, {0.5f, 0.f}}, {{0.f, -60.f}, {0.f, 0.6f}},     {{0.f, 40.f}, {0.f, -0.4f}},
        {{300.f, 0.f}, {1.f, 0.f}}, {{300.f, -400.f}, {0.6f, 0.8f}},  // beyond the rim: on the unit circle
    };
    // The flag is global, so it is cleared first; the check after the press then proves that the
    // press set it.
    Config::isPointerDown = false;
    stick.OnPointerDown(press);
    EXPECT_TRUE(Config::isPointerDown);
    EXPECT_TRUE(stick.isVisible());
    EXPECT_EQ(stick.backgroundPosition(), press);
    for (const auto& c : cases) {
        // Every drag is measured from the press, so the rows do not depend on each other. With a
        // range of 100, (300, -400) has length 500, is cut to length 1 and has y flipped, giving
        // (0.6, 0.8).
        stick.OnDrag(press + c.drag);
        EXPECT_NEAR(stick.Horizontal(), c.axes.x, 1e-5f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(stick.Vertical(), c.axes.y, 1e-5f) << c.drag.x << "," << c.drag.y;
    }
    stick.OnPointerUp();
    EXPECT_FALSE(Config::isPointerDown);
    EXPECT_FALSE(stick.isVisible());
    EXPECT_EQ(stick.Direction(), glm::vec2(0.f));
    // Drags without a press change nothing.
    stick.OnDrag(press + glm::vec2(80.f, 0.f));
    EXPECT_EQ(stick.Direction(), glm::vec2(0.f));
}

}  // namespace
}  // namespace Tavrin
