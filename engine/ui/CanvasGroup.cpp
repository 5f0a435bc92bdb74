/*
 * Stores the group's drawing settings and reports a draw change when a setter alters one; setting
 * an equal value reports nothing.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/ui/UiSystem.h"

namespace engine {

void CanvasGroup::SetAlpha(float value) {
    if (value == alpha_) return;
    alpha_ = value;
    NoteDrawChange(gameObject());
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    if (value == ignoreParentGroups_) return;
    ignoreParentGroups_ = value;
    NoteDrawChange(gameObject());
}

void CanvasGroup::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("alpha", alpha_);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups_);
    // The visitor can write the fields directly, past the setters, so a change is always reported.
    NoteDrawChange(gameObject());
}

} // namespace engine
