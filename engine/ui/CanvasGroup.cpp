#include "engine/ui/CanvasGroup.h"

namespace engine {

void CanvasGroup::SetAlpha(float value) {
    if (value == alpha_) return;
    alpha_ = value;
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    if (value == ignoreParentGroups_) return;
    ignoreParentGroups_ = value;
}

void CanvasGroup::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("alpha", alpha_);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups_);
}

} // namespace engine
