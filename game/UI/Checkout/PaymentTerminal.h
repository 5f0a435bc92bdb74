// game/UI/Checkout/PaymentTerminal.h
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/text/Decimal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace Veltrane::Marlowick {

// The card keypad panel: builds the typed amount and reports it, when it is a positive
// number, to whoever listens while a card payment lasts; the counter decides whether it
// matches the sale.
class PaymentTerminal final : public engine::Behaviour {
public:
    void Open();
    void Close();
    // A key: "back", "." or a whole number such as a digit.
    void Append(const std::string& input);
    void ConfirmAmount();

    // The typed text as an amount: digits with at most one ".", read the same in every
    // locale, and only when the money type holds every digit typed (a longer text would
    // be rounded into a different amount than the player sees).
    static std::optional<engine::Decimal> ParseAmount(std::string_view text);

    const std::string& EnteredAmount() const { return enteredAmount; }
    bool AllowInput() const { return allowInput; }

    engine::Event<engine::Decimal> OnConfirm;

    void Reflect(engine::FieldVisitor& v) override;

    engine::Handle<engine::Label> displayText;
    engine::Handle<engine::Button> confirmButton;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void ShowEntered();

    bool allowInput = false;
    std::string enteredAmount;
};

} // namespace Veltrane::Marlowick
