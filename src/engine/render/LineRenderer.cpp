#include "engine/render/LineRenderer.h"

#include "engine/render/Registry.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    count_ = count < 0 ? 0 : count;
    if (points_.size() < static_cast<size_t>(count_))
        points_.resize(static_cast<size_t>(count_), glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& point) {
    if (index < 0 || index >= count_) return;
    points_[static_cast<size_t>(index)] = point;
}

void LineRenderer::OnEnable() {
    Registry<LineRenderer>::Add(this);
}
void LineRenderer::OnDisable() {
    Registry<LineRenderer>::Remove(this);
}
void LineRenderer::OnDestroy() {
    Registry<LineRenderer>::Remove(this);
}

}  // namespace engine
