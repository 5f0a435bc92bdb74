/*
 * Turns the checkout counter's present state into one line of space-separated key=value text.
 * DescribeCounter writes the counter's own figures, then appends the helpers' parts for items,
 * hand and books, each bringing its own leading space. Whatever is absent shows as a dash, a zero
 * or "none" instead of ending the report, so the books are written even without a counter.
 */
#include "game/CounterReport.h"

#include <fmt/format.h>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/CheckoutSystem/CheckoutCounter.h"
#include "game/CheckoutSystem/CheckoutItem.h"
#include "game/Customer/Customer.h"
#include "game/Customer/HandAttachments.h"
#include "game/Data/DataManager.h"
#include "game/Store/StoreManager.h"
#include "game/UI/Checkout/CashRegister.h"
#include "game/UI/Checkout/PaymentTerminal.h"

namespace Veltrane::Marlowick {

namespace {

// Indexed by the numeric value of the counter's state, so the order must match that enum and a
// state added there needs a name here.
constexpr const char* StateNames[] = {"Standby", "Placing", "Scanning", "CashPay", "CardPay"};

std::string OnScreen(const engine::Vector3& world) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return "-";
    const engine::Vector3 p = camera->WorldToScreenPoint(world);
    // A point at or behind the camera plane has no place on screen, though its x and y could still
    // look like one.
    if (p.z <= 0) return "-";
    // The projected y counts up from the bottom: in a window 1080 high, y = 1000 prints as 80.
    return fmt::format("{:.0f},{:.0f}", p.x, float(engine::Screen::height()) - p.y);
}

std::string DescribeItems(const CheckoutCounter& counter) {
    std::string out = fmt::format(" items={}", counter.CheckoutItems().size());
    // The count above covers every entry, but only live handles add a position, so there can be
    // fewer positions than items.
    for (const auto& item : counter.CheckoutItems())
        if (const CheckoutItem* i = item.Get()) out += ":" + OnScreen(i->transform().position());
    return out;
}

// Where the head customer holds out its cash or card, while it does.
std::string DescribeHand(const CheckoutCounter& counter) {
    const Customer* customer = counter.CurrentCustomer();
    const HandAttachments* hands = customer ? customer->handAttachments.Get() : nullptr;
    if (!hands) return " hand=-";
    for (const engine::GameObject* held : {hands->Cash(), hands->Card()})
        if (held && held->activeInHierarchy())
            return " hand=" + OnScreen(held->transform().position());
    return " hand=-";
}

std::string DescribeBooks() {
    const DataManager* data = DataManager::TryInstance();
    if (!data) return " money=-";
    // The summary can be missing while money and experience are known; only the revenue then falls
    // back to a dash.
    const auto& summary = data->Data().CurrentSummary;
    return fmt::format(" money={} revenue={} xp={}", data->PlayerMoney().ToString(),
                       summary ? summary->TotalRevenues.ToString() : std::string("-"),
                       data->Data().CurrentExperience);
}

} // namespace

std::string DescribeCounter() {
    const StoreManager* store = StoreManager::TryInstance();
    const CheckoutCounter* counter = store ? store->checkoutCounter.Get() : nullptr;
    if (!counter) return " counter=none" + DescribeBooks();
    const CashRegister* drawer = counter->cashRegister();
    const PaymentTerminal* terminal = counter->paymentTerminal();
    return fmt::format(" counter={} total={} received={} given={} drawer={} terminal={}",
                       StateNames[int(counter->CurrentState())], counter->TotalPrice().ToString(),
                       counter->CustomerMoney().ToString(), counter->GivenChange(),
                       drawer && drawer->AllowDrawing() ? 1 : 0,
                       terminal && terminal->AllowInput() ? 1 : 0) +
           DescribeItems(*counter) + DescribeHand(*counter) + DescribeBooks();
}

} // namespace Veltrane::Marlowick
