// engine/ui/TouchLookArea.h
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// A screen area (give its object an image, transparent if need be, so it catches the pointer)
// that turns drags into the per-frame look axes: each frame's drag, in screen pixels times
// sensitivity, is added to lookXAxis / lookYAxis ("Look X", "Look Y"; up and right positive).
// Each finger on it counts on its own, from its first motion on. The mouse does not drag it:
// a click on it is a click into the view (UiSystem::IsScreenPointOverUi says so).
class TouchLookArea final : public Behaviour, public DragHandler {
public:
    float sensitivity = 0.1f;
    std::string lookXAxis = "Look X";
    std::string lookYAxis = "Look Y";

    void OnDrag(const PointerEventData& data) override;
    bool UsesDragThreshold() const override { return false; }

    void Reflect(FieldVisitor& v) override;
};

} // namespace engine
