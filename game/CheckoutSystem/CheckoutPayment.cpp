// Scanning, the payment and the change of CheckoutCounter.
#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/text/Format.h"
#include "engine/tween/TransformTweens.h"
#include "game/AudioManager.h"
#include "game/CheckoutSystem/Cashier.h"
#include "game/CheckoutSystem/CheckoutCounter.h"
#include "game/CheckoutSystem/CheckoutItem.h"
#include "game/Customer/Customer.h"
#include "game/Data/DataManager.h"
#include "game/Products/Product.h"
#include "game/Store/StoreManager.h"
#include "game/UI/Checkout/CashRegister.h"
#include "game/UI/Checkout/PaymentTerminal.h"
#include "game/UI/Message.h"

namespace Veltrane::Marlowick {

namespace {

void PlaySFX(AudioID id) {
    AudioManager::Instance().PlaySFX(id);
}

// With no message panel the text is dropped, so callers need no check of their own.
void Toast(Message* message, const std::string& text) {
    if (message) message->Log(text, Message::Red, 2.0f);
}

std::string Money(const engine::Decimal& amount) {
    return "$" + engine::FormatN(amount, 2);
}

} // namespace

// ---- scanning ------------------------------------------------------------------------------

void CheckoutCounter::HandleScanning(CheckoutItem& item) {
    // A second tap on an item already flying to the packing point counts nothing.
    if (!ScanItem(item)) return;
    // Experience is earned only for scans made by hand; AutoScan calls ScanItem directly and skips
    // it.
    DataManager::Instance().AddExperience(1);
    // The scan that empties the counter starts the payment.
    if (checkoutItems.empty()) StartPayment();
}

bool CheckoutCounter::ScanItem(CheckoutItem& item) {
    const auto found = std::find(checkoutItems.begin(), checkoutItems.end(), &item);
    if (found == checkoutItems.end()) return false;
    // Leaving the list is what marks an item as scanned: a second call no longer finds it and
    // returns false, so its price is added once.
    checkoutItems.erase(found);
    item.TakeOffCounter();
    engine::TweenMove(item.transform(), transform().TransformPoint(packingPoint), 0.3f)
        .OnComplete([object = engine::Handle<engine::GameObject>(&item.gameObject())] {
            // The object may have been destroyed during the flight, so the handle is tested first.
            if (object) engine::Destroy(object.Get());
        });
    if (const Product* product = item.Product())
        totalPrice += DataManager::Instance().GetCustomProductPrice(*product);
    UpdateMonitorText();
    if (!hasCashier_) PlaySFX(AudioID::Scanner);
    return true;
}

// Scans one item per interval and starts the payment one interval after the last. With three items
// and an interval of 1 s, the scans come at about 1, 2 and 3 s and the payment at 4 s.
engine::Routine CheckoutCounter::AutoScan() {
    co_await engine::WaitForSeconds(autoScanTime);
    for (;;) {
        // Items destroyed elsewhere are dropped first; a dead handle would otherwise be
        // dereferenced below and keep the list from emptying.
        std::erase_if(checkoutItems, [](const auto& item) { return !item; });
        if (checkoutItems.empty()) {
            StartPayment();
            co_return;
        }
        ScanItem(*checkoutItems.front());
        co_await engine::WaitForSeconds(autoScanTime);
    }
}

// ---- the payment ---------------------------------------------------------------------------

void CheckoutCounter::StartPayment() {
    // Only goods on the counter can be paid for, and only once.
    if (currentState_ != State::Scanning || paymentRoutine_.IsRunning()) return;
    paymentRoutine_ = StartCoroutine(ProcessPayment());
}

// Carries one sale from the handing over of money to Standby. The payment mode is chosen once at
// the top and used throughout, whatever happens to the cashier later. With a cashier the sale
// books itself after a second; otherwise the routine sleeps until a panel callback sets
// isComplete_.
engine::Routine CheckoutCounter::ProcessPayment() {
    // Six payments in ten are in cash. A cashier takes either kind, and the choice then affects
    // only what the customer hands over and what the monitor shows.
    const bool isUsingCash = engine::Random::value() < 0.6f;
    paymentMode_ =
        hasCashier_ ? PaymentMode::Cashier : (isUsingCash ? PaymentMode::Cash : PaymentMode::Card);
    // The monitor changes only once the money is in hand.
    currentState_ = isUsingCash ? State::CashPay : State::CardPay;
    isComplete_ = false;
    const engine::Handle<Cashier> taker =
        paymentMode_ == PaymentMode::Cashier ? cashier : engine::Handle<Cashier>();
    // Waits until the customer has handed over the payment; if the customer is gone, the sale goes
    // on without that step.
    if (Customer* customer = currentCustomer.Get())
        co_await customer->HandsPayment(isUsingCash, taker);
    // Only a player at the drawer has to give change. In the other modes the money equals the
    // total, so the change due is 0.
    customerMoney = paymentMode_ == PaymentMode::Cash ? GetRandomPaymentOption() : totalPrice;
    OpenPaymentPanel();
    UpdateMonitorText();
    if (paymentMode_ == PaymentMode::Cashier) {
        co_await engine::WaitForSeconds(1);
        BookSale(totalPrice);
        isComplete_ = true;
    } else {
        // Set by CheckGivenChange for cash and by CheckEnteredAmount for a card, each only after
        // it has accepted the amount and is booking the sale.
        co_await engine::WaitUntil([this] { return isComplete_; });
        PlaySFX(AudioID::Kaching);
    }
    // The basket is emptied here because PlaceProducts worked on a copy and left the original
    // full.
    if (Customer* customer = currentCustomer.Get()) customer->Inventory().clear();
    currentCustomer.Reset();
    totalPrice = 0;
    customerMoney = 0;
    givenChange = 0;
    if (paymentMode_ != PaymentMode::Cashier) {
        // Must run before the mode is reset below, since the mode tells it which panel to close.
        ClosePaymentPanel();
        co_await ClearMoneyRenderers(
            transform().TransformPoint(checkoutPoint + engine::Vector3{0, 1.2f, 0}), 0.3f);
    }
    paymentMode_ = PaymentMode::None;
    // Comes after the notes have flown off, so the monitor shows Standby only when the counter is
    // clear.
    SetCurrentState(State::Standby);
}

void CheckoutCounter::OpenPaymentPanel() {
    if (paymentMode_ == PaymentMode::Cash) {
        if (Veltrane::Marlowick::CashRegister* drawer = cashRegister()) {
            drawer->Open();
            // Each subscription is held in panelListeners_ for this payment only. If one stayed
            // on, the next payment would add a second and every drawn note would count twice.
            panelListeners_.push_back(drawer->OnDraw.SubscribeScoped(
                [this](std::int32_t amount) { UpdateGivenChange(amount); }));
            panelListeners_.push_back(
                drawer->OnClear.SubscribeScoped([this] { ClearGivenChange(); }));
            panelListeners_.push_back(
                drawer->OnConfirm.SubscribeScoped([this] { CheckGivenChange(); }));
        }
        if (engine::Animator* model = DrawrAnimation.Get()) model->SetTrigger("Open");
    } else if (paymentMode_ == PaymentMode::Card) {
        if (Veltrane::Marlowick::PaymentTerminal* terminal = paymentTerminal()) {
            terminal->Open();
            panelListeners_.push_back(terminal->OnConfirm.SubscribeScoped(
                [this](const engine::Decimal& amount) { CheckEnteredAmount(amount); }));
        }
    }
}

void CheckoutCounter::ClosePaymentPanel() {
    // Dropped before the panel closes, so closing it cannot trigger a callback into this payment.
    panelListeners_.clear();
    if (paymentMode_ == PaymentMode::Cash) {
        if (Veltrane::Marlowick::CashRegister* drawer = cashRegister()) drawer->Close();
    } else if (paymentMode_ == PaymentMode::Card) {
        if (Veltrane::Marlowick::PaymentTerminal* terminal = paymentTerminal()) terminal->Close();
    }
}

// The amount is what the player keeps, with any change already taken off.
void CheckoutCounter::BookSale(const engine::Decimal& amount) {
    DataManager& data = DataManager::Instance();
    data.SetPlayerMoney(data.PlayerMoney() + amount);
}

void CheckoutCounter::FlipCoin() {
    if (engine::GameObject* object = coin.Get())
        if (auto* animator = object->GetComponent<engine::Animator>()) animator->SetTrigger("Flip");
}

void CheckoutCounter::CheckGivenChange() {
    // Once booked, a second confirm before the drawer closes books nothing.
    if (paymentMode_ != PaymentMode::Cash || isComplete_) return;
    const engine::Decimal given = engine::Decimal::FromCents(givenChange);
    // Too much change is accepted, too little is not. For a total of $12.50 paid with $15.00,
    // $2.50 is due: giving $2.00 is refused and $3.00 passes. If the customer paid exactly,
    // confirming with nothing drawn passes too.
    if (given < customerMoney - totalPrice) {
        Toast(message(), "Insufficient change. Please provide the correct amount.");
        return;
    }
    isComplete_ = true;
    FlipCoin();
    // Whatever was given comes out of the player's earnings: $15.00 received and $3.00 given books
    // $12.00, not $12.50.
    BookSale(customerMoney - given);
    DrawrOffFun();
    // Comes back through the subscription made in Start and shows the leave button.
    StoreManager::Instance().CounterButton.Invoke(true);
}

void CheckoutCounter::CheckEnteredAmount(const engine::Decimal& amount) {
    if (paymentMode_ != PaymentMode::Card || isComplete_) return;
    // Decimals compare exactly, so the typed amount must match the total to the cent; a refusal
    // leaves the terminal open for another try.
    if (amount != totalPrice) {
        Toast(message(), "Invalid amount. Please enter a valid amount.");
        return;
    }
    isComplete_ = true;
    engine::Debug::Log("ConfimePayment");
    FlipCoin();
    BookSale(amount);
}

void CheckoutCounter::DrawrOffFun() {
    if (engine::Animator* model = DrawrAnimation.Get()) model->SetTrigger("Closs");
}

// ---- what the customer hands over ----------------------------------------------------------

engine::Decimal CheckoutCounter::GetRandomPaymentOption() const {
    // Whole cents straight from the exact total: a float would turn 0.29 into 28.999 cents.
    const auto amount = std::int32_t(
        engine::Decimal::Round(totalPrice * 100, 0, engine::MidpointRounding::ToEven).ToInt64());
    // Works in cents, and no helper returns less than the amount it is given. The same sum can
    // appear more than once, which makes it likelier: for $50.00 and the default denominations all
    // three helpers give 5000, so the customer pays exactly.
    std::vector<engine::Decimal> offers;
    if (HasExactChange(amount)) offers.push_back(totalPrice);
    offers.push_back(engine::Decimal::FromCents(GetRoundedUpAmount(amount)));
    offers.push_back(engine::Decimal::FromCents(GetSmallestExcessAmount(amount)));
    offers.push_back(engine::Decimal::FromCents(GetHigherDenomination(amount)));
    return offers[std::size_t(engine::Random::Range(0, int(offers.size())))];
}

bool CheckoutCounter::HasExactChange(std::int32_t amount) const {
    // Rolls a random number, so two calls with the same amount can differ. With the default list
    // an amount above 5000 cents fails the first test and is not rolled for.
    return !denominations.empty() && denominations.front() >= amount &&
           engine::Random::value() < 0.3f;
}

std::int32_t CheckoutCounter::GetRoundedUpAmount(std::int32_t amount) const {
    for (const std::int32_t note : denominations)
        if (note >= amount) return note;
    // No single note covers the amount, so it is offered as it is; 6000 stays 6000 with the
    // default list.
    return amount;
}

std::int32_t CheckoutCounter::GetSmallestExcessAmount(std::int32_t amount) const {
    for (const std::int32_t note : denominations)
        if (note > amount) return note;
    return amount;
}

std::int32_t CheckoutCounter::GetHigherDenomination(std::int32_t amount) {
    if (amount <= 0) return amount;
    // Rounds up to the next multiple of 500 cents: 1250 gives 1749 / 500 = 3, so 1500, while 1500
    // stays 1500. The sum is 64-bit because adding 499 to a large amount could overflow 32 bits.
    const std::int64_t rounded = (std::int64_t(amount) + 499) / 500 * 500;
    return rounded > INT32_MAX ? amount : std::int32_t(rounded);
}

// ---- the change ----------------------------------------------------------------------------

void CheckoutCounter::UpdateGivenChange(std::int32_t amount) {
    if (paymentMode_ != PaymentMode::Cash || isComplete_) return;
    // A value the drawer should not have has no picture and no place in the sum.
    if (std::find(denominations.begin(), denominations.end(), amount) == denominations.end()) {
        engine::Debug::LogWarningFormat("Unknown denomination {} ignored.", amount);
        return;
    }
    const engine::Decimal available = DataManager::Instance().PlayerMoney() + customerMoney;
    // The player can give no more than the balance plus the money just received, so the sale
    // cannot push the balance below zero unless it is spent in between. With $1.00 in hand and
    // $15.00 received, the limit is $16.00. A note over the limit is ignored without a message.
    if (available < engine::Decimal::FromCents(std::int64_t(givenChange) + amount)) return;
    givenChange += amount;
    SpawnMoneyRenderer(amount);
    UpdateMonitorText();
}

void CheckoutCounter::ClearGivenChange() {
    if (paymentMode_ != PaymentMode::Cash || isComplete_) return;
    // The sum drops to zero at once, while the notes are still flying back to the till.
    givenChange = 0;
    const engine::Vector3 till = cashier ? cashier->transform().position() : transform().position();
    StartCoroutine(ClearMoneyRenderers(till + engine::Vector3{0, 1, 0}, 0.3f));
    UpdateMonitorText();
}

void CheckoutCounter::SpawnMoneyRenderer(std::int32_t amount) {
    // The caller has already checked the amount against the list, so the index is valid there.
    // Sprites are matched by position, so both lists must keep the same order; a missing sprite
    // leaves the note without a picture.
    const auto index =
        std::find(denominations.begin(), denominations.end(), amount) - denominations.begin();
    engine::GameObject* money =
        gameObject().world().CreateObject("Money_" + std::to_string(amount));
    const engine::Vector3 till = cashier ? cashier->transform().position() : transform().position();
    engine::Transform& t = money->transform();
    t.SetPositionAndRotation(till + engine::Vector3{0, 1, 0},
                             engine::Quaternion::Euler(90, engine::Random::Range(0.0f, 360.0f), 0));
    t.SetLocalScale(engine::Vector3::one * 0.05f);
    auto* renderer = money->AddComponent<engine::SpriteRenderer>();
    if (std::size_t(index) < moneySprites.size())
        renderer->sprite = moneySprites[std::size_t(index)];
    // Each new note is drawn above the earlier ones; the order starts at 0 again once the notes
    // are cleared.
    renderer->sortingOrder = int(moneyRenderers.size());
    moneyRenderers.emplace_back(renderer);
    const engine::Vector3 r = engine::Random::insideUnitSphere();
    // Scatters the notes up to 0.15 m around the money point; the vertical part is dropped so they
    // lie level.
    engine::TweenMove(
        t, transform().TransformPoint(moneyPoint) + engine::Vector3{r.x, 0, r.z} * 0.15f, 0.3f);
}

engine::Routine CheckoutCounter::ClearMoneyRenderers(engine::Vector3 endPosition, float duration) {
    for (const auto& renderer : moneyRenderers) {
        engine::SpriteRenderer* money = renderer.Get();
        if (!money) continue;
        engine::TweenMove(money->transform(), endPosition, duration)
            .OnComplete([object = engine::Handle<engine::GameObject>(&money->gameObject())] {
                if (object) engine::Destroy(object.Get());
            });
    }
    // Emptied before the wait, so notes drawn during the flight belong to a new pile and are not
    // lost with the old one.
    moneyRenderers.clear();
    co_await engine::WaitForSeconds(duration);
}

// ---- the monitor ---------------------------------------------------------------------------

std::string CheckoutCounter::MonitorText() const {
    const std::string total = "\n<color=#00a4ff>Total: " + Money(totalPrice) + "</color>";
    switch (currentState_) {
    case State::Standby:
        return "\nStandby...";
    case State::Placing:
        return "\nWaiting...";
    case State::Scanning:
        return "Scanning..." + total;
    case State::CashPay:
        return "Cash Payment" + total + PaymentText();
    case State::CardPay:
        return "Card Payment" + total + "\nInput total amount\n in the payment\n terminal.";
    }
    return {};
}

std::string CheckoutCounter::PaymentText() const {
    const engine::Decimal due = customerMoney - totalPrice;
    const engine::Decimal given = engine::Decimal::FromCents(givenChange);
    // Green starts exactly where CheckGivenChange accepts: with $2.50 due, $2.00 shows red and
    // $2.50 shows green.
    return "\nReceived: " + Money(customerMoney) + "\n<color=yellow>Change: " + Money(due) +
           fmt::format("\n<color={}>Give: ", given >= due ? "green" : "red") + Money(given);
}

} // namespace Veltrane::Marlowick
