/*
 * Runs the computer where the player orders goods, from sitting down to the goods landing in the
 * store. Interact seats the player and plays a loading text before the order screen opens;
 * LeaveCounter ends the session. Checkout turns each cart line into single paid orders at the back
 * of purchaseOrders_. One ProcessOrder routine waits out the front order, hands it to Deliver and
 * removes it, until the queue is empty. The delivery rows only mirror that queue and are rebuilt
 * after it changes, at once or when next asked for.
 */
#include "game/Store/PC.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/text/Format.h"
#include "engine/ui/Label.h"
#include "game/AudioManager.h"
#include "game/Data/DataManager.h"
#include "game/Data/ExtensionMethods/LayerMaskExtensions.h"
#include "game/Furnitures/Furniture.h"
#include "game/GameConfig.h"
#include "game/PlayerController.h"
#include "game/ProductContainer/Box.h"
#include "game/Products/Product.h"
#include "game/Scripts/DeliveryObj.h"
#include "game/Store/StoreManager.h"
#include "game/UI/UIManager.h"

namespace Veltrane::Marlowick {

namespace {

void PlaySound(AudioID id) {
    if (AudioManager* audio = AudioManager::TryInstance()) audio->PlaySFX(id);
}

// Where a delivery lands: the delivery point, or when something already stands there the
// first free spot beside it, so a piece of furniture never closes over the boxes before it
// (nor a box lands inside a piece). A crowded point takes the point itself.
engine::Vector3 FreeSpot(const engine::GameObject& templ, const engine::Transform& point) {
    const auto* collider = templ.GetComponent<engine::BoxCollider>();
    // Without a box collider there is no size to test with, so the delivery point is used as it
    // is.
    if (!collider) return point.position();
    // Lifted off the floor, so the floor under the spot does not count.
    constexpr float Lift = 0.05f;
    // The half height shrinks by Lift and the centre rises by Lift, so the top stays put and the
    // bottom rises by 0.1: a box 1 high is tested from 0.1 to 1 above its base.
    const engine::Vector3 half = collider->size * 0.5f - engine::Vector3{0, Lift, 0};
    const engine::Vector3 centre =
        point.rotation() * (collider->center + engine::Vector3{0, Lift, 0});
    // The wider horizontal side plus a gap of 0.2, so neighbours of this size do not touch: a base
    // of 1.2 by 0.8 gives spots 1.4 apart.
    const float step = std::max(collider->size->x, collider->size->z) + 0.2f;
    const engine::Vector3 offsets[] = {{0, 0, 0},        {0, 0, step},     {step, 0, 0},
                                       {step, 0, step},  {0, 0, 2 * step}, {-step, 0, step},
                                       {2 * step, 0, 0}, {-step, 0, 0}};
    // Offsets turn with the point, and the first spot where the box overlaps nothing wins.
    // Triggers do not count as obstacles.
    for (const engine::Vector3& offset : offsets) {
        const engine::Vector3 at = point.position() + point.rotation() * offset;
        if (!engine::Physics::CheckBox(at + centre, half, point.rotation(),
                                       engine::Physics::AllLayers,
                                       engine::QueryTriggerInteraction::Ignore))
            return at;
    }
    return point.position();
}

// Half-way products go to the even neighbour, as the loading bar has always rounded.
std::int32_t NearestEven(float value) {
    // nearbyint follows the current rounding mode, which by default sends ties to even: 12.5 gives
    // 12 and 13.5 gives 14.
    return std::int32_t(std::nearbyint(value));
}

} // namespace

// ---- texts ---------------------------------------------------------------------------------

std::string PC::LoadingText(float elapsed, float duration, std::int32_t segments) {
    // A duration of zero or less counts as finished, which also avoids the division. At 0.5 of 2
    // seconds with 50 segments t is 0.25: 12.5 rounds to 12 strokes, 38 dots follow and the text
    // reads 25%.
    const float t = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
    const std::int32_t filled = std::clamp(NearestEven(t * float(segments)), 0, segments);
    const std::int32_t percent = NearestEven(t * 100.0f);
    const std::string bar =
        std::string(std::size_t(filled), '|') + std::string(std::size_t(segments - filled), '.');
    return fmt::format("Loading Order Program\nPlease wait...\n<mspace=0.1>[{}]</mspace>\n{}%", bar,
                       percent);
}

std::string PC::LoadedText(std::int32_t segments) {
    return "Loading Order Program\nPlease wait...\n<mspace=0.1>[" +
           std::string(std::size_t(std::max(0, segments)), '|') + "]</mspace>\n100%";
}

std::string PC::CountdownText(std::int32_t seconds) {
    // Widened before the sign is dropped, because the lowest 32-bit value has no positive
    // counterpart. 75 reads 01:15 and 3700 reads 61:40.
    const std::int64_t total = std::llabs(std::int64_t(seconds));
    return fmt::format("{:02}:{:02}", total / 60, total % 60);
}

// ---- creation and using the computer -------------------------------------------------------

void PC::Awake() {
    instance_ = this;
    gameObject().SetLayer(
        LayerMaskExtensions::ToSingleLayer(GameConfig::Instance().InteractableLayer()));
    SetMonitorText(StandbyText);
}

engine::Routine PC::Start() {
    // Each save writes what the queued orders were paid into the save data. The sum is taken when
    // the event fires, so it needs no upkeep as the queue changes.
    if (DataManager* data = DataManager::TryInstance())
        onSave_ = data->OnSave.SubscribeScoped([this] {
            if (DataManager* d = DataManager::TryInstance())
                d->Data().PendingOrdersValue = PendingValue();
        });
    return {};
}

void PC::SetMonitorText(const std::string& text) {
    if (engine::TextLabel3D* label = monitorText.Get()) label->SetText(text);
}

void PC::Interact(PlayerController& player) {
    // Set before the routine starts: LoadOrderProgram opens the order screen only if player_ still
    // holds when it finishes.
    player_ = &player;
    if (engine::GameObject* view = monitorCamera.Get()) view->SetActive(true);
    StartCoroutine(LoadOrderProgram());
    player.SetCurrentState(PlayerController::State::Busy);
    if (UIManager* ui = UIManager::TryInstance()) {
        ui->ToggleCrosshair(false);
        ui->ToggleJoystick(false);
        if (InteractMessage* hint = ui->InteractMessage()) hint->Hide();
    }
    SetOutline(false);
    player.lastInteractable.Reset();
}

engine::Routine PC::LoadOrderProgram() {
    float elapsed = 0;
    // Progress is the sum of frame times, so the fill follows time and not the frame rate. The
    // last step may pass loadingDuration; LoadingText clamps it.
    while (elapsed < loadingDuration) {
        elapsed += engine::Time::deltaTime();
        SetMonitorText(LoadingText(elapsed, loadingDuration, totalBarSegments));
        co_await engine::NextFrame();
    }
    SetMonitorText(LoadedText(totalBarSegments));
    co_await engine::WaitForSeconds(0.5);
    // The player may have gone (or the scene ended) while the program loaded.
    if (!player_) co_return;
    if (UIManager* ui = UIManager::TryInstance(); ui && ui->PCMonitor()) ui->PCMonitor()->Display();
}

void PC::OnFocused() {
    if (UIManager* ui = UIManager::TryInstance(); ui && ui->InteractMessage())
        ui->InteractMessage()->Display(FocusHint);
}

void PC::OnDefocused() {
    if (UIManager* ui = UIManager::TryInstance(); ui && ui->InteractMessage())
        ui->InteractMessage()->Hide();
}

// Gives back the view, the controls and the player's free state that Interact took. Clearing
// player_ also keeps a LoadOrderProgram still under way from opening the screen afterwards.
void PC::LeaveCounter() {
    if (engine::GameObject* view = monitorCamera.Get()) view->SetActive(false);
    SetMonitorText(StandbyText);
    if (PlayerController* seated = player_.Get())
        seated->SetCurrentState(PlayerController::State::Free);
    player_.Reset();
    if (UIManager* ui = UIManager::TryInstance()) {
        ui->ToggleCrosshair(true);
        ui->ToggleJoystick(true);
    }
    if (engine::GameObject* screen = UIObj.Get()) screen->SetActive(false);
}

// ---- the cart ------------------------------------------------------------------------------

bool PC::UnitPrice(const IPurchasable& item, engine::Decimal& price) {
    // Products are priced by the full box and everything else by the piece: a product at 1.50 with
    // 12 to a box costs 18.00.
    const auto* product = dynamic_cast<const Product*>(&item);
    if (!product) {
        price = item.Price();
        return true;
    }
    const std::int32_t units = product->GetBoxQuantity();
    // On this path price is left as it was, so a caller must look at the result before using it.
    if (units <= 0) {
        engine::Debug::LogErrorFormat(
            "product {} ({}) has no box that holds it; it cannot be ordered", product->ProductID(),
            product->Name());
        return false;
    }
    price = product->Price() * engine::Decimal(units);
    return true;
}

// Each cart change sounds the click, including the emptying done by Checkout.
void PC::RaiseCartChanged() {
    if (OnCartChanged.HasListeners()) OnCartChanged.Invoke(cart_);
    PlaySound(AudioID::Click);
}

void PC::AddToCart(IPurchasable& purchasable, std::int32_t amount) {
    engine::Decimal price;
    // Only the result matters here: an item that cannot be boxed never enters the cart. The price
    // itself is worked out again at checkout.
    if (!UnitPrice(purchasable, price)) return;
    // Entries match by object, not by name or id. A repeat adds to the amount and keeps its place:
    // 2 and then 3 of one item make one entry of 5.
    const auto entry = std::find_if(cart_.begin(), cart_.end(), [&](const CartEntry& e) {
        return e.item.Get() == &purchasable;
    });
    if (entry != cart_.end())
        entry->amount += amount;
    else
        cart_.push_back({&purchasable, amount});
    RaiseCartChanged();
}

void PC::RemoveFromCart(const IPurchasable& purchasable) {
    // The whole entry goes, whatever its amount. Listeners are told even when nothing matched.
    std::erase_if(cart_, [&](const CartEntry& e) { return e.item.Get() == &purchasable; });
    RaiseCartChanged();
}

void PC::ClearCart() {
    cart_.clear();
    RaiseCartChanged();
}

// Each handle counts as one unit, so an item listed twice is charged twice. Dead handles and
// products without a box add nothing.
engine::Decimal PC::CalculateOrderPrice(const std::vector<engine::Handle<IPurchasable>>& orders) {
    engine::Decimal total;
    for (const auto& order : orders) {
        engine::Decimal price;
        if (const IPurchasable* item = order.Get(); item && UnitPrice(*item, price)) total += price;
    }
    return total;
}

void PC::Toast(const std::string& text, bool red) {
    if (UIManager* ui = UIManager::TryInstance(); ui && ui->Message())
        ui->Message()->Log(text, red ? std::optional(Message::Red) : std::nullopt, 2.0f);
}

engine::Decimal PC::PendingValue() const {
    engine::Decimal total;
    for (const PurchaseOrder& order : purchaseOrders_) total += order.paid;
    return total;
}

// ---- checkout ------------------------------------------------------------------------------

void PC::Checkout() {
    if (cart_.empty()) {
        Toast("Cart is empty. Add products or furnitures first.", true);
        return;
    }
    // The total is what CalculateOrderPrice gives for the expanded units, summed per entry:
    // a unit's price takes a box fit to work out, once per line is enough.
    std::vector<PurchaseOrder> orders;
    // Orders and total are gathered in locals first, so a refusal for lack of money leaves the
    // cart and the queue unchanged.
    engine::Decimal total;
    for (const CartEntry& entry : cart_) {
        const IPurchasable* item = entry.item.Get();
        engine::Decimal price;
        // Never paid for and never queued: a product without a box would be free goods.
        if (!item || !UnitPrice(*item, price) || entry.amount <= 0) continue;
        // One order per unit, each with its own price, so units are delivered and refunded singly:
        // 3 packs at 18.00 make three orders of 18.00 and a total of 54.00.
        orders.insert(orders.end(), std::size_t(entry.amount), PurchaseOrder{entry.item, price});
        total += price * engine::Decimal(entry.amount);
    }
    DataManager* data = DataManager::TryInstance();
    if (!data || data->PlayerMoney() < total) {
        Toast("You don't have enough money!", true);
        return;
    }
    purchaseOrders_.insert(purchaseOrders_.end(), orders.begin(), orders.end());
    // The cart can go now, because the queue holds its own copies of the handles and prices.
    ClearCart();
    InitializeStackList();
    // If a delivery loop is already at work, this one returns at once; the running loop reaches
    // the new orders because it goes on until the queue is empty.
    StartCoroutine(ProcessOrder());
    data->SetPlayerMoney(data->PlayerMoney() - total);
    Toast("Checkout successful!", false);
    PlaySound(AudioID::Kaching);
}

// ---- the delivery list and the delivery routine --------------------------------------------

void PC::InitializeStackList() {
    engine::Debug::LogFormat("Purchase List{}", purchaseOrders_.size());
    // The front order may have changed, so the old timer label and its text are dropped. A wait
    // still running writes the text again at its next tick.
    stackDeliveryText_.Reset();
    countdown_.clear();
    rowsStale_ = true;
    if (DeliveryListShown()) BuildDeliveryRows();
}

bool PC::DeliveryListShown() const {
    const engine::Transform* list = SpownPoint.Get();
    return list && list->gameObject().activeInHierarchy();
}

void PC::RefreshDeliveryRows() {
    if (rowsStale_) BuildDeliveryRows();
}

void PC::BuildDeliveryRows() {
    // Cleared first, so asking for the rows again does not rebuild them until the queue next
    // changes.
    rowsStale_ = false;
    for (const auto& row : deliveryObjList_) {
        engine::Debug::Log("Loop");
        engine::Destroy(row);
    }
    deliveryObjList_.clear();
    stackDeliveryText_.Reset();
    const DeliveryObj* templ = DeliveryObjTemplate.Get();
    if (!templ) return;
    for (const PurchaseOrder& order : purchaseOrders_) {
        IPurchasable* item = order.item.Get();
        if (!item) continue;
        DeliveryObj* row = engine::Instantiate(*templ, SpownPoint.Get());
        row->Initialize_Properties(*item);
        deliveryObjList_.push_back(&row->gameObject());
        // Only the front order counts down, so the first row made lends its timer label to
        // ShowCountdown.
        if (!stackDeliveryText_) stackDeliveryText_ = row->DeliveryTimer.Get();
    }
    // Rows built in the middle of a wait show the current time at once instead of at the next
    // tick.
    if (engine::Label* label = stackDeliveryText_.Get(); label && !countdown_.empty())
        label->SetText(countdown_);
}

void PC::ShowCountdown(std::int32_t remaining) {
    countdown_ = CountdownText(remaining);
    if (engine::Label* label = stackDeliveryText_.Get()) label->SetText(countdown_);
}

engine::Routine PC::ProcessOrder() {
    // One loop at a time: a second would wait out the same front order and deliver it again.
    if (isProcessing_) co_return;
    isProcessing_ = true;
    while (!purchaseOrders_.empty()) {
        // Cleared for each order, so one skip shortens one wait and does not run on into the next.
        SkipLoop = false;
        // Copied, not referenced: a checkout during the wait grows the vector and can move its
        // elements.
        const PurchaseOrder front = purchaseOrders_.front();
        const engine::Handle<IPurchasable> order = front.item;
        std::int32_t remaining = order ? order->OrderTime() : 0;
        if (UIManager* ui = UIManager::TryInstance(); ui && order) ui->UpdateSkipAmount(*order);
        // The count drops before it is shown: an order time of 3 shows 00:02, 00:01 and 00:00 for
        // a second each, three seconds in all. An order time of 0 is delivered without a wait.
        while (remaining > 0) {
            if (SkipLoop) remaining = 0;
            remaining -= 1;
            if (UIManager* ui = UIManager::TryInstance()) ui->UpdateDeliveryTimer(remaining);
            ShowCountdown(remaining);
            co_await engine::WaitForSeconds(1);
        }
        Deliver(order.Get(), front.paid);
        // Removed only after delivery, so a save made during the wait still counts this payment in
        // PendingValue.
        if (!purchaseOrders_.empty()) purchaseOrders_.erase(purchaseOrders_.begin());
        InitializeStackList();
    }
    isProcessing_ = false;
}

void PC::DeliverOrder(IPurchasable* order) {
    // Outside the queue nothing was paid, so nothing is given back.
    Deliver(order, engine::Decimal());
}

void PC::Deliver(IPurchasable* order, const engine::Decimal& paid) {
    if (!order) return;
    StoreManager* store = StoreManager::TryInstance();
    const engine::Transform* point = store ? store->DeliveryPoint() : nullptr;
    // The template and quantity are checked here because DeliverProduct dereferences the box
    // without a check of its own.
    if (auto* product = dynamic_cast<Product*>(order)) {
        if (!point || !product->Box() || product->GetBoxQuantity() <= 0)
            return Refund(*order, paid, "no box template or delivery point");
        DeliverProduct(*product, *point);
    } else if (auto* furniture = dynamic_cast<Furniture*>(order)) {
        if (!point) return Refund(*order, paid, "no delivery point");
        DeliverFurniture(*furniture, *point);
    }
}

void PC::DeliverProduct(Product& product, const engine::Transform& point) {
    const Box& templ = *product.Box();
    // FreeSpot measures the template's collider, since the spot must be known before the copy is
    // made.
    Box* box = engine::Instantiate(templ, FreeSpot(templ.gameObject(), point), point.rotation());
    // The save finds the box's template in Resources/Boxes by this name.
    box->gameObject().SetName(templ.gameObject().GetName());
    // Filled with the box quantity, the same number UnitPrice multiplies by, so the contents match
    // the charge.
    box->RestoreProducts(&product, product.GetBoxQuantity());
}

void PC::DeliverFurniture(Furniture& furniture, const engine::Transform& point) {
    // The ordered item is itself the template, so the name and physics changes below go to the
    // copy and never to the item.
    Furniture* piece =
        engine::Instantiate(furniture, FreeSpot(furniture.gameObject(), point), point.rotation());
    piece->gameObject().SetName(furniture.gameObject().GetName());
    // A piece with a body of its own falls into place under physics.
    if (engine::Rigidbody* body = piece->GetComponent<engine::Rigidbody>())
        body->isKinematic = false;
}

void PC::Refund(const IPurchasable& order, const engine::Decimal& paid, const char* why) {
    engine::Debug::LogErrorFormat("the order of {} could not be delivered: {}", order.Name(), why);
    DataManager* data = DataManager::TryInstance();
    // A payment of zero marks goods from outside the queue, by DeliverOrder or
    // GetBattelPassReward: the failure is reported but no money moves.
    if (data && paid > engine::Decimal()) {
        data->SetPlayerMoney(data->PlayerMoney() + paid);
        Toast(fmt::format("{} could not be delivered. ${} refunded.", order.Name(),
                          engine::FormatN(paid, 2)),
              true);
    } else
        Toast(fmt::format("{} could not be delivered.", order.Name()), true);
}

void PC::GetBattelPassReward(IPurchasable& ProductData) {
    // A reward was never paid for, so a failed one is not refunded.
    Deliver(&ProductData, engine::Decimal());
    // Ends without a delivery when the queue is empty or a loop is already running; the reward
    // does not pass through the queue.
    StartCoroutine(ProcessOrder());
}

void PC::Reflect(engine::FieldVisitor& v) {
    InteractionProperties::Reflect(v);
    v("monitorCamera", monitorCamera);
    v("monitorText", monitorText);
    v("loadingDuration", loadingDuration);
    v("totalBarSegments", totalBarSegments);
    // Keys are separate from member names, as here, so renaming a member in code does not call for
    // a new key.
    v("DeliveryObj", DeliveryObjTemplate);
    v("SpownPoint", SpownPoint);
    v.Method("LeaveCounter", [this] { LeaveCounter(); });
}

} // namespace Veltrane::Marlowick
