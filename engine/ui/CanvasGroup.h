// engine/ui/CanvasGroup.h
#pragma once

#include "engine/core/Component.h"

namespace engine {

// Fades and gates a subtree: alpha multiplies the alpha of everything below (groups nest by
// multiplying, unless a group ignores its parents), blocksRaycasts false lets the pointer
// through the subtree, interactable false turns its buttons, toggles and sliders off.
class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Reflect(FieldVisitor& v) override;
};

} // namespace engine
