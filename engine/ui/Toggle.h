// engine/ui/Toggle.h
#pragma once

#include "engine/core/ActionEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

// An on/off switch: a click flips it; `graphic` (the check mark) is shown while it is on.
// onValueChanged is raised only when the value changes and not by the silent set.
class Toggle final : public Selectable, public PointerClickHandler {
public:
    Handle<Graphic> graphic;
    ActionEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    void OnPointerClick(const PointerEventData& data) override;

    void Reflect(FieldVisitor& v) override;

protected:
    void OnEnable() override;

private:
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn_ = true;
};

} // namespace engine
