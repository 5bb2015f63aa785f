#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::SetInteractable(bool value) {
    interactable_ = value;
    if (!value) pressed_ = false;
    Refresh();
}

void Button::SetTargetGraphic(Graphic* graphic) {
    if (target_ && target_ != graphic) target_->SetTint(glm::vec4(1.f));
    target_ = graphic;
    Refresh();
}

Graphic* Button::targetGraphic() const {
    if (!target_) target_ = gameObject().GetComponent<Graphic>();
    return target_;
}

void Button::Refresh() {
    if (Graphic* g = targetGraphic())
        g->SetTint(!interactable_ ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Button::Click() {
    if (!interactable_ || !isActiveAndEnabled()) return;
    Button* outer = clicking_;
    clicking_ = this;
    // By index: a handler may add another (which then runs too), and the button may be hidden meanwhile.
    for (size_t i = 0; i < handlers_.size(); ++i) handlers_[i](*this);
    clicking_ = outer;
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
    Button* outer = clicking_;
    clicking_ = this;
    refused_(*this);
    clicking_ = outer;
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
