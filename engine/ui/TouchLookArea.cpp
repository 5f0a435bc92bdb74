#include "engine/ui/TouchLookArea.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"

namespace engine {

void TouchLookArea::OnDrag(const PointerEventData& data) {
    // The mouse looks with its right button or while captured; a left drag is a click.
    if (data.pointerId == MousePointerId) return;
    InputSystem& input = InputSystem::Of(gameObject().world());
    input.AddAxisDelta(lookXAxis, data.delta.x * sensitivity);
    input.AddAxisDelta(lookYAxis, data.delta.y * sensitivity);
}

void TouchLookArea::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("sensitivity", sensitivity);
    v("lookXAxis", lookXAxis);
    v("lookYAxis", lookYAxis);
}

} // namespace engine
