// game/CheckoutSystem/CheckoutCounter.h
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel3D.h"
#include "engine/render/VirtualCamera.h"
#include "engine/text/Decimal.h"
#include "game/Interfaces/IInteractable.h"
#include "game/Scripts/InteractionProperties.h"

namespace Veltrane::Marlowick {

class Cashier;
class CashRegister;
class CheckoutItem;
class Customer;
class Message;
class PaymentTerminal;
class PlayerController;
class Product;

// The area on the counter where goods are laid, as scene data, in the counter's space.
struct PlacementBounds : engine::Bounds {
    void Reflect(engine::FieldVisitor& v) {
        v("center", center);
        v("extents", extents);
    }
};

// The store's one till: it takes the head customer's goods onto the counter, lets the
// player (or a hired cashier) scan them, takes cash with change from the drawer or a card
// amount typed on the terminal, and books the sale. The player works here through the
// counter's own camera until the leave button is pressed.
class CheckoutCounter : public InteractionProperties, public IInteractable {
public:
    enum class State : std::int32_t {
        Standby = 0,
        Placing = 1,
        Scanning = 2,
        CashPay = 3,
        CardPay = 4
    };

    // Who takes this payment, fixed when it starts so a cashier hired or dismissed halfway
    // never leaves a panel open or its listener behind.
    enum class PaymentMode : std::int32_t { None, Cashier, Cash, Card };

    State CurrentState() const { return currentState_; }
    void SetCurrentState(State state);

    bool HasCashier() const { return hasCashier_; }
    void SetHasCashier(bool hasCashier);

    void Interact(PlayerController& player) override;
    void OnFocused() override;
    void OnDefocused() override;
    void OnOutline() override;
    void OffOutline() override;

    // Place n of the line, 0.5 m apart along the lining direction; the head of the line
    // faces the cashier, everyone behind faces the head.
    engine::Vector3 GetQueuePosition(std::int32_t queueNumber,
                                     engine::Vector3& lookDirection) const;

    // Lays the customer's goods on the counter one by one, then waits for the scans.
    engine::Routine PlaceProducts(engine::Handle<Customer> customer);

    void UpdateMonitorText();
    std::string MonitorText() const;
    void ActivateReturnButton();
    void Toggle_LeaveButton(bool Istrue);

    // Scanning and payment.
    void HandleScanning(CheckoutItem& item);
    // False when the item was scanned already.
    bool ScanItem(CheckoutItem& item);
    engine::Routine AutoScan();
    engine::Routine ProcessPayment();
    engine::Decimal GetRandomPaymentOption() const;
    bool HasExactChange(std::int32_t amount) const;
    std::int32_t GetRoundedUpAmount(std::int32_t amount) const;
    std::int32_t GetSmallestExcessAmount(std::int32_t amount) const;
    static std::int32_t GetHigherDenomination(std::int32_t amount);
    void UpdateGivenChange(std::int32_t amount);
    void ClearGivenChange();
    void SpawnMoneyRenderer(std::int32_t amount);
    engine::Routine ClearMoneyRenderers(engine::Vector3 endPosition, float duration = 0.3f);
    void CheckGivenChange();
    void CheckEnteredAmount(const engine::Decimal& amount);
    void DrawrOffFun();

    const engine::Decimal& TotalPrice() const { return totalPrice; }
    const engine::Decimal& CustomerMoney() const { return customerMoney; }
    std::int32_t GivenChange() const { return givenChange; }
    PaymentMode CurrentPaymentMode() const { return paymentMode_; }
    bool IsPaymentRunning() const { return paymentRoutine_.IsRunning(); }
    bool IsAutoScanning() const { return autoScanRoutine_.IsRunning(); }
    PlayerController* WorkingPlayer() const { return player.Get(); }
    Customer* CurrentCustomer() const { return currentCustomer.Get(); }
    const std::vector<engine::Handle<CheckoutItem>>& CheckoutItems() const { return checkoutItems; }
    const std::vector<engine::Handle<engine::SpriteRenderer>>& MoneyRenderers() const {
        return moneyRenderers;
    }

    Veltrane::Marlowick::CashRegister* cashRegister() const;
    Veltrane::Marlowick::PaymentTerminal* paymentTerminal() const;
    Veltrane::Marlowick::Message* message() const;

    void Reflect(engine::FieldVisitor& v) override;

    // Scene values.
    engine::Vector3 checkoutPoint;             // in the counter's local space
    engine::Vector3 liningDirection{-1, 0, 0}; // world space, not normalised
    engine::Vector3 packingPoint;              // local
    engine::Vector3 moneyPoint;                // local
    PlacementBounds placementBounds;
    std::int32_t maxPlacementAttempts = 100;
    float autoScanTime = 1;
    engine::Handle<engine::TextLabel3D> monitorText;
    std::vector<engine::Sprite> moneySprites;
    engine::Handle<Cashier> cashier; // its position is the till
    engine::Handle<engine::VirtualCamera> cashierCamera;
    engine::Handle<engine::Animator> DrawrAnimation;
    engine::Handle<engine::GameObject> coin;
    engine::Handle<engine::GameObject> ReturnButton;
    engine::Handle<engine::GameObject> BattelPass_Button;
    std::vector<std::int32_t> denominations{5000, 2000, 1000, 500, 100, 50, 25, 10, 5, 1};

protected:
    void Awake() override;
    engine::Routine Start() override;

private:
    engine::Routine PlaceProduct(Product& product, engine::Handle<Customer> customer);
    bool FindPlacement(engine::Vector3& point, engine::Quaternion& rotation,
                       const engine::Vector3& size) const;
    void StartPayment();
    void OpenPaymentPanel();
    void ClosePaymentPanel();
    void BookSale(const engine::Decimal& amount);
    void FlipCoin();
    std::string PaymentText() const;
    void RememberPlayerView(const PlayerController& worker);
    void RestorePlayerView(const PlayerController& worker) const;

    State currentState_ = State::Standby;
    bool hasCashier_ = false;
    engine::Handle<PlayerController> player;
    // The camera follows the counter's view while the player works here and stays where the
    // view left it once that ends, so its place on the player is put back by hand.
    engine::Vector3 playerViewPosition_;
    engine::Quaternion playerViewRotation_ = engine::Quaternion::identity;
    engine::Handle<Customer> currentCustomer;
    std::vector<engine::Handle<CheckoutItem>> checkoutItems;
    engine::Decimal totalPrice;
    engine::Decimal customerMoney;
    std::int32_t givenChange = 0;
    std::vector<engine::Handle<engine::SpriteRenderer>> moneyRenderers;
    PaymentMode paymentMode_ = PaymentMode::None;
    bool isComplete_ = false;
    engine::Coroutine paymentRoutine_;
    engine::Coroutine autoScanRoutine_;
    engine::ScopedSubscription leaveButton_;
    std::vector<engine::ScopedSubscription> panelListeners_;
};

} // namespace Veltrane::Marlowick
