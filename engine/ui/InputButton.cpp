/*
 * Turns pointer presses into a virtual button of the input system, passing this component as the
 * owner so that disabling it releases what it holds.
 */
#include "engine/ui/InputButton.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace engine {

void InputButton::SetHeld(bool held) {
    held_ = held;
    InputSystem::Of(gameObject().world()).SetVirtualButton(buttonName, held, this);
}

void InputButton::OnPointerDown(const PointerEventData&) {
    SetHeld(true);
}

void InputButton::OnPointerUp(const PointerEventData&) {
    SetHeld(false);
}

void InputButton::OnDisable() {
    held_ = false;
    // Unlike SetHeld, this tolerates a world that has no input system.
    if (InputSystem* input = gameObject().world().GetSystem<InputSystem>())
        input->ReleaseVirtualInputs(this);
}

void InputButton::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("buttonName", buttonName);
}

} // namespace engine
