// game/UI/HoldButton.h
#pragma once

#include "engine/core/ActionEvent.h"
#include "engine/ui/Button.h"

namespace Veltrane::Marlowick {

// A button that also repeats while held; only the event exists until the repeat timing is built.
class HoldButton final : public engine::Button {
public:
    engine::ActionEvent<> onHold;

    void Reflect(engine::FieldVisitor& v) override {
        Button::Reflect(v);
        v("onHold", onHold);
    }
};

} // namespace Veltrane::Marlowick
