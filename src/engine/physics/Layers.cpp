/*
 * Keeps the layer names and a symmetric touch matrix, one row of bits per layer, in static
 * storage. A version number rises with the matrix, so that a physics world can tell that its pairs
 * are out of date.
 */
#include "engine/physics/Layers.h"

namespace engine {

namespace {

std::array<std::string, Layers::kCount> BuiltInNames() {
    std::array<std::string, Layers::kCount> n;
    n[Layers::Default] = "Default";
    return n;
}

std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = BuiltInNames();
    return names;
}

std::array<uint32_t, Layers::kCount> AllTouch() {
    std::array<uint32_t, Layers::kCount> m;
    m.fill(0xFFFFFFFFu);
    return m;
}

}  // namespace

std::array<uint32_t, Layers::kCount> Layers::matrix_ = AllTouch();

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would match the first of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= kCount) return none;
    return Names()[static_cast<size_t>(layer)];
}

void Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) return;
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

void Layers::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kCount || b < 0 || b >= kCount) return;
    const auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
    // Already as asked: a new version would make the world reinsert its objects for nothing.
    if (Collide(a, b) == !ignore) return;
    ++version_;
    if (ignore) {
        // Both rows change to stay symmetric: for layers 2 and 5, row 2 loses bit 5 and row 5
        // loses bit 2.
        matrix_[ua] &= ~(1u << b);
        matrix_[ub] &= ~(1u << a);
    } else {
        matrix_[ua] |= 1u << b;
        matrix_[ub] |= 1u << a;
    }
}

void Layers::ResetCollisionMatrix() {
    matrix_ = AllTouch();
    ++version_;
}

void Layers::Reset() {
    Names() = BuiltInNames();
    matrix_ = AllTouch();
    ++version_;
}

}  // namespace engine
