/*
 * Collects key presses as text and turns them into a number only on confirming, so a half-typed
 * entry such as "12." can be shown and edited. Open starts with an empty entry, Append changes and
 * redraws it, and ConfirmAmount sends it through ParseAmount to the listeners. Confirming by
 * itself neither clears the entry nor closes the panel.
 */
#include "game/UI/Checkout/PaymentTerminal.h"

#include <algorithm>
#include <cctype>

#include "game/AudioManager.h"
#include "game/Store/StoreManager.h"
#include "game/UI/Message.h"
#include "game/UI/UIManager.h"

namespace Veltrane::Marlowick {

namespace {

void Beep() {
    AudioManager::Instance().PlaySFX(AudioID::Beep);
}

// The empty check is needed because all_of is true for an empty range. The cast keeps negative
// char values away from isdigit, where they are undefined behaviour.
bool IsWholeNumber(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return std::isdigit((unsigned char)c); });
}

} // namespace

void PaymentTerminal::Awake() {
    if (engine::Button* confirm = confirmButton.Get())
        confirm->onClick.AddListener(*this, [this] { ConfirmAmount(); });
}

void PaymentTerminal::OnEnable() {
    // The counter's leave button hides while the amount is typed.
    StoreManager::Instance().CounterButton.Invoke(false);
}

void PaymentTerminal::Open() {
    enteredAmount.clear();
    if (engine::Label* label = displayText.Get()) label->SetText("$");
    gameObject().SetActive(true);
    allowInput = true;
}

void PaymentTerminal::Close() {
    gameObject().SetActive(false);
    allowInput = false;
}

// The keys "1", "2", ".", ".", "5" give "12.5", since a second point is dropped. An unknown key
// leaves the entry as it was but still beeps.
void PaymentTerminal::Append(const std::string& input) {
    if (!allowInput) return;
    if (input == "back") {
        if (!enteredAmount.empty()) enteredAmount.pop_back();
    } else if (input == ".") {
        if (enteredAmount.find('.') == std::string::npos) enteredAmount += '.';
    } else if (IsWholeNumber(input)) {
        enteredAmount += input;
    }
    ShowEntered();
    Beep();
}

void PaymentTerminal::ShowEntered() {
    if (engine::Label* label = displayText.Get()) label->SetText("$ " + enteredAmount);
}

std::optional<engine::Decimal> PaymentTerminal::ParseAmount(std::string_view text) {
    // With no point, find returns npos and the substr below takes the whole text.
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    const bool digitsOnly =
        (whole.empty() || IsWholeNumber(whole)) && (fraction.empty() || IsWholeNumber(fraction));
    // Either side of the point may be empty, but not both: "5." and ".5" pass this check, "." and
    // an empty entry do not.
    if (!digitsOnly || (whole.empty() && fraction.empty())) return std::nullopt;
    const std::optional<engine::Decimal> value = engine::Decimal::Parse(text);
    // Parse rounds away digits it cannot hold; such an amount is not what was typed.
    if (!value || value->Scale() != int(fraction.size())) return std::nullopt;
    return value;
}

// Zero parses but fails the sign test, so it gets the same message as unreadable text. For a valid
// amount the listeners run before the leave button is shown again.
void PaymentTerminal::ConfirmAmount() {
    const std::optional<engine::Decimal> amount = ParseAmount(enteredAmount);
    if (amount && amount->Sign() > 0) {
        OnConfirm.Invoke(*amount);
        StoreManager::Instance().CounterButton.Invoke(true);
    } else if (Message* toast = UIManager::Instance().Message()) {
        toast->Log("Invalid amount. Please enter a valid amount.", Message::Red, 2.0f);
    }
    Beep();
}

void PaymentTerminal::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("displayText", displayText);
    v("confirmButton", confirmButton);
    v.Method("Append", [this](const std::string& input) { Append(input); });
    v.Method("ConfirmAmount", [this] { ConfirmAmount(); });
}

} // namespace Veltrane::Marlowick
