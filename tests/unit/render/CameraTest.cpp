#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "FreshStart.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace {

struct CameraFixture : FreshStart {
    engine::Scene scene;
    engine::Camera& camera = scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
};

// The camera at the origin looking down +z: points straight ahead land in the middle of the viewport.
TEST_F(CameraFixture, WorldToViewportMapsTheViewVolume) {
    camera.fieldOfView = 90.0f;
    camera.aspect = 1.0f;
    struct Case {
        glm::vec3 world;
        glm::vec3 viewport;
    };
    const Case cases[] = {
        {{0, 0, 10}, {0.5f, 0.5f, 10}},
        {{10, 0, 10}, {1.0f, 0.5f, 10}},   // +x is screen right
        {{0, -10, 10}, {0.5f, 0.0f, 10}},  // -y is the bottom
        {{-5, 5, 10}, {0.25f, 0.75f, 10}},
    };
    for (const Case& c : cases) {
        const glm::vec3 v = camera.WorldToViewportPoint(c.world);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-4f) << c.world.x << "," << c.world.y;
        EXPECT_NEAR(v.y, c.viewport.y, 1e-4f);
        EXPECT_NEAR(v.z, c.viewport.z, 1e-4f);
    }
}

// A turned, moved, perspective or orthographic camera: viewport to world and back gives the same point.
TEST_F(CameraFixture, ViewportAndWorldAreInverse) {
    camera.transform().SetLocalPosition({3, 20, -14});
    camera.transform().LookAt({0, 0, 2});
    for (bool ortho : {false, true}) {
        camera.orthographic = ortho;
        for (glm::vec3 v : {glm::vec3(0.1f, 0.9f, 5), glm::vec3(0.5f, 0.5f, 30), glm::vec3(0.8f, 0.2f, 12)}) {
            const glm::vec3 back = camera.WorldToViewportPoint(camera.ViewportToWorldPoint(v));
            EXPECT_NEAR(back.x, v.x, 1e-3f);
            EXPECT_NEAR(back.y, v.y, 1e-3f);
            EXPECT_NEAR(back.z, v.z, 1e-2f);
        }
    }
}

// A ray through a viewport point hits the ground where that point shows it.
TEST_F(CameraFixture, RayThroughViewportReachesTheShownPoint) {
    camera.transform().SetLocalPosition({0, 15, -12});
    camera.transform().LookAt({0, 0, 0});
    const glm::vec3 target(4, 0, 3);
    const glm::vec3 v = camera.WorldToViewportPoint(target);
    const engine::ViewRay ray = camera.ViewportPointToRay({v.x, v.y});
    const float t = -ray.origin.y / ray.direction.y;
    const glm::vec3 hit = ray.GetPoint(t);
    EXPECT_NEAR(hit.x, target.x, 1e-2f);
    EXPECT_NEAR(hit.z, target.z, 1e-2f);
}

TEST_F(CameraFixture, MainPrefersTheTaggedCameraAndSkipsRenderTargets) {
    auto& preview = scene.CreateObject("Preview").AddComponent<engine::Camera>();
    preview.targetTexture = 3;
    engine::GameObject& tagged = scene.CreateObject("Tagged");
    tagged.tag = "MainCamera";
    auto& main = tagged.AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::main(), &main);
    tagged.SetActive(false);
    EXPECT_EQ(engine::Camera::main(), &camera);
}

}  // namespace
