// game/UI/HoldButton.h
#pragma once

#include "engine/core/ActionEvent.h"
#include "engine/ui/Button.h"

namespace Veltrane::Marlowick {

// A button that, besides its click, raises onHold while it is held: first after
// initialHoldInterval, then sooner each time down to minHoldInterval. Releasing it, sliding
// off it or disabling it stops the repeats.
class HoldButton final : public engine::Button {
public:
    float initialHoldInterval = 0.5f;
    float minHoldInterval = 0.1f;
    float holdIntervalDecreaseRate = 0.05f;
    engine::ActionEvent<> onHold;

    bool IsHolding() const { return isHolding; }

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    void OnPointerExit(const engine::PointerEventData& data) override;

    void Reflect(engine::FieldVisitor& v) override;

protected:
    engine::Routine Start() override;
    void Update() override;
    void OnDisable() override;

private:
    bool isHolding = false;
    float holdTimer = 0;
    float currentHoldInterval = 0;
};

} // namespace Veltrane::Marlowick
