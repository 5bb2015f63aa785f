/*
 * Turns one arena's settings into an EnvironmentLook: its colours, a ground disc, and a single
 * mesh that merges the water, patches, islets and props. Positions, sizes and turns come from a
 * generator seeded by the settings, so the same settings give the same arena. Each roll moves that
 * generator on, so adding, removing or reordering rolls changes what is placed afterwards. Counts,
 * radii and list lengths are read with limits before the loops use them.
 */
#include "game/ui/world/EnvironmentBuilder.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/LcgRandom.h"
#include "engine/render/MeshBuilder.h"
#include "game/ui/world/ModelJson.h"

namespace Tavrin {
namespace {
using engine::MeshBuilder;
using engine::PrimitiveDef;
using engine::PrimitiveShape;

// Far beyond any arena: a typo of a few digits is refused rather than built.
constexpr float kMaxRadius = 10000.0f;
// Applies to the patches and to each prop group separately, so with 64 groups an arena can ask for
// up to 64,000 props.
constexpr int kMaxCount = 1000;
constexpr size_t kMaxGroups = 64;

/// A list of one colour or more: props and patches take their colours from it in turn.
std::vector<glm::vec4> Colors(const SettingsField& field) {
    std::vector<glm::vec4> colors;
    // The minimum of one colour matters: Build picks colours with i % size, which would divide by
    // zero on an empty list.
    for (const SettingsField& color : field.Elements(1, kMaxGroups))
        colors.push_back(ModelJson::Color(color));
    return colors;
}

// Factors above 1 lighten and those below 1 darken; channels stop at 1 (0.9 * 1.12 = 1.008 becomes
// 1) and alpha is kept.
glm::vec4 Shade(glm::vec4 c, float f) {
    return {glm::min(glm::vec3(c) * f, glm::vec3(1.0f)), c.a};
}

// The names in kPropKinds must stay in the order of these values, since a name is turned into a
// kind by its place in the list.
enum class PropKind { Tree, Pine, Rock, Cactus, Crystal, Mushroom, Lollipop };
constexpr std::array<const char*, 7> kPropKinds = {"tree",    "pine",     "rock",    "cactus",
                                                   "crystal", "mushroom", "lollipop"};

void AddProp(MeshBuilder& mb, PropKind kind, glm::vec3 at, float k, glm::vec4 color, glm::vec4 trunk,
             engine::LcgRandom& dice) {
    // Rolled before the kind is looked at, so each prop uses exactly one roll here and changing a
    // prop's kind does not disturb the ones after it.
    const glm::quat turn = glm::angleAxis(dice.Range(0.0f, 6.283f), glm::vec3(0, 1, 0));
    if (kind == PropKind::Tree) {
        mb.Add({.shape = PrimitiveShape::Cylinder,
                .center = at + glm::vec3(0, 0.8f * k, 0),
                .size = {0.4f * k, 1.6f * k, 0.4f * k},
                .color = trunk,
                .sides = 5});
        // The crown reaches from about 1.2k to 3.4k, so it hides the top of the trunk at 1.6k.
        mb.Add({.shape = PrimitiveShape::Sphere,
                .center = at + glm::vec3(0, 2.3f * k, 0),
                .size = glm::vec3(2.2f * k),
                .rotation = turn,
                .color = color,
                .sides = 7});
        mb.Add({.shape = PrimitiveShape::Sphere,
                .center = at + glm::vec3(0.5f * k, 3.0f * k, 0.2f * k),
                .size = glm::vec3(1.3f * k),
                .color = Shade(color, 1.12f),
                .sides = 6});
    } else if (kind == PropKind::Pine) {
        mb.Add({.shape = PrimitiveShape::Cylinder,
                .center = at + glm::vec3(0, 0.5f * k, 0),
                .size = {0.35f * k, 1.0f * k, 0.35f * k},
                .color = trunk,
                .sides = 5});
        // Three cones, each narrower and higher than the last: widths 2.2k, 1.65k and 1.1k at
        // heights 1.6k, 2.5k and 3.4k. Each is 1.6k tall, so they overlap without gaps.
        for (int i = 0; i < 3; ++i) {
            const float f = 1.0f - 0.25f * static_cast<float>(i);
            mb.Add({.shape = PrimitiveShape::Cone,
                    .center = at + glm::vec3(0, (1.6f + 0.9f * static_cast<float>(i)) * k, 0),
                    .size = {2.2f * f * k, 1.6f * k, 2.2f * f * k},
                    .rotation = turn,
                    .color = Shade(color, 1.0f + 0.08f * static_cast<float>(i)),
                    .sides = 6});
        }
        // The white cap spans 3.75k to 4.25k and so covers the tip of the top cone, which ends at
        // 4.2k.
        mb.Add({.shape = PrimitiveShape::Cone,
                .center = at + glm::vec3(0, 4.0f * k, 0),
                .size = {0.8f * k, 0.5f * k, 0.8f * k},
                .color = {1, 1, 1, 1},
                .sides = 6});
    } else if (kind == PropKind::Rock) {
        // Centred at 0.4k with a half height of 0.65k, the rock sinks about 0.25k below its base
        // point, so it looks embedded rather than balanced.
        mb.Add({.shape = PrimitiveShape::Sphere,
                .center = at + glm::vec3(0, 0.4f * k, 0),
                .size = {2.0f * k, 1.3f * k, 1.6f * k},
                .rotation = turn,
                .color = color,
                .sides = 6});
        mb.Add({.shape = PrimitiveShape::Sphere,
                .center = at + glm::vec3(0.8f * k, 0.3f * k, 0.4f * k),
                .size = {1.0f * k, 0.8f * k, 0.9f * k},
                .rotation = turn,
                .color = Shade(color, 0.88f),
                .sides = 5});
    } else if (kind == PropKind::Cactus) {
        mb.Add({.shape = PrimitiveShape::Cylinder,
                .center = at + glm::vec3(0, 1.2f * k, 0),
                .size = {0.6f * k, 2.4f * k, 0.6f * k},
                .color = color,
                .sides = 6});
        mb.Add({.shape = PrimitiveShape::Cylinder,
                .center = at + glm::vec3(0.55f * k, 1.4f * k, 0),
                .size = {0.35f * k, 1.0f * k, 0.35f * k},
                .color = Shade(color, 0.9f),
                .sides = 5});
        mb.Add({.shape = PrimitiveShape::Cylinder,
                .center = at + glm::vec3(-0.5f * k, 1.1f * k, 0),
                .size = {0.3f * k, 0.8f * k, 0.3f * k},
                .color = Shade(color, 0.9f),
                .sides = 5});
        // As wide as the stem and centred near its top, this sphere rounds off the flat end.
        mb.Add({.shape = PrimitiveShape::Sphere,
                .center = at + glm::vec3(0, 2.45f * k, 0),
                .size = glm::vec3(0.6f * k),
                .color = color,
                .sides = 6});
    } else if (kind == PropKind::Crystal) {
        // Spans -0.1k to 2.5k, so the lower point is buried and the crystal seems to grow from the
        // ground.
        mb.Add({.shape = PrimitiveShape::Octahedron,
                .center = at + glm::vec3(0, 1.2f * k, 0),
                .size = {0.9f * k, 2.6f * k, 0.9f * k},
                .rotation = turn,
                .color = color});
        mb.Add({.shape = PrimitiveShape::Octahedron,
                .center = at + glm::vec3(0.6f * k, 0.6f * k, 0.2f * k),
                .size = {0.5f * k, 1.4f * k, 0.5f * k},
                .rotation = turn,
                .color = Shade(color, 1.15f)});
    } else if (kind == PropKind::Mushroom) {
        mb.Add({.shape = PrimitiveShape::Cylinder,
                .center = at + glm::vec3(0, 0.5f * k, 0),
                .size = {0.45f * k, 1.0f * k, 0.45f * k},
                .color = trunk,
                .sides = 6});
        mb.Add({.shape = PrimitiveShape::Sphere,
                .center = at + glm::vec3(0, 1.05f * k, 0),
                .size = {1.6f * k, 0.8f * k, 1.6f * k},
                .color = color,
                .sides = 8});
        mb.Add({.shape = PrimitiveShape::Sphere,
                .center = at + glm::vec3(0.35f * k, 1.35f * k, 0.2f * k),
                .size = glm::vec3(0.25f * k),
                .color = {1, 1, 1, 1},
                .sides = 4});
    } else {
        mb.Add({.shape = PrimitiveShape::Cylinder,
                .center = at + glm::vec3(0, 1.2f * k, 0),
                .size = {0.18f * k, 2.4f * k, 0.18f * k},
                .color = trunk,
                .sides = 5});
        // The quarter turn about x stands the flat cylinder on its edge. The random turn is
        // applied first, about the cylinder's own axis, so it spins the sweet within its face and
        // the face keeps pointing along z.
        mb.Add({.shape = PrimitiveShape::Cylinder,
                .center = at + glm::vec3(0, 2.8f * k, 0),
                .size = {1.5f * k, 0.3f * k, 1.5f * k},
                .rotation = glm::angleAxis(1.5708f, glm::vec3(1, 0, 0)) * turn,
                .color = color,
                .sides = 10});
    }
}

}  // namespace

EnvironmentLook EnvironmentBuilder::Build(const SettingsField& d) {
    EnvironmentLook look;
    look.name = d["name"].String();
    look.ground = ModelJson::Color(d["ground"]);
    look.background = ModelJson::Color(d["background"]);
    look.overlay = ModelJson::Color(d["overlay"]);
    look.ring = ModelJson::Color(d["ring"]);
    const glm::vec4 outer = ModelJson::Color(d["outer"]);

    look.groundMesh = MeshBuilder()
                          .Add({.shape = PrimitiveShape::Disc, .color = look.ground, .sides = kGroundSides})
                          .Build();

    // Unsigned arithmetic wraps around by design here, and the added 1 keeps seed 0 from starting
    // the generator at 0.
    engine::LcgRandom dice(static_cast<uint32_t>(d["seed"].Int(0, INT32_MAX)) * 2654435761u + 1u);
    MeshBuilder props;
    // The arena is an island: the water it floods with runs out to the horizon, and the props stand on
    // islets of their own shore.
    const float outerRadius = d["outerRadius"].Float(1.0f, kMaxRadius);
    // Sizes are diameters, hence the doubled radius. The water lies at -0.05, below the islets at
    // -0.02 and the patches at 0.004, so the discs do not share a height.
    props.Add({.shape = PrimitiveShape::Disc,
               .center = {0, -0.05f, 0},
               .size = {2 * outerRadius, 1, 2 * outerRadius},
               .color = look.overlay,
               .sides = 48});

    const SettingsField patches = d["patches"];
    const std::vector<glm::vec4> patchColors = Colors(patches["colors"]);
    const int patchCount = patches["count"].Int(0, kMaxCount);
    const float minSize = patches["minSize"].Float(0.01f, kMaxRadius);
    // minSize is the lower limit here, so the range rolled from below cannot be reversed.
    const float maxSize = patches["maxSize"].Float(minSize, kMaxRadius);
    // Patches stay on the smallest island the ring ever lays out.
    const float patchRadius = d["patchRadius"].Float(0.0f, kMaxRadius);
    // Patches lie apart: two overlapping ones at the same height would flicker into each other.
    std::vector<glm::vec3> placed;  // x, z, radius
    for (int i = 0; i < patchCount; ++i) {
        float r = 0.0f, a = 0.0f, size = 0.0f;
        bool apart = false;
        // Tries up to 8 random places; the number of rolls used therefore depends on how soon one
        // fits.
        for (int attempt = 0; attempt < 8 && !apart; ++attempt) {
            // The square root spreads patches evenly by area: a roll of 0.25 gives half the
            // radius, and that inner disc covers a quarter of the whole. Without it they would
            // crowd the centre.
            r = patchRadius * std::sqrt(dice.Unit());
            a = dice.Range(0.0f, 6.283f);
            size = dice.Range(minSize, maxSize);
            // p.x and p.y hold the ground x and z, and p.z the radius. A patch of radius 1 and a
            // candidate of size 3 need their centres at least 1 + 1.5 + 0.1 = 2.6 apart.
            apart = std::none_of(placed.begin(), placed.end(), [&](const glm::vec3& p) {
                return glm::distance(glm::vec2(p.x, p.y), glm::vec2(std::sin(a) * r, std::cos(a) * r)) <
                       p.z + size * 0.5f + 0.1f;
            });
        }
        const glm::vec4 c = patchColors[static_cast<size_t>(i) % patchColors.size()];
        // Recorded before the fit is checked, so a colour is listed even if its patch is dropped.
        // With 2 patches and 3 colours, the first two are listed.
        if (static_cast<size_t>(i) < patchColors.size()) look.patchColors.push_back(c);
        // A patch that found no room is left out, so the count in the settings is an upper limit.
        if (!apart) continue;
        // Keeps the full radius although the disc may be drawn narrower in one direction, so the
        // stored circle still encloses it.
        placed.push_back({std::sin(a) * r, std::cos(a) * r, size * 0.5f});
        // Just above the ground disc and below the ring's overlay.
        props.Add({.shape = PrimitiveShape::Disc,
                   .center = {std::sin(a) * r, 0.004f, std::cos(a) * r},
                   .size = {size, 1, size * dice.Range(0.6f, 1.0f)},
                   .rotation = glm::angleAxis(a, glm::vec3(0, 1, 0)),
                   .color = c,
                   .sides = 7});
    }

    const float minR = d["propMinRadius"].Float(0.0f, kMaxRadius);
    const float maxR = d["propMaxRadius"].Float(minR, kMaxRadius);
    for (const SettingsField& group : d["props"].Elements(0, kMaxGroups)) {
        const auto kind = group["kind"].Enum<PropKind>(kPropKinds);
        const std::vector<glm::vec4> colors = Colors(group["colors"]);
        // Only the kinds with a trunk or a stem name its colour.
        const glm::vec4 trunk = ModelJson::Color(group, "trunk", glm::vec4(0x8B, 0x5A, 0x2B, 0xFF) / 255.0f);
        const int count = group["count"].Int(0, kMaxCount);
        for (int i = 0; i < count; ++i) {
            // The radius is rolled evenly without a square root, so props stand denser towards the
            // inner edge. They are not tested against each other and may overlap.
            const float r = dice.Range(minR, maxR), a = dice.Range(0.0f, 6.283f);
            const glm::vec4 c = colors[static_cast<size_t>(i) % colors.size()];
            const glm::vec3 at{std::sin(a) * r, 0, std::cos(a) * r};
            const float k = dice.Range(0.8f, 1.6f);
            // The islet uses the same k as its prop, so a larger prop gets a wider shore: 3.4 by
            // 3.0 at k = 1.
            props.Add({.shape = PrimitiveShape::Disc,
                       .center = at + glm::vec3(0, -0.02f, 0),
                       .size = {3.4f * k, 1, 3.0f * k},
                       .rotation = glm::angleAxis(a, glm::vec3(0, 1, 0)),
                       .color = outer,
                       .sides = 9});
            AddProp(props, kind, at, k, c, trunk, dice);
            ++look.propCount;
        }
    }
    look.propsMesh = props.Build();
    return look;
}

}  // namespace Tavrin
