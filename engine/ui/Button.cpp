/*
 * Turns pointer events into clicks and passes them on to listeners. Selectable handles enter,
 * exit, down and up before the raw event is raised.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerEnter(const PointerEventData& data) {
    Selectable::OnPointerEnter(data);
    onPointerEnter(data);
}

void Button::OnPointerExit(const PointerEventData& data) {
    Selectable::OnPointerExit(data);
    onPointerExit(data);
}

void Button::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    onPointerDown(data);
}

void Button::OnPointerUp(const PointerEventData& data) {
    Selectable::OnPointerUp(data);
    onPointerUp(data);
}

// Only Press checks IsInteractable, so a disabled button still raises onPointerClick, after
// onClick has had its turn.
void Button::OnPointerClick(const PointerEventData& data) {
    Press();
    onPointerClick(data);
}

void Button::Reflect(FieldVisitor& v) {
    Selectable::Reflect(v);
    v("onClick", onClick);
    v.Method("Press", [this] { Press(); });
}

} // namespace engine
