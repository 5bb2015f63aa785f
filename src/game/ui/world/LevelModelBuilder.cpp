/*
 * Assembles a creature mesh from simple primitives, reading each description field shortly before
 * the geometry that depends on it. Sizes and positions are multiples of the height s, and w widens
 * the body and what is attached to it in x and z but never in y. Primitives pass through one local
 * function that feeds the mesh builder and counts them, and many carry a part and a pivot for the
 * limb or head they belong to. Once the mesh is built, a uniform rescale brings its highest point
 * to exactly the described height, so the fractions in the code set proportions rather than final
 * sizes.
 */
#include "game/ui/world/LevelModelBuilder.h"

#include "game/ui/world/CreaturePart.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/MeshBuilder.h"
#include "game/ui/world/ModelJson.h"

namespace Tavrin {
namespace {
using engine::PrimitiveDef;
using engine::PrimitiveShape;

// The enumerators pair by position with the names in the array below, so both must keep the same
// order. The same holds for Ears and kEarNames.
enum class Shape { Round, Blocky, Tall };
constexpr std::array<const char*, 3> kShapeNames = {"round", "blocky", "tall"};
enum class Ears { None, Round, Pointy };
constexpr std::array<const char*, 3> kEarNames = {"none", "round", "pointy"};

// Takes degrees. Each call in this file turns about a single axis, so the order in which the three
// angles combine does not matter here.
glm::quat Euler(float x, float y, float z) {
    return glm::quat(glm::radians(glm::vec3(x, y, z)));
}
}  // namespace

LevelModel LevelModelBuilder::Build(const SettingsField& d, int level) {
    LevelModel model;
    model.level = level;
    model.name = d["name"].String();
    const float s = d["height"].Float(0.1f, 100.0f);
    const float w = d["width"].Float(0.1f, 10.0f);
    model.height = s;
    // Sets the side count of the large round shapes only: body, belly and head. Small shapes such
    // as eyes and horns use fixed low counts.
    const int detail = d["detail"].Int(3, 64);
    const glm::vec4 body = ModelJson::Color(d["body"]);
    const glm::vec4 belly = ModelJson::Color(d["belly"]);
    const glm::vec4 accent = ModelJson::Color(d["accent"]);
    const glm::vec4 white(1.0f), dark(0.08f, 0.08f, 0.1f, 1.0f), ivory(1.0f, 0.97f, 0.86f, 1.0f),
        gold(1.0f, 0.8f, 0.15f, 1.0f);
    model.bodyColor = body;

    engine::MeshBuilder mb;
    int parts = 0;
    // New geometry should go through here rather than straight to mb, or partCount falls behind
    // the mesh.
    auto add = [&](PrimitiveDef def) {
        mb.Add(def);
        ++parts;
    };

    const Shape shape = d["shape"].Enum<Shape>(kShapeNames);
    if (shape == Shape::Blocky)
        add({.shape = PrimitiveShape::Box,
             .center = {0, 0.45f * s, 0},
             .size = {0.85f * s * w, 0.75f * s, 0.75f * s * w},
             .color = body});
    else if (shape == Shape::Tall)
        add({.shape = PrimitiveShape::Sphere,
             .center = {0, 0.5f * s, 0},
             .size = {0.75f * s * w, 0.95f * s, 0.7f * s * w},
             .color = body,
             .sides = detail});
    else
        add({.shape = PrimitiveShape::Sphere,
             .center = {0, 0.42f * s, 0},
             .size = {0.9f * s * w, 0.8f * s, 0.8f * s * w},
             .color = body,
             .sides = detail});
    // Set forward so that it shows through the front of the body: with sizes as full extents it
    // reaches 0.2 + 0.21 = 0.41 of s * w, just past the round body's 0.40.
    add({.shape = PrimitiveShape::Sphere,
         .center = {0, 0.38f * s, 0.2f * s * w},
         .size = {0.6f * s * w, 0.55f * s, 0.42f * s * w},
         .color = belly,
         .sides = detail});

    // The face sits on a head when there is one, else on the front of the body.
    const bool hasHead = d["head"].Bool();
    // The face, ears, teeth, horns and crown all build on the values chosen here, so they follow
    // the head or the body together. Without a head, depth and half width grow with w; with one
    // they don't, as the head ignores w. For s = 2 and w = 1.5, faceZ is 1.02 without a head and
    // 0.6 with one.
    const int facePart = PartIndex(hasHead ? CreaturePart::Head : CreaturePart::Body);
    const glm::vec3 neck(0, 0.72f * s, 0);
    const float faceY = hasHead ? 0.92f * s : 0.6f * s;
    const float faceZ = hasHead ? 0.3f * s : 0.34f * s * w;
    const float topY = hasHead ? 1.12f * s : 0.84f * s;
    const float halfHead = hasHead ? 0.3f * s : 0.36f * s * w;
    if (hasHead)
        add({.shape = PrimitiveShape::Sphere,
             .center = {0, 0.9f * s, 0.04f * s},
             .size = {0.62f * s, 0.5f * s, 0.56f * s},
             .color = body,
             .part = PartIndex(CreaturePart::Head),
             .pivot = neck,
             .sides = detail});

    // Eyes spread evenly over 0.3 * s. Three of them stand at -0.15, 0 and 0.15 times s, with the
    // middle one raised. A single eye is handled apart because eyes - 1 would make the division 0
    // / 0.
    const int eyes = d["eyes"].Int(0, 8);
    for (int i = 0; i < eyes; ++i) {
        const float x =
            eyes == 1 ? 0.0f : (static_cast<float>(i) / static_cast<float>(eyes - 1) - 0.5f) * 0.3f * s;
        const float y = faceY + (eyes == 3 && i == 1 ? 0.08f * s : 0.0f);
        add({.shape = PrimitiveShape::Sphere,
             .center = {x, y, faceZ},
             .size = glm::vec3(0.17f * s),
             .color = white,
             .part = facePart,
             .pivot = neck,
             .sides = 6});
        // The pupil is pushed forward by 0.07 * s so that it comes out of the white instead of
        // being buried in it.
        add({.shape = PrimitiveShape::Sphere,
             .center = {x, y, faceZ + 0.07f * s},
             .size = glm::vec3(0.08f * s),
             .color = dark,
             .part = facePart,
             .pivot = neck,
             .sides = 6});
    }

    const Ears ears = d["ears"].Enum<Ears>(kEarNames);
    // Side -1 is -x and +1 is +x. The minus sign in the pointy ears' rotation makes both tips lean
    // outward. With Ears::None the loop adds nothing.
    for (float side : {-1.0f, 1.0f}) {
        if (ears == Ears::Round)
            add({.shape = PrimitiveShape::Sphere,
                 .center = {side * halfHead * 0.85f, topY - 0.06f * s, 0},
                 .size = {0.2f * s, 0.2f * s, 0.08f * s},
                 .color = accent,
                 .part = facePart,
                 .pivot = neck,
                 .sides = 6});
        else if (ears == Ears::Pointy)
            add({.shape = PrimitiveShape::Cone,
                 .center = {side * halfHead * 0.7f, topY + 0.04f * s, 0},
                 .size = {0.16f * s, 0.28f * s, 0.12f * s},
                 .rotation = Euler(0, 0, -side * 20.0f),
                 .color = accent,
                 .part = facePart,
                 .pivot = neck,
                 .sides = 4});
    }

    // Left parts are those at -x, here and for arms and wings. The pivot sits at the top of the
    // leg, so a turn swings the foot and not the hip.
    for (float side : {-1.0f, 1.0f})
        add({.shape = PrimitiveShape::Cylinder,
             .center = {side * 0.2f * s * w, 0.1f * s, 0},
             .size = {0.22f * s, 0.22f * s, 0.22f * s},
             .color = accent,
             .part = PartIndex(side < 0 ? CreaturePart::LeftLeg : CreaturePart::RightLeg),
             .pivot = {side * 0.2f * s * w, 0.22f * s, 0},
             .sides = 6});

    if (d["arms"].Bool())
        for (float side : {-1.0f, 1.0f})
            add({.shape = PrimitiveShape::Box,
                 .center = {side * (0.45f * s * w + 0.03f * s), 0.42f * s, 0.05f * s},
                 .size = {0.14f * s, 0.4f * s, 0.14f * s},
                 .rotation = Euler(0, 0, side * 25.0f),
                 .color = body,
                 .part = PartIndex(side < 0 ? CreaturePart::LeftArm : CreaturePart::RightArm),
                 .pivot = {side * 0.42f * s * w, 0.6f * s, 0.05f * s}});

    // Turning by -60 degrees about x points the cone backward and slightly up. The pivot lies
    // nearer the body than the centre does, so the tail swings from its root.
    if (d["tail"].Bool())
        add({.shape = PrimitiveShape::Cone,
             .center = {0, 0.3f * s, -0.45f * s * w},
             .size = {0.18f * s, 0.42f * s, 0.18f * s},
             .rotation = Euler(-60, 0, 0),
             .color = accent,
             .part = PartIndex(CreaturePart::Tail),
             .pivot = {0, 0.3f * s, -0.35f * s * w},
             .sides = 5});

    // Spaced like the eyes, over 0.22 * s, with the same special case for one. The 180 degree turn
    // makes the points face down.
    const int teeth = d["teeth"].Int(0, 16);
    for (int i = 0; i < teeth; ++i) {
        const float x =
            teeth == 1 ? 0.0f : (static_cast<float>(i) / static_cast<float>(teeth - 1) - 0.5f) * 0.22f * s;
        add({.shape = PrimitiveShape::Cone,
             .center = {x, faceY - 0.16f * s, faceZ + 0.02f * s},
             .size = {0.06f * s, 0.1f * s, 0.05f * s},
             .rotation = Euler(180, 0, 0),
             .color = white,
             .part = facePart,
             .pivot = neck,
             .sides = 3});
    }

    // Read before the horns although its geometry comes later: with a crown the outer horns move
    // from 0.16 * s to 0.26 * s, clear of the band, which is 0.34 * s across.
    const bool crown = d["crown"].Bool();
    const int horns = d["horns"].Int(0, 3);
    for (int i = 0; i < horns; ++i) {
        // Only a set of three has a middle horn: it is taller, stands further forward and tips
        // toward the front, while the outer two lean to their sides.
        const bool middle = horns == 3 && i == 1;
        const float side = middle ? 0.0f : (i == 0 ? -1.0f : 1.0f);
        const float x = side * (crown ? 0.26f : 0.16f) * s;
        const float tall = middle ? 0.4f : 0.3f;
        add({.shape = PrimitiveShape::Cone,
             .center = {x, topY + 0.08f * s, middle ? 0.08f * s : 0.0f},
             .size = {0.12f * s, tall * s, 0.12f * s},
             .rotation = Euler(middle ? 20.0f : 0.0f, 0, -side * 18.0f),
             .color = ivory,
             .part = facePart,
             .pivot = neck,
             .sides = 5});
    }

    // Spikes run along the back in an arc from the top of the body to the tail.
    const int spikes = d["spikes"].Int(0, 32);
    const glm::vec3 backCenter(0, 0.45f * s, 0);
    for (int i = 0; i < spikes; ++i) {
        // The angle is measured from straight up toward the back and runs from 35 to 145 degrees.
        // Three spikes get 35, 90 and 145; a single one takes the middle, 90, which also avoids
        // dividing by zero. Turning the cone by -a about x points it along (0, cos a, -sin a),
        // outward from the back.
        const float a = glm::radians(
            35.0f + 110.0f * (spikes == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(spikes - 1)));
        const glm::vec3 at = backCenter + glm::vec3(0, std::cos(a) * 0.42f * s, -std::sin(a) * 0.42f * s * w);
        add({.shape = PrimitiveShape::Cone,
             .center = at,
             .size = {0.14f * s, 0.24f * s, 0.14f * s},
             .rotation = glm::angleAxis(-a, glm::vec3(1, 0, 0)),
             .color = accent,
             .sides = 4});
    }

    // Wings reuse the arm parts, so they move whenever the arms do. A description with both puts
    // two shapes on each arm part, each with its own pivot.
    if (d["wings"].Bool())
        for (float side : {-1.0f, 1.0f})
            add({.shape = PrimitiveShape::Box,
                 .center = {side * (0.5f * s * w + 0.05f * s), 0.66f * s, -0.2f * s},
                 .size = {0.05f * s, 0.42f * s, 0.56f * s},
                 .rotation = Euler(0, 0, side * 35.0f),
                 .color = belly,
                 .part = PartIndex(side < 0 ? CreaturePart::LeftArm : CreaturePart::RightArm),
                 .pivot = {side * 0.4f * s * w, 0.62f * s, -0.2f * s}});

    if (crown) {
        add({.shape = PrimitiveShape::Cylinder,
             .center = {0, topY + 0.02f * s, 0},
             .size = {0.34f * s, 0.1f * s, 0.34f * s},
             .color = gold,
             .part = facePart,
             .pivot = neck,
             .sides = 8});
        // Points stand at 45, 135, 225 and 315 degrees, which leaves a gap rather than a point at
        // the exact front.
        for (int i = 0; i < 4; ++i) {
            const float a = glm::radians(45.0f + 90.0f * static_cast<float>(i));
            add({.shape = PrimitiveShape::Cone,
                 .center = {std::sin(a) * 0.13f * s, topY + 0.12f * s, std::cos(a) * 0.13f * s},
                 .size = {0.08f * s, 0.12f * s, 0.08f * s},
                 .color = gold,
                 .part = facePart,
                 .pivot = neck,
                 .sides = 4});
        }
    }

    // Stripes climb the back from 0.28 * s in steps of 0.12 * s, so three sit at 0.28, 0.40 and
    // 0.52 times s.
    const int stripes = d["stripes"].Int(0, 16);
    for (int i = 0; i < stripes; ++i)
        add({.shape = PrimitiveShape::Box,
             .center = {0, 0.28f * s + 0.12f * s * static_cast<float>(i), -0.38f * s * w},
             .size = {0.46f * s * w, 0.05f * s, 0.1f * s},
             .color = accent});

    // These values are taken as written, not multiplied by s or w. They still take part in the
    // rescale below, and one that rises above the rest shrinks the whole model.
    if (const std::optional<SettingsField> extras = d.Find("primitives"))
        for (const SettingsField& extra : extras->Elements(0, 256)) add(ModelJson::Primitive(extra));

    model.partCount = parts;
    model.mesh = mb.Build();
    // Shapes and head gear differ from level to level; the described height is the height of the whole model,
    // so that every level stands taller than the one before.
    const float k = s / std::max(1e-3f, model.mesh->boundsMax().y);
    // With s = 2 and a highest point of 2.5, k is 0.8 and applies to all three axes, so
    // proportions hold and y = 0 stays on the ground. Pivots must scale along with positions, or
    // limbs would turn about points off their joints.
    for (engine::MeshVertex& v : model.mesh->vertices) {
        v.position *= k;
        v.pivot *= k;
    }
    // Has to come after the loop, which edits the vertices in place.
    model.mesh->MarkChanged();
    return model;
}

}  // namespace Tavrin
