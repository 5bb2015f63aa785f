#pragma once

#include <functional>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Graphic;

/// A tappable control. Its handlers get the button itself, so that a screen can bind one handler to all its
/// buttons and act on the button's object name. While pressed (and while not interactable) it tints its
/// graphic.
class Button : public Component, public PointerHandler {
  public:
    using Handler = std::function<void(Button&)>;

    glm::vec4 normalColor{1.f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    bool pressed() const { return pressed_; }
    /// The graphic it tints: the one on its own object unless set.
    void SetTargetGraphic(Graphic* graphic);
    Graphic* targetGraphic() const;

    void AddListener(Handler handler) { handlers_.push_back(std::move(handler)); }
    void RemoveAllListeners() { handlers_.clear(); }
    /// Runs on a tap that lands while the button is not interactable, so that its screen can say why.
    void SetRefusedListener(Handler handler) { refused_ = std::move(handler); }
    /// Runs the handlers, as a tap does; nothing when not interactable or not active.
    void Click();
    /// The button whose handlers (or refused listener) are running now; nullptr outside a tap.
    static Button* clicking() { return clicking_; }

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;
    void OnPointerCancel(const PointerEventData&) override;

    void OnEnable() override { Refresh(); }
    void OnDisable() override;

  private:
    void Refresh();

    std::vector<Handler> handlers_;
    Handler refused_;
    static inline Button* clicking_ = nullptr;
    mutable Graphic* target_ = nullptr;
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace engine
