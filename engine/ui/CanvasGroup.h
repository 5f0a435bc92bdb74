// engine/ui/CanvasGroup.h
#pragma once

#include "engine/core/Component.h"

namespace engine {

// Fades and gates a subtree: alpha multiplies the alpha of everything below (groups nest by
// multiplying, unless a group ignores its parents), blocksRaycasts false lets the pointer
// through the subtree, interactable false turns its buttons, toggles and sliders off. What
// changes the drawing goes through the setters, so the widget layer hears of it.
class CanvasGroup final : public Component {
public:
    bool interactable = true;
    bool blocksRaycasts = true;

    float alpha() const { return alpha_; }
    void SetAlpha(float value);
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value);

    void Reflect(FieldVisitor& v) override;

private:
    float alpha_ = 1.0f;
    bool ignoreParentGroups_ = false;
};

} // namespace engine
