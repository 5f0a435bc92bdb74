/*
 * Keeps the pointer and enabled state of a widget and turns it into a colour on its target
 * graphic. The pointer handlers only flip a flag and call RefreshState, which asks currentState
 * for the winning state and writes the matching tint. Enabling joins the UiSystem and disabling
 * leaves it, so registration follows the component's enabled life.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathFields.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void ColorBlock::Reflect(FieldVisitor& v) {
    v("normalColor", normalColor);
    v("highlightedColor", highlightedColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
    v("colorMultiplier", colorMultiplier);
}

// Walks from this object up to the root, so a CanvasGroup on the widget's own object counts too. A
// group that ignores its parents ends the walk, but only after its own switch has been checked: if
// it is off, the widget is off.
bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
        if (!group) continue;
        if (!group->interactable) return false;
        if (group->ignoreParentGroups()) break;
    }
    return true;
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    RefreshState();
}

// The order of the tests is the priority: a held widget that becomes non-interactable shows
// Disabled, and one whose pointer slides off while held stays Pressed until the pointer-up.
SelectionState Selectable::currentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::RefreshState() {
    Graphic* graphic = targetGraphic.Get();
    if (!graphic || transition != SelectableTransition::ColorTint) return;
    Color tint = colors.normalColor;
    switch (currentState()) {
    case SelectionState::Normal:
        break;
    case SelectionState::Highlighted:
        tint = colors.highlightedColor;
        break;
    case SelectionState::Pressed:
        tint = colors.pressedColor;
        break;
    case SelectionState::Disabled:
        tint = colors.disabledColor;
        break;
    }
    graphic->SetStateTint(tint * colors.colorMultiplier);
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    pointerInside_ = true;
    RefreshState();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    pointerInside_ = false;
    RefreshState();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    pointerDown_ = true;
    RefreshState();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pointerDown_ = false;
    RefreshState();
}

// A graphic already assigned, for example on a child, is kept.
void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = Handle<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    UiSystem::Of(gameObject().world()).AddSelectable(*this);
    RefreshState();
}

void Selectable::OnDisable() {
    if (UiSystem* ui = gameObject().world().GetSystem<UiSystem>()) ui->RemoveSelectable(*this);
    // Without this reset, a widget disabled in mid-press would come back Pressed, with no
    // pointer-up to release it.
    pointerDown_ = false;
    pointerInside_ = false;
    // Writes the normal tint directly instead of going through currentState, so the graphic is not
    // left pressed, highlighted or greyed.
    if (Graphic* graphic = targetGraphic.Get();
        graphic && transition == SelectableTransition::ColorTint)
        graphic->SetStateTint(colors.normalColor * colors.colorMultiplier);
}

void Selectable::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("interactable", interactable);
    v("transition", transition);
    v("colors", colors);
    v("targetGraphic", targetGraphic);
}

} // namespace engine
