// engine/ui/PointerEvents.h
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class GameObject;

// What a widget learns about the pointer (the mouse or one finger) that it receives an event
// from. Positions are screen pixels, origin bottom-left. The objects are only valid during
// the call.
struct PointerEventData {
    int pointerId = -1; // MousePointerId (-1) for the mouse, else the finger id
    Vector2 position;
    Vector2 delta;         // since the previous frame
    Vector2 pressPosition; // where the press began
    Vector2 scrollDelta;   // wheel notches, for OnScroll
    bool dragging = false;
    bool eligibleForClick = false;
    GameObject* pointerPress = nullptr; // what took the press
    GameObject* pointerDrag = nullptr;  // what takes the drag
    GameObject* pointerEnter = nullptr; // the topmost widget under the pointer
};

// A component receives an event by implementing its interface. The widget layer sends each
// event to the first object, from the topmost raycast target under the pointer up through its
// parents, that has a component implementing it, and there to every such component.
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// Sent to what took the press, wherever the pointer is released.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// Sent when the pointer is released over the same object that took the press and no drag
// took the gesture over.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// A drag starts once the pointer has moved DragThreshold pixels from the press, or at the
// first motion for handlers that want every pixel (sticks, sliders, look areas). When the drag
// goes to another object than the press, the press is cancelled: its object gets OnPointerUp
// and no click, so a list scrolled by a drag that began on one of its buttons does not click.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData& data) = 0;
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual bool UsesDragThreshold() const { return true; }
};

class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& data) = 0;
};

inline constexpr float DragThreshold = 10.0f; // screen pixels

} // namespace engine
