/*
 * Builds a text snapshot of the running game from the objects the scene holds at that moment.
 * DescribeStore joins the sections in a fixed order, starting with the player; the helpers here
 * write key=value fields and put a space in front of each later section. They look objects up
 * afresh and keep no state between calls. A missing manager or screen gives a placeholder such as
 * - or -1, or leaves its fields out, so the report still comes out when parts of the scene do not
 * exist.
 */
#include "game/StoreReport.h"

#include <fmt/format.h>

#include "engine/ads/HouseAdScreen.h"
#include "engine/core/World.h"
#include "game/CounterReport.h"
#include "game/Customer/Customer.h"
#include "game/Data/DataManager.h"
#include "game/Furnitures/Furniture.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "game/PlayerController.h"
#include "game/ProductContainer/Box.h"
#include "game/ProductContainer/Shelf.h"
#include "game/Store/EntranceDoor.h"
#include "game/Store/PC.h"
#include "game/Store/StoreManager.h"
#include "game/TimeSystem/TimeManager.h"
#include "game/UI/SettingsWindow.h"
#include "game/UI/UIManager.h"

namespace Veltrane::Marlowick {

namespace {

// Indexed by the number of the player's state, so the order has to follow that enumeration, and a
// state added there needs a name here or the lookup runs past the end.
constexpr const char* StateNames[] = {"Free",    "Holding", "Moving",
                                      "Working", "Busy",    "DecoHolding"};

std::string DescribePlayer(const PlayerController& player) {
    const engine::Vector3 at = player.transform().position();
    const engine::Object* focus = player.lastInteractable.ObjectOf();
    // The view direction comes from two places: yaw from the player's transform, pitch from
    // RotationX.
    return fmt::format("player={} at={:.2f},{:.2f},{:.2f} yaw={:.1f} pitch={:.1f} focus={}",
                       StateNames[int(player.CurrentState())], at.x, at.y, at.z,
                       player.transform().eulerAngles().y, player.RotationX(),
                       focus ? focus->GetName() : std::string("-"));
}

std::string DescribeBoxes() {
    const std::vector<Box*> boxes = engine::FindObjectsOfType<Box>();
    std::string out = fmt::format(" boxes={}", boxes.size());
    for (const Box* box : boxes) {
        const engine::Vector3 at = box->transform().position();
        out += fmt::format(" {}:{}/{}:{}@{:.2f},{:.2f},{:.2f}", box->gameObject().GetName(),
                           box->Quantity(), box->Capacity(), box->IsOpen() ? "open" : "closed",
                           at.x, at.y, at.z);
    }
    return out;
}

// Shelf numbers start at 0, so a unit named Rack with 5 items on its second shelf gives Rack/1:5.
// Empty shelves are left out, and a bare stocked= means that no shelf holds anything.
std::string DescribeShelves() {
    std::string out = " stocked=";
    for (const ShelvingUnit* unit : engine::FindObjectsOfType<ShelvingUnit>())
        for (std::size_t i = 0; i < unit->Shelves().size(); ++i)
            if (const Shelf* shelf = unit->Shelves()[i].Get(); shelf && shelf->Quantity() > 0)
                out += fmt::format("{}/{}:{} ", unit->gameObject().GetName(), i, shelf->Quantity());
    return out;
}

// The piece being carried: where it stands, its facing and how many things it touches.
std::string DescribeFurniture() {
    std::string out;
    for (Furniture* piece : engine::FindObjectsOfType<Furniture>()) {
        if (!piece->IsMoving()) continue;
        const engine::Vector3 at = piece->transform().position();
        out += fmt::format(" carried={}@{:.2f},{:.2f}:{}:{}", piece->gameObject().GetName(), at.x,
                           at.z, int(piece->CurrentDirection()), piece->ContactCount());
    }
    const StoreManager* store = StoreManager::TryInstance();
    return out + fmt::format(" free={}", store ? store->FreeShelvingUnitCount() : 0);
}

// The day count, the clock, whether the day has ended and the panels on screen.
std::string DescribeDay() {
    const DataManager* data = DataManager::TryInstance();
    const TimeManager* clock = TimeManager::TryInstance();
    const StoreManager* store = StoreManager::TryInstance();
    // A day of -1 marks a missing data manager, while a missing clock reads 00:00, just like real
    // midnight, with running=0. Hours and minutes are padded, so 8:05 reads 08:05.
    std::string out = fmt::format(
        " day={} clock={:02}:{:02} running={} ended={}", data ? data->Data().TotalDays : -1,
        clock ? clock->Hour() : 0, clock ? clock->Minute() : 0,
        clock && clock->AllowTimeUpdate() ? 1 : 0, store && store->IsTodayEnded() ? 1 : 0);
    out += " panels=";
    const UIManager* ui = UIManager::TryInstance();
    if (!ui) return out;
    const SettingsWindow* settings = engine::FindObjectOfType<SettingsWindow>();
    // Each panel is reduced to its game object, or null when it does not exist, so one test serves
    // them all. A panel switched on under a hidden parent is not listed, because activity is
    // checked through the hierarchy.
    const std::pair<const char*, const engine::GameObject*> panels[] = {
        {"Shop", ui->ShopPanel.Get()},
        {"Deliveries", ui->StackDeliveryUI.Get()},
        {"Summary", ui->SummaryScreen() ? &ui->SummaryScreen()->gameObject() : nullptr},
        {"SkipDialog", ui->SkipDialog() ? &ui->SkipDialog()->gameObject() : nullptr},
        {"Ad", ui->AdPanel.Get()},
        {"Settings", settings ? &settings->gameObject() : nullptr},
    };
    for (const auto& [name, panel] : panels)
        if (panel && panel->activeInHierarchy()) out += std::string(name) + ",";
    return out;
}

// The money, the computer's cart and queue, the HUD's delivery countdown and the order
// screen's product rows.
std::string DescribeComputer() {
    const DataManager* data = DataManager::TryInstance();
    const PC* computer = PC::TryInstance();
    const UIManager* ui = UIManager::TryInstance();
    std::string out =
        fmt::format(" money={} expansions={}", data ? data->PlayerMoney().ToString() : "-",
                    data ? data->Data().ExpansionLevel : -1);
    if (computer)
        out += fmt::format(" cart={} orders={} skip={}", computer->cart().size(),
                           computer->PurchaseOrders().size(), computer->SkipLoop ? 1 : 0);
    out += fmt::format(" furniture={}", engine::FindObjectsOfType<Furniture>().size());
    const engine::Label* timer = ui ? ui->deliveryTimerText.Get() : nullptr;
    const bool counting = timer && timer->gameObject().activeInHierarchy();
    // Takes what follows the first colon, so Delivery:42 gives 42. Text without a colon is kept
    // whole: find returns npos, and adding 1 wraps it to 0. A hidden or missing label gives -.
    out += " countdown=" +
           (counting ? timer->text().substr(timer->text().find(':') + 1) : std::string("-"));
    const PCMonitor* monitor = ui ? ui->PCMonitor() : nullptr;
    // The rows are counted even while the monitor is hidden; the monitor field tells the two cases
    // apart.
    if (monitor && monitor->productListingParent)
        out += fmt::format(" productRows={} monitor={}",
                           monitor->productListingParent->Children().size(),
                           monitor->gameObject().activeInHierarchy() ? 1 : 0);
    return out;
}

// The full-screen ad on screen: the seconds left until a rewarded one pays and whether its
// close button shows, or "-".
std::string DescribeAd() {
    const engine::HouseAdScreen* ad = engine::FindObjectOfType<engine::HouseAdScreen>();
    if (!ad) return " ad=-";
    return fmt::format(" ad={:.2f}:{}", ad->remainingSeconds(), ad->closeButtonShown() ? 1 : 0);
}

// How many customers are present, inside the store and in the line, and where each stands.
std::string DescribeCustomers() {
    // Searches the scene instead of reading the store's list, so customers still walking out after
    // CustomerLeave took them off are included, and the number can exceed the store's own count.
    const std::vector<Customer*> customers = engine::FindObjectsOfType<Customer>();
    int inside = 0, lining = 0;
    std::string where;
    for (const Customer* customer : customers) {
        inside += customer->IsInside() ? 1 : 0;
        lining += customer->queueNumber() != Customer::NotInLine ? 1 : 0;
        const engine::Vector3 at = customer->transform().position();
        where += fmt::format("{:.1f},{:.1f}/{} ", at.x, at.z, customer->Inventory().size());
    }
    return fmt::format(" customers={} inside={} lining={} at={}", customers.size(), inside, lining,
                       where);
}

// Each entrance door wing: open, shut, or moving while its collider is off for a swing.
std::string DescribeDoors() {
    std::string out = " doors=";
    for (const EntranceDoor* wing : engine::FindObjectsOfType<EntranceDoor>()) {
        const auto* collider = wing->GetComponent<engine::BoxCollider>();
        // Tested before isOpen, so a wing in mid-swing is not reported as open or shut. A wing
        // without a collider never reads as moving.
        const bool moving = collider && !collider->enabled();
        out += moving ? "moving," : (wing->isOpen() ? "open," : "shut,");
    }
    return out;
}

} // namespace

// Without a player the report begins with player=none and the other sections still follow.
// DescribeCounter supplies the checkout part between the furniture and the computer.
std::string DescribeStore() {
    const PlayerController* player = engine::FindObjectOfType<PlayerController>();
    std::string out = player ? DescribePlayer(*player) : std::string("player=none");
    return out + DescribeBoxes() + DescribeShelves() + DescribeFurniture() + DescribeCounter() +
           DescribeComputer() + DescribeAd() + DescribeCustomers() + DescribeDoors() +
           DescribeDay();
}

} // namespace Veltrane::Marlowick
