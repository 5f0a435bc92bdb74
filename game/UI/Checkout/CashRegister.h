// game/UI/Checkout/CashRegister.h
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace Veltrane::Marlowick {

// The cash drawer panel: note and coin buttons, clear and confirm. It knows no prices; it
// only reports what was pressed, to whoever listens while a cash payment lasts.
class CashRegister final : public engine::Behaviour {
public:
    void Open();
    void Close();
    // A note or coin of `amount` cents, as each button is bound in the scene.
    void Draw(std::int32_t amount);

    bool AllowDrawing() const { return allowDrawing; }

    engine::Event<std::int32_t> OnDraw;
    engine::Event<> OnClear;
    engine::Event<> OnConfirm;

    void Reflect(engine::FieldVisitor& v) override;

    engine::Handle<engine::Button> clearButton;
    engine::Handle<engine::Button> confirmButton;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    bool allowDrawing = false;
};

} // namespace Veltrane::Marlowick
