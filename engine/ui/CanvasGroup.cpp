#include "engine/ui/CanvasGroup.h"

namespace engine {

void CanvasGroup::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
}

} // namespace engine
