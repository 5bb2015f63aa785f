#include "game/ui/world/UpgradePop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace Tavrin {

float UpgradePop::ScaleAt(float seconds, float from) {
    if (seconds >= kSeconds) return 1.0f;
    const float t = std::max(0.0f, seconds) / kSeconds;
    constexpr float kPeak = 0.4f;
    if (t < kPeak) {
        const float rise = std::sin(1.5707963f * t / kPeak);
        return from + (1.0f + kGrowth - from) * rise;
    }
    return 1.0f + kGrowth * 0.5f * (1.0f + std::cos(3.14159265f * (t - kPeak) / (1.0f - kPeak)));
}

namespace {

float Height(const engine::MeshRenderer& model) {
    return model.mesh ? model.mesh->boundsMax().y * model.transform().lossyScale().y : 0.0f;
}

}  // namespace

engine::MeshRenderer* UpgradePop::Model() const {
    engine::Transform* parent = transform().parent();
    engine::Transform* body = parent ? parent->Find("Body") : nullptr;
    if (!body || body->childCount() == 0) return nullptr;
    return body->GetChild(0)->gameObject().GetComponent<engine::MeshRenderer>();
}

void UpgradePop::OnEnable() {
    elapsed_ = 0.0f;
}

void UpgradePop::OnDisable() {
    if (popped_) {
        popped_->drawScale = 1.0f;
        shownHeight_ = Height(*popped_);
    }
    popped_ = nullptr;
}

void UpgradePop::Update() {
    if (elapsed_ >= kSeconds) return;
    elapsed_ += engine::Time::deltaTime;
    // The model is swapped for the new level's as the effect starts: follow whichever is shown.
    engine::MeshRenderer* model = Model();
    if (popped_ && popped_ != model) popped_->drawScale = 1.0f;
    if (model && model != popped_) {
        // A character that starts a match at another level has an old size from another match: not the
        // level before this one.
        const float ratio = shownHeight_ > 0.0f ? shownHeight_ / std::max(1e-3f, Height(*model)) : 0.0f;
        from_ = ratio > 0.5f && ratio < 1.0f ? ratio : kFallbackFrom;
    }
    popped_ = model;
    if (popped_) popped_->drawScale = ScaleAt(elapsed_, from_);
}

}  // namespace Tavrin
