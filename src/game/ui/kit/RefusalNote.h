#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/PointerHandler.h"
#include "game/ui/kit/LocalText.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class RectTransform;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace Tavrin {

/// Answers a tap that cannot do what it asks: a short message by the tapped thing, a small shake of it and
/// the refusal sound. The message goes when the tapped thing's screen closes and at the next touch, so it
/// never covers the next screen. One note shows at a time; a new one replaces it.
class RefusalNote : public engine::Component, public engine::PointerListener {
  public:
    static inline RefusalNote* Instance = nullptr;
    static constexpr float kShowSeconds = 1.8f;
    static constexpr float kShakeSeconds = 0.36f;
    /// Canvas pixels the tapped thing swings to either side.
    static constexpr float kShakeAmplitude = 14.f;
    static constexpr float kShakeHertz = 11.f;
    static constexpr float kGap = 18.f;

    engine::ObjectRef<engine::RectTransform> bubble;
    engine::ObjectRef<engine::Text> messageTxt;

    /// The note's object on the canvas, with its bubble, hidden.
    static RefusalNote& Build(engine::Scene& scene, engine::Transform* canvas);

    /// Says why the tap on `near` did nothing (a text id of the tables), shakes it and sounds the refusal.
    static void Refuse(engine::Component& near, const std::string& textId);
    /// Refuses the tap on the button whose handlers are running; false outside a tap.
    static bool RefuseTap(const std::string& textId);
    /// Only the message, for a tap that is answered rather than refused (what a tapped card is).
    static void Tell(engine::Component& near, LocalText::Source text);

    /// Refusals said so far: a screen compares it around a request to learn whether it was refused.
    static int refusals() { return Instance ? Instance->refusals_ : 0; }
    bool isShown() const;
    /// The message shown, without markup ("" when none shows).
    std::string shownText() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnPointerDown(const engine::PointerEventData&) override { Hide(); }

  private:
    void Show(engine::Component& near, LocalText::Source text, bool refusal);
    void StopShake();
    void Hide();

    engine::ObjectRef<engine::Canvas> canvas_;
    engine::ObjectRef<engine::GameObject> near_;
    engine::ObjectRef<engine::Transform> shaken_;
    glm::vec3 shakenRest_{0.f};
    float shakeLeft_ = 0.f;
    float showLeft_ = 0.f;
    int refusals_ = 0;
};

}  // namespace Tavrin
