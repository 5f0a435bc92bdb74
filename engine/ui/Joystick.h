// engine/ui/Joystick.h
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class JoystickAxes { Both, Horizontal, Vertical };

// An on-screen stick: the widget's rectangle is the stick's travel (put an image on it, or on
// a parent drag area, to catch the pointer). Pressing and dragging sets the direction from
// the rectangle's centre, -1..1 per axis and at most 1 long; inside deadZone it reads 0. The
// handle follows, at most handleRange radii out. While it is off centre it holds the input
// layer's horizontalAxis and verticalAxis ("Horizontal", "Vertical") at its direction.
class Joystick final : public Behaviour,
                       public PointerDownHandler,
                       public PointerUpHandler,
                       public DragHandler {
public:
    Handle<RectTransform> handle;
    float handleRange = 1.0f;
    float deadZone = 0.0f;
    JoystickAxes axisOptions = JoystickAxes::Both;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";

    Vector2 Direction() const { return input_; }
    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    bool UsesDragThreshold() const override { return false; }

    void Reflect(FieldVisitor& v) override;

protected:
    void OnDisable() override;

private:
    void SetInput(Vector2 input);

    Vector2 input_;
};

} // namespace engine
