// engine/ui/Button.h
#pragma once

#include "engine/core/ActionEvent.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A tap target. onClick runs its scene calls, then its run-time listeners, when the pointer
// is pressed and released over the button while it is interactable. The raw pointer events
// (with the screen position) are raised whether or not it is interactable, after the
// button's own handling, for widgets built on top (hold-to-repeat buttons, tap areas).
class Button : public Selectable, public PointerClickHandler {
public:
    ActionEvent<> onClick;
    Event<const PointerEventData&> onPointerDown;
    Event<const PointerEventData&> onPointerUp;
    Event<const PointerEventData&> onPointerEnter;
    Event<const PointerEventData&> onPointerExit;
    Event<const PointerEventData&> onPointerClick;

    // Clicks it from code, as the pointer would (only while active and interactable).
    void Press();

    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

    void Reflect(FieldVisitor& v) override;
};

} // namespace engine
