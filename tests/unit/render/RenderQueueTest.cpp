/*
 * Checks how a scene turns into draw calls, along with the window fitting, mesh, material,
 * particle and motion code around it. The queue tests share a fixture that puts a camera above and
 * behind the origin; they add objects, render one frame and read the draw call and triangle counts
 * from its statistics. The remaining tests call their function or component directly and compare
 * with tables or limits. Time and the motion table are set through static calls, so the tests that
 * need them do this first.
 */
#include <gtest/gtest.h>

#include "FreshStart.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Letterbox.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MotionPose.h"
#include "engine/render/MotionTable.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQueue.h"

namespace {

// Holds one box, one ball and one material for the objects of a test. Sharing them matters:
// batching is by mesh and material, so a separate copy for each object would change the expected
// counts. `camera` is null until SetUp has run.
struct QueueFixture : FreshStart {
    engine::Scene scene;
    engine::NullRenderer renderer;
    std::shared_ptr<engine::Mesh> box =
        engine::MeshBuilder().Add({.shape = engine::PrimitiveShape::Box}).Build();
    std::shared_ptr<engine::Mesh> ball =
        engine::MeshBuilder().Add({.shape = engine::PrimitiveShape::Sphere, .sides = 6}).Build();
    std::shared_ptr<engine::Material> lit = std::make_shared<engine::Material>("Lit");
    engine::Camera* camera = nullptr;

    void SetUp() override {
        engine::GameObject& c = scene.CreateObject("Camera");
        c.transform().SetLocalPosition({0, 40, -40});
        c.transform().LookAt({0, 0, 0});
        camera = &c.AddComponent<engine::Camera>();
    }
    // Returns the new object so that a test can go on to change its layer, its active state or its
    // renderer.
    engine::GameObject& Add(std::shared_ptr<engine::Mesh> mesh, glm::vec3 at) {
        engine::GameObject& o = scene.CreateObject("Thing");
        o.transform().SetLocalPosition(at);
        o.AddComponent<engine::MeshRenderer>(std::move(mesh), lit);
        return o;
    }
};

TEST_F(QueueFixture, SameMeshAndMaterialIsOneDrawCall) {
    // A grid of 40 by 40 boxes, 0.4 apart, from -8 to 7.6 on both axes. It stays near the point
    // the camera looks at, because a culled box would lower the triangle count.
    for (int i = 0; i < 1600; ++i)
        Add(box,
            {(static_cast<float>(i % 40) - 20.0f) * 0.4f, 0, (static_cast<float>(i / 40) - 20.0f) * 0.4f});
    for (int i = 0; i < 30; ++i) Add(ball, {(static_cast<float>(i) - 15.0f) * 0.5f, 0, 5});
    renderer.RenderFrame(scene);
    // One call for the 1600 boxes and one for the 30 balls. A box has 12 triangles, two for each
    // of its six faces.
    EXPECT_EQ(renderer.lastFrameStats().drawCalls, 2);
    EXPECT_EQ(renderer.lastFrameStats().triangles,
              1600L * 12 + 30L * static_cast<long>(ball->triangleCount()));
}

TEST_F(QueueFixture, HiddenCulledAndFilteredObjectsCostNothing) {
    Add(box, {0, 0, 0});
    Add(box, {0, 0, 0}).SetActive(false);  // inactive
    Add(box, {0, 0, -400});                // behind the camera
    Add(box, {2, 0, 0}).layer = 5;         // a layer the camera skips
    // Clears bit 5 and leaves the other layers visible, so the box on layer 5 is skipped.
    camera->cullingMask = ~(1u << 5);
    renderer.RenderFrame(scene);
    EXPECT_EQ(renderer.lastFrameStats().drawCalls, 1);
    // The 12 triangles of the first box show that none of the other three was added to the same
    // draw call, which the call count alone would not reveal.
    EXPECT_EQ(renderer.lastFrameStats().triangles, 12);
}

TEST_F(QueueFixture, ShadowsLinesAndParticlesBatchByKind) {
    for (int i = 0; i < 3; ++i)
        Add(box, {static_cast<float>(i) * 2.0f, 0, 0}).GetComponent<engine::MeshRenderer>()->shadowRadius =
            1.0f;
    auto& line = scene.CreateObject("Ring").AddComponent<engine::LineRenderer>();
    line.SetPositionCount(5);
    // Three separate particle systems, which must still end up in one draw call.
    for (int i = 0; i < 3; ++i)
        scene.CreateObject("Fx").AddComponent<engine::ParticleSystem>().burstOnEnable = 4;
    renderer.RenderFrame(scene);
    // Boxes, their shadows, all particles, the line.
    EXPECT_EQ(renderer.lastFrameStats().drawCalls, 4);
}

TEST_F(QueueFixture, FarObjectsUseTheirSimpleMeshWithoutShadow) {
    // The camera stands at (0, 40, -40). The ball at z = 0 is sqrt(40² + 40²) = 56.6 away, under
    // the limit of 60; the one at z = 30 is sqrt(40² + 70²) = 80.6 away and switches to its simple
    // mesh.
    for (float z : {0.0f, 30.0f}) {
        auto* r = Add(ball, {0, 0, z}).GetComponent<engine::MeshRenderer>();
        r->lodMesh = box;
        r->lodDistance = 60.0f;  // the camera is about 57 units from the origin
        // Set on both balls, so the missing second shadow is due to distance and not to the setup.
        r->shadowRadius = 1.0f;
    }
    renderer.RenderFrame(scene);
    // The near ball with its shadow, the far one as a box.
    EXPECT_EQ(renderer.lastFrameStats().drawCalls, 3);
    EXPECT_EQ(renderer.lastFrameStats().triangles,
              static_cast<long>(ball->triangleCount() + box->triangleCount() +
                                engine::RenderQueue::ShadowMesh()->triangleCount()));
}

using Letterbox = FreshStart;

TEST_F(Letterbox, FitsTheCanvasShapeInAnySurface) {
    struct Case {
        glm::ivec2 surface;
        glm::ivec4 box;
    };
    // Boxes are x, y, width, height in a 9:16 shape. On 1280x1280 the height limits the size: the
    // width is 1280 * 9 / 16 = 720 and each bar (1280 - 720) / 2 = 280. On 720x2000 the width
    // limits it, leaving (2000 - 1280) / 2 = 360 above and below. A surface without width gives an
    // empty box.
    const Case cases[] = {
        {{720, 1280}, {0, 0, 720, 1280}},
        {{1280, 1280}, {280, 0, 720, 1280}},  // bars left and right
        {{720, 2000}, {0, 360, 720, 1280}},   // bars above and below
        {{0, 100}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::Letterbox(c.surface), c.box) << c.surface.x << "x" << c.surface.y;
    // The box's corner is taken off first, (640, 640) - (280, 0) = (360, 640), then the rest is
    // scaled by 1080 / 720 = 1.5 to (540, 960).
    const glm::vec2 canvas = engine::SurfaceToCanvas({280 + 360, 640}, {280, 0, 720, 1280}, {1080, 1920});
    EXPECT_FLOAT_EQ(canvas.x, 540.0f);
    EXPECT_FLOAT_EQ(canvas.y, 960.0f);
}

// The portrait window keeps its shape and shrinks only to fit a smaller screen.
TEST_F(Letterbox, TheWindowShrinksToFitTheScreen) {
    struct Case {
        glm::ivec2 usable;
        glm::ivec2 window;
    };
    // The limit of 0.92 holds for both directions. For 1920x1040 the height is 0.92 * 1040 =
    // 956.8, rounded to 957, and the width 956.8 * 9 / 16 = 538.2, so 538. For 500x2000 the width
    // limits: 0.92 * 500 = 460 and 460 * 16 / 9 = 817.8, so 818. At 1920x1400 the limit is 1288,
    // so 1280 still fits.
    const Case cases[] = {
        {{1920, 1400}, {720, 1280}},  // fits
        {{1920, 1040}, {538, 957}},   // a 1080p screen with a panel: 0.92 of its height
        {{1366, 728}, {377, 670}},   {{500, 2000}, {460, 818}},  // narrow
        {{0, 0}, {720, 1280}},                                   // unknown
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::FitWindow({720, 1280}, c.usable), c.window) << c.usable.x << "x" << c.usable.y;
}

// Every face of a closed primitive is lit from outside: its normal points away from the shape's centre.
using MeshBuilderTest = FreshStart;

TEST_F(MeshBuilderTest, FacesPointOutward) {
    using engine::PrimitiveShape;
    for (PrimitiveShape shape : {PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Cylinder,
                                 PrimitiveShape::Cone, PrimitiveShape::Octahedron}) {
        // The shifted centre and uneven size matter: a normal worked out around the origin or left
        // unscaled could pass on a unit shape at zero.
        auto mesh = engine::MeshBuilder()
                        .Add({.shape = shape, .center = {1, 2, 3}, .size = {2, 1, 3}, .sides = 7})
                        .Build();
        // Without triangles the loop below would check nothing and the test would pass.
        ASSERT_GT(mesh->triangleCount(), 0u);
        // Vertices are read as a plain list with three to a triangle, without an index list.
        for (size_t i = 0; i < mesh->vertices.size(); i += 3) {
            const auto& a = mesh->vertices[i];
            const auto& b = mesh->vertices[i + 1];
            const auto& c = mesh->vertices[i + 2];
            const glm::vec3 face = (a.position + b.position + c.position) / 3.0f;
            // Works because these shapes are convex: seen from the centre, an outward normal
            // points the same way as the line to the face.
            EXPECT_GT(glm::dot(a.normal, face - glm::vec3(1, 2, 3)), 0.0f) << static_cast<int>(shape);
            // The corner order must agree with the normal. A triangle without area also fails
            // here, as its cross product is zero.
            EXPECT_GT(glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal), 0.0f);
        }
    }
}

using MaterialTest = FreshStart;

TEST_F(MaterialTest, NamedPropertiesFallBackUntilSet) {
    engine::Material m("Overlay", engine::Shading::GroundOverlay);
    EXPECT_FLOAT_EQ(m.GetFloat("_BackgroundCutoff", 1.0f), 1.0f);
    m.SetFloat("_BackgroundCutoff", 0.4f);
    // Setting a name again replaces its value, so the later 0.6 is the one read back.
    m.SetFloat("_BackgroundCutoff", 0.6f);
    EXPECT_FLOAT_EQ(m.GetFloat("_BackgroundCutoff"), 0.6f);
    // Nothing here sets these two; they follow from the shading given to the constructor.
    EXPECT_TRUE(m.transparent);
    EXPECT_GT(m.renderQueue, engine::RenderQueueOrder::Opaque);
}

using ParticleSystemTest = FreshStart;

TEST_F(ParticleSystemTest, BurstsFadeOutAndFreeTheirSlots) {
    // Time is shared between tests, so it is reset before the ticks below.
    engine::Time::Reset();
    engine::Scene scene;
    auto& fx = scene.CreateObject("Fx").AddComponent<engine::ParticleSystem>();
    fx.burstOnEnable = 10;
    fx.maxParticles = 8;
    // Both values are set before the object is switched off and on, because the burst happens on
    // enabling.
    fx.gameObject().SetActive(false);
    fx.gameObject().SetActive(true);
    EXPECT_EQ(fx.aliveCount(), 8);  // the pool caps a burst
    // 60 steps of 1/60 s make one second, by which all particles must have ended.
    for (int i = 0; i < 60; ++i) scene.Tick(1.0 / 60.0);
    EXPECT_EQ(fx.aliveCount(), 0);
}

}  // namespace

namespace {

// The whole-body motion folded into a model's matrix: the attack lunges forward half way and ends at rest.
using MotionPoseTest = FreshStart;

TEST_F(MotionPoseTest, AttackLungesAndSettles) {
    engine::MotionTable table;
    table.bodies.resize(5);
    table.bodies[4] = {.frequency = 0.5f, .lunge = 0.3f};
    // At is static and reads the current table, so the table must be complete and set before the
    // first pose is asked for.
    engine::MotionTable::SetCurrent(table);
    struct Case {
        float t;
        float forward;
    };
    for (const Case& c : {Case{0.0f, 0.0f}, Case{0.5f, 0.3f}, Case{1.0f, 0.0f}}) {
        const engine::MotionPose::Pose pose = engine::MotionPose::At(4, c.t);
        // glm stores matrices by column, so body[3] is the translation and its z the way forward.
        EXPECT_NEAR(pose.body[3].z, c.forward, 1e-4f) << c.t;
    }
    // Entry 0 was left at its defaults by the resize and 9 lies past the five entries; both must
    // give exactly the identity, so an unknown index leaves a model unmoved.
    EXPECT_EQ(engine::MotionPose::At(0, 0.3f).body, glm::mat4(1.0f));
    EXPECT_EQ(engine::MotionPose::At(9, 0.3f).body, glm::mat4(1.0f));
}

}  // namespace
