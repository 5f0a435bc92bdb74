/*
 * Flips a stored flag on click and mirrors it in the enabled state of a graphic, through one
 * setter that ignores repeats.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"

namespace engine {

void Toggle::Set(bool value, bool notify) {
    if (value == isOn_) return;
    isOn_ = value;
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    // The flag may have been loaded through Reflect, which bypasses Set, so the graphic is
    // synchronised here.
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::Reflect(FieldVisitor& v) {
    Selectable::Reflect(v);
    v("isOn", isOn_);
    v("graphic", graphic);
    v("onValueChanged", onValueChanged);
    v.Method("SetIsOn", [this](bool on) { SetIsOn(on); });
}

} // namespace engine
