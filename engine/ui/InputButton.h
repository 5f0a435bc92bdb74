// engine/ui/InputButton.h
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// A HUD button that presses a named input button ("Interact") while the pointer holds it
// down: GetButtonDown(buttonName) reads true in the frame of the press, GetButton until the
// release (wherever the pointer is by then) or until the widget is disabled. It sits next to
// a Button (which keeps its own click) or on any widget with a raycast target.
class InputButton final : public Behaviour, public PointerDownHandler, public PointerUpHandler {
public:
    std::string buttonName = "Interact";

    bool isHeld() const { return held_; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    void Reflect(FieldVisitor& v) override;

protected:
    void OnDisable() override;

private:
    void SetHeld(bool held);
    bool held_ = false;
};

} // namespace engine
