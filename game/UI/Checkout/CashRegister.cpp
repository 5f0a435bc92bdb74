/*
 * Passes button presses on as events and keeps no running total, so adding up the drawn amounts is
 * left to the listeners. Open and Close switch the panel and the allowDrawing flag together. That
 * flag holds back Draw only; clear and confirm are forwarded without checking it.
 */
#include "game/UI/Checkout/CashRegister.h"

#include "game/AudioManager.h"
#include "game/Store/StoreManager.h"

namespace Veltrane::Marlowick {

void CashRegister::Awake() {
    if (engine::Button* clear = clearButton.Get())
        clear->onClick.AddListener(*this, [this] { OnClear.Invoke(); });
    if (engine::Button* confirm = confirmButton.Get())
        confirm->onClick.AddListener(*this, [this] { OnConfirm.Invoke(); });
}

void CashRegister::OnEnable() {
    // The counter's leave button hides while change is being counted.
    StoreManager::Instance().CounterButton.Invoke(false);
}

void CashRegister::Open() {
    gameObject().SetActive(true);
    allowDrawing = true;
}

void CashRegister::Close() {
    gameObject().SetActive(false);
    allowDrawing = false;
}

void CashRegister::Draw(std::int32_t amount) {
    if (!allowDrawing) return;
    OnDraw.Invoke(amount);
    // Amounts are in cents: 25 plays the coin sound, while 100 or 500 plays the other.
    AudioManager::Instance().PlaySFX(amount < 100 ? AudioID::Coin : AudioID::Draw);
}

void CashRegister::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("clearButton", clearButton);
    v("confirmButton", confirmButton);
    v.Method("Draw", [this](int amount) { Draw(amount); });
    v.Method("Open", [this] { Open(); });
    v.Method("Close", [this] { Close(); });
}

} // namespace Veltrane::Marlowick
