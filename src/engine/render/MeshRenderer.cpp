/*
 * Adds the component to the MeshRenderer registry when enabled and removes it when disabled or
 * destroyed.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/Registry.h"

namespace engine {

void MeshRenderer::OnEnable() {
    Registry<MeshRenderer>::Add(this);
}
void MeshRenderer::OnDisable() {
    Registry<MeshRenderer>::Remove(this);
}
void MeshRenderer::OnDestroy() {
    Registry<MeshRenderer>::Remove(this);
}

}  // namespace engine
