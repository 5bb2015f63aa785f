#include "game/ui/world/UpgradePop.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace Tavrin {

float UpgradePop::ScaleAt(float seconds) {
    if (seconds <= 0.0f || seconds >= kSeconds) return 1.0f;
    return 1.0f + kGrowth * std::sin(3.14159265f * seconds / kSeconds);
}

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
    if (popped_) popped_->drawScale = 1.0f;
    popped_ = nullptr;
}

void UpgradePop::Update() {
    if (elapsed_ >= kSeconds) return;
    elapsed_ += engine::Time::deltaTime;
    // The model is swapped for the new level's as the effect starts: follow whichever is shown.
    engine::MeshRenderer* model = Model();
    if (popped_ && popped_ != model) popped_->drawScale = 1.0f;
    popped_ = model;
    if (popped_) popped_->drawScale = ScaleAt(elapsed_);
}

}  // namespace Tavrin
