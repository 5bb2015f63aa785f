/*
 * Turns primitive descriptions into flat-shaded triangles. Add builds a model matrix, generates
 * the faces of a unit shape and passes each to Triangle, which transforms it, orients it outward
 * and appends three vertices to the shared mesh_. Build then refreshes the bounds, hands that mesh
 * over and starts an empty one, so calls to Add accumulate until Build.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;

// Angle 0 points along +Z and a quarter turn along +X.
glm::vec3 Ring(float angle, float radius, float y) {
    return {std::sin(angle) * radius, y, std::cos(angle) * radius};
}
}  // namespace

uint32_t MeshBuilder::PackColor(const glm::vec4& color) {
    // Adding 0.5 rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128.
    auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(color.r) | (byte(color.g) << 8) | (byte(color.b) << 16) | (byte(color.a) << 24);
}

// Emits one face, with a, b, c and outwardFrom in the unit shape's space. The corners may come in
// either winding, because the face is flipped when its normal points towards outwardFrom.
void MeshBuilder::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::mat4& m, glm::vec3 outwardFrom,
                           const PrimitiveDef& def) {
    glm::vec3 wa = glm::vec3(m * glm::vec4(a, 1.0f));
    glm::vec3 wb = glm::vec3(m * glm::vec4(b, 1.0f));
    glm::vec3 wc = glm::vec3(m * glm::vec4(c, 1.0f));
    glm::vec3 n = glm::cross(wb - wa, wc - wa);
    float len = glm::length(n);
    // The length is twice the triangle's area; leaving here also avoids dividing by zero below.
    if (len < 1e-9f) return;  // a degenerate face adds nothing
    n /= len;
    glm::vec3 from = glm::vec3(m * glm::vec4(outwardFrom, 1.0f));
    // Testing after the transform keeps faces outward even when a negative size mirrors the shape.
    if (glm::dot(n, (wa + wb + wc) / 3.0f - from) < 0.0f) {
        std::swap(wb, wc);
        n = -n;
    }
    const uint32_t color = PackColor(def.color);
    const float part = static_cast<float>(def.part);
    // The pivot is stored as given, without the matrix, so it must already be in model space.
    for (const glm::vec3& p : {wa, wb, wc}) mesh_->vertices.push_back({p, n, color, part, def.pivot});
}

MeshBuilder& MeshBuilder::Add(const PrimitiveDef& def) {
    // Applied right to left: scale, then turn, then move, so size runs along the primitive's own
    // axes.
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), def.center) * glm::mat4_cast(def.rotation) *
                        glm::scale(glm::mat4(1.0f), def.size);
    const glm::vec3 o(0.0f);
    const int sides = std::max(3, def.sides);
    const float step = 2.0f * kPi / static_cast<float>(sides);
    switch (def.shape) {
        case PrimitiveShape::Box: {
            for (int axis = 0; axis < 3; ++axis)
                for (float sign : {-0.5f, 0.5f}) {
                    // c is the face's centre and u and v are its half edges. For axis 0 and sign
                    // 0.5 the corners all have x = 0.5, with y and z at plus or minus 0.5.
                    glm::vec3 c(0.0f), u(0.0f), v(0.0f);
                    c[axis] = sign;
                    u[(axis + 1) % 3] = 0.5f;
                    v[(axis + 2) % 3] = 0.5f;
                    Triangle(c - u - v, c + u - v, c + u + v, m, o, def);
                    Triangle(c - u - v, c + u + v, c - u + v, m, o, def);
                }
            break;
        }
        case PrimitiveShape::Sphere: {
            // Eight sides give four rings, so latitude steps by 45 degrees from the top pole down.
            const int rings = std::max(2, sides / 2);
            auto at = [&](int ring, int seg) {
                float lat = kPi * static_cast<float>(ring) / static_cast<float>(rings);
                return Ring(step * static_cast<float>(seg), 0.5f * std::sin(lat), 0.5f * std::cos(lat));
            };
            for (int r = 0; r < rings; ++r)
                for (int s = 0; s < sides; ++s) {
                    glm::vec3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s), d = at(r + 1, s + 1);
                    // Each cell is two triangles, except at the poles, where one edge shrinks to a
                    // point and its triangle is left out.
                    if (r > 0) Triangle(a, b, d, m, o, def);
                    if (r < rings - 1) Triangle(a, d, c, m, o, def);
                }
            break;
        }
        case PrimitiveShape::Cylinder:
            for (int s = 0; s < sides; ++s) {
                float a0 = step * static_cast<float>(s), a1 = a0 + step;
                glm::vec3 b0 = Ring(a0, 0.5f, -0.5f), b1 = Ring(a1, 0.5f, -0.5f);
                glm::vec3 t0 = Ring(a0, 0.5f, 0.5f), t1 = Ring(a1, 0.5f, 0.5f);
                Triangle(b0, b1, t1, m, o, def);
                Triangle(b0, t1, t0, m, o, def);
                // The caps are fans about the axis, one slice a side.
                Triangle({0, 0.5f, 0}, t0, t1, m, o, def);
                Triangle({0, -0.5f, 0}, b1, b0, m, o, def);
            }
            break;
        case PrimitiveShape::Cone:
            for (int s = 0; s < sides; ++s) {
                float a0 = step * static_cast<float>(s), a1 = a0 + step;
                glm::vec3 b0 = Ring(a0, 0.5f, -0.5f), b1 = Ring(a1, 0.5f, -0.5f);
                // Both reference points lie on the axis within the cone, so the slopes face
                // outward and the base faces down.
                Triangle(b0, b1, {0, 0.5f, 0}, m, {0, -0.25f, 0}, def);
                Triangle({0, -0.5f, 0}, b1, b0, m, {0, 0.0f, 0}, def);
            }
            break;
        case PrimitiveShape::Disc:
            for (int s = 0; s < sides; ++s) {
                float a0 = step * static_cast<float>(s), a1 = a0 + step;
                // The reference sits below the disc to make it face local +Y. The origin lies in
                // the disc's own plane and could not tell the two sides apart.
                Triangle(o, Ring(a0, 0.5f, 0.0f), Ring(a1, 0.5f, 0.0f), m, {0, -1.0f, 0}, def);
            }
            break;
        case PrimitiveShape::Quad:
            Triangle({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, m, {0, -1.0f, 0}, def);
            Triangle({-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, m, {0, -1.0f, 0}, def);
            break;
        case PrimitiveShape::Octahedron: {
            const glm::vec3 pts[6] = {{0.5f, 0, 0},  {-0.5f, 0, 0}, {0, 0.5f, 0},
                                      {0, -0.5f, 0}, {0, 0, 0.5f},  {0, 0, -0.5f}};
            // One point from each opposite pair makes a face: 2 x 2 x 2 = 8.
            for (int x : {0, 1})
                for (int y : {2, 3})
                    for (int z : {4, 5}) Triangle(pts[x], pts[y], pts[z], m, o, def);
            break;
        }
    }
    return *this;
}

std::shared_ptr<Mesh> MeshBuilder::Build() {
    std::shared_ptr<Mesh> out = std::move(mesh_);
    out->MarkChanged();
    // The move leaves mesh_ null, and both Triangle and triangleCount dereference it, so a new
    // mesh must follow.
    mesh_ = std::make_shared<Mesh>();
    return out;
}

}  // namespace engine
