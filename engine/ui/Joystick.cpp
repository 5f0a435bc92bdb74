/*
 * Maps the pointer's position in the widget to a direction and publishes it as two virtual axes. A
 * press runs the same code as a drag, so the stick reacts before any movement. Release sends zeros
 * through SetInput, while disabling gives up the axes by owner.
 */
#include "engine/ui/Joystick.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace engine {

void Joystick::OnPointerDown(const PointerEventData& data) {
    OnDrag(data);
}

void Joystick::OnDrag(const PointerEventData& data) {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const RectSpace space = rt->Space();
    // The centre of the rectangle, wherever its pivot is, in local units.
    const Vector2 centre = space.rect.center();
    const Vector2 radius = space.rect.size() * 0.5f;
    const Vector2 local = space.ToLocal(data.position) - centre;
    // Scaled per axis, so a wide rectangle still reaches 1 at each edge; an axis without extent
    // reads 0.
    Vector2 input(radius.x > 0 ? local.x / radius.x : 0, radius.y > 0 ? local.y / radius.y : 0);
    // The unused axis is dropped before the length is taken, so it affects neither the limit nor
    // the dead zone.
    if (axisOptions == JoystickAxes::Horizontal) input.y = 0;
    if (axisOptions == JoystickAxes::Vertical) input.x = 0;
    const float magnitude = input.magnitude();
    // Beyond the rim only the direction counts: (1.5, 2) has length 2.5 and becomes (0.6, 0.8).
    if (magnitude > 1)
        input = input / magnitude;
    else if (magnitude < deadZone)
        input = Vector2::zero;
    SetInput(input);
    // Back to local units: input 0.6 with radius 50 and range 1 puts the handle 30 from its
    // anchor.
    if (RectTransform* h = handle.Get())
        h->SetAnchoredPosition(Vector2::Scale(input, radius) * handleRange);
}

void Joystick::OnPointerUp(const PointerEventData&) {
    SetInput(Vector2::zero);
    if (RectTransform* h = handle.Get()) h->SetAnchoredPosition(Vector2::zero);
}

void Joystick::SetInput(Vector2 input) {
    input_ = input;
    InputSystem& system = InputSystem::Of(gameObject().world());
    system.SetVirtualAxis(horizontalAxis, input.x, this);
    system.SetVirtualAxis(verticalAxis, input.y, this);
}

void Joystick::OnDisable() {
    input_ = Vector2::zero;
    if (RectTransform* h = handle.Get()) h->SetAnchoredPosition(Vector2::zero);
    if (InputSystem* system = gameObject().world().GetSystem<InputSystem>())
        system->ReleaseVirtualInputs(this);
}

void Joystick::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("handle", handle);
    v("handleRange", handleRange);
    v("deadZone", deadZone);
    v("axisOptions", axisOptions);
    v("horizontalAxis", horizontalAxis);
    v("verticalAxis", verticalAxis);
}

} // namespace engine
