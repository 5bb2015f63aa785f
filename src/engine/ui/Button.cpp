#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// The button being clicked for the handlers' time, put back however they end: a handler that throws (a store
// that refuses a write) must not leave a button that may be destroyed as the one clicking.
class Clicking {
  public:
    Clicking(Button*& slot, Button* button) : slot_(slot), outer_(slot) { slot_ = button; }
    ~Clicking() { slot_ = outer_; }
    Clicking(const Clicking&) = delete;
    Clicking& operator=(const Clicking&) = delete;

  private:
    Button*& slot_;
    Button* outer_;
};

}  // namespace

void Button::SetInteractable(bool value) {
    interactable_ = value;
    // A press under way is dropped, so enabling the button again does not show it as pressed.
    if (!value) pressed_ = false;
    Refresh();
}

void Button::SetTargetGraphic(Graphic* graphic) {
    // The old graphic gets a white tint back, or it would keep the button's last colour.
    if (target_ && target_ != graphic) target_->SetTint(glm::vec4(1.f));
    target_ = graphic;
    Refresh();
}

Graphic* Button::targetGraphic() const {
    // Looked up on first need and cached. After SetTargetGraphic(nullptr) this finds the object's
    // own graphic again.
    if (!target_) target_ = gameObject().GetComponent<Graphic>();
    return target_;
}

void Button::Refresh() {
    if (Graphic* g = targetGraphic())
        g->SetTint(!interactable_ ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Button::Click() {
    if (!interactable_ || !isActiveAndEnabled()) return;
    const Clicking clicking(clicking_, this);
    // By index: a handler may add another (which then runs too), and the button may be hidden meanwhile.
    for (size_t i = 0; i < handlers_.size(); ++i) handlers_[i](*this);
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!interactable_) return;
    pressed_ = true;
    Refresh();
}

void Button::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    Refresh();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (interactable_ || !refused_ || !isActiveAndEnabled()) {
        Click();
        return;
    }
    const Clicking clicking(clicking_, this);
    refused_(*this);
}

void Button::OnPointerCancel(const PointerEventData&) {
    pressed_ = false;
    Refresh();
}

void Button::OnDisable() {
    pressed_ = false;
    Refresh();
}

}  // namespace engine
