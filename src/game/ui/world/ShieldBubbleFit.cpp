#include "game/ui/world/ShieldBubbleFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace Tavrin {

void ShieldBubbleFit::LateUpdate() {
    engine::Transform* parent = transform().parent();
    engine::Transform* body = body_.Of(parent);
    if (!body || body->childCount() == 0) return;
    auto* model = body->GetChild(0)->gameObject().GetComponent<engine::MeshRenderer>();
    if (!model || !model->mesh) return;
    // The bubble is 2.6 units across at scale 1, centred a little above the feet.
    const float height = model->mesh->boundsMax().y;
    transform().SetLocalScale(glm::vec3(std::max(1.0f, (height + 0.6f) / 2.2f)));
}

}  // namespace Tavrin
