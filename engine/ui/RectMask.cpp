/*
 * Reports a draw change whenever the mask turns on or off.
 */
#include "engine/ui/RectMask.h"

#include "engine/ui/UiSystem.h"

namespace engine {

void RectMask::OnEnable() {
    NoteDrawChange(gameObject());
}

void RectMask::OnDisable() {
    NoteDrawChange(gameObject());
}

} // namespace engine
