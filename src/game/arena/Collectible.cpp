/*
 * Drives one small creature through its states. SetState is the hub: it plays the animation, stops
 * or hides the creature, refreshes its grid cell and then reports to the manager, which moves it
 * between lists. Escape and StopEscaping switch between running and idling, and FixedUpdate pushes
 * a running creature away from its chaser. The visual body is borrowed from the manager's pool by
 * AddBody and handed back by RemoveBody, so the code here has to cope with having none.
 */
#include "game/arena/Collectible.h"
#include "game/frame/GameLayers.h"

#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/arena/ArenaView.h"
#include "game/arena/CollectibleManager.h"
#include "game/arena/GridCell.h"
#include "game/frame/Config.h"
#include "game/frame/GameTags.h"
#include "game/frame/Utilities.h"
#include "game/state/Gamification.h"

namespace Tavrin {

void Collectible::Awake() {
    rigidBody = gameObject().GetComponent<engine::RigidBody>();
    transform().ReserveChildren(2);  // the pooled body hangs here whenever the creature is in view
}

void Collectible::OnEnable() {
    // Two draws in a fixed order: compilers order the arguments of one call differently.
    const float offset = engine::Random::Value();
    PlayAnimation(idleState(), offset);
}

std::string Collectible::idleState() const {
    return engine::Random::Range(0, 2) == 1 ? "Idle-2" : "Idle";
}

void Collectible::PlayAnimation(const std::string& stateName, float offset) {
    // Without a body the request is dropped and animationState keeps its old value.
    if (!body) return;
    animationState = stateName;
    if (ArenaView::play) ArenaView::play(*body, stateName, offset);
}

// Setting the current state again does nothing, so a repeated Die neither queues the creature nor
// shows its effect twice.
void Collectible::SetState(CharacterState value) {
    if (value == state_) return;
    state_ = value;
    switch (value) {
        case CharacterState::Idle:
            PlayAnimation(idleState(), 0.f);
            Stop();
            CheckGridCell();
            break;
        case CharacterState::Run:
            PlayAnimation("Run", 0.f);
            break;
        case CharacterState::Die:
            // The cell is left while parentCell still points to it. The manager's lists keep the
            // dead creature until Recycle runs.
            if (parentCell) parentCell->UnregisterCollectible(*this);
            Stop();
            gameObject().SetActive(false);
            RemoveBody();
            manager->MarkForElimination(*this);
            parentCell = nullptr;
            chaser = nullptr;
            break;
        case CharacterState::Victory:
            PlayAnimation("Victory", 0.f);
            break;
    }
    manager->RegisterAction(*this);
}

void Collectible::Escape(engine::Transform* from) {
    chaser = from;
    SetState(CharacterState::Run);
}

void Collectible::StopEscaping() {
    SetState(CharacterState::Idle);
    chaser = nullptr;
}

void Collectible::Stop() {
    if (!rigidBody) return;
    rigidBody->SetAngularVelocity(glm::vec3(0.f));
    rigidBody->SetVelocity(glm::vec3(0.f));
}

void Collectible::FixedUpdate() {
    if (!Config::isMatchActive() || state_ != CharacterState::Run || !chaser || !rigidBody) return;
    const GameSettings& settings = Gamification::Instance->gameSettings();
    const glm::vec3 away = rigidBody->position() - chaser->position();
    const glm::vec3 d = Utilities::SafeNormalize(away);
    // The speed is scaled by 60 * fixedDeltaTime: a step of 1/60 s gives a factor of 1, a step of
    // 0.02 s gives 1.2.
    rigidBody->SetVelocity(d * settings.characterVelocity * settings.collectibleVelocityMultiplier * 60.f *
                           engine::Time::fixedDeltaTime);
    // Coinciding positions give no direction to look in, so the turn is skipped. The body turns,
    // not the creature's own transform.
    if (d != glm::vec3(0.f) && body)
        body->transform().SetRotation(glm::quatLookAtLH(d, glm::vec3(0.f, 1.f, 0.f)));
}

// The ray runs from 10 above the creature to 10 below it. If several cells match, the last hit in
// the list wins; with no match the old cell stays and the creature is registered there again.
void Collectible::CheckGridCell() {
    static thread_local std::vector<engine::RaycastHit> hits;
    const glm::vec3 pos = transform().position();
    engine::PhysicsWorld::Of(scene()).RaycastAll(pos + glm::vec3(0.f, 10.f, 0.f), glm::vec3(0.f, -1.f, 0.f),
                                                 20.f, engine::LayerMask::ForLayer(GameLayers::GridCell),
                                                 hits);
    if (parentCell) parentCell->UnregisterCollectible(*this);
    for (const engine::RaycastHit& hit : hits) {
        engine::GameObject& o = hit.collider->gameObject();
        const glm::vec3 d = o.transform().position() - pos;
        if (o.CompareTag(GameTags::GridCell) && glm::dot(d, d) <= 1000000.f)
            if (GridCell* cell = o.GetComponentInParent<GridCell>()) parentCell = cell;
    }
    if (parentCell) parentCell->RegisterCollectible(*this);
}

void Collectible::AddBody() {
    if (body) return;
    body = &manager->GetBody(type);
    body->transform().SetParent(&transform(), false);
    body->transform().SetLocalPosition(glm::vec3(0.f));
    body->transform().SetEulerAngles(glm::vec3(0.f, engine::Random::Range(0.f, 360.f), 0.f));
    body->SetActive(true);
}

void Collectible::RemoveBody() {
    if (!body) return;
    body->SetActive(false);
    manager->PoolBody(type, *body);
    body = nullptr;
}

}  // namespace Tavrin
