/*
 * Ends a press still held when disabled, passing onUp default data.
 */
#include "engine/ui/PointerArea.h"

namespace engine {

void PointerArea::OnDisable() {
    if (!pressed_) return;
    pressed_ = false;
    if (onUp) onUp(PointerEventData{});
}

}  // namespace engine
