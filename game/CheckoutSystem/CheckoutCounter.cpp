/*
 * Runs the till up to the moment of payment: the working view, the places in the line and the
 * laying out of goods. PlaceProducts moves the state from Standby through Placing to Scanning, and
 * each placed item carries a callback into HandleScanning, where the payment side takes over. A
 * hired cashier replaces the taps with the AutoScan coroutine. The state, the list of items on the
 * counter and the current customer are shared with the payment code, which returns the state to
 * Standby.
 */
#include "game/CheckoutSystem/CheckoutCounter.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TransformTweens.h"
#include "game/CheckoutSystem/Cashier.h"
#include "game/CheckoutSystem/CheckoutItem.h"
#include "game/Customer/Customer.h"
#include "game/Data/ExtensionMethods/LayerMaskExtensions.h"
#include "game/GameConfig.h"
#include "game/PlayerController.h"
#include "game/Products/Product.h"
#include "game/Store/StoreManager.h"
#include "game/UI/UIManager.h"

namespace Veltrane::Marlowick {

namespace {

void ToggleWorkingHud(bool normalView) {
    UIManager& ui = UIManager::Instance();
    ui.ToggleCrosshair(normalView);
    ui.ToggleJoystick(normalView);
}

void ShowFocusPrompt(bool show) {
    if (InteractMessage* prompt = UIManager::Instance().InteractMessage()) {
        if (show)
            prompt->Display("Tap to perform checkout as a cashier");
        else
            prompt->Hide();
    }
}

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

} // namespace

void CheckoutCounter::Awake() {
    gameObject().SetLayer(
        LayerMaskExtensions::ToSingleLayer(GameConfig::Instance().InteractableLayer()));
    UpdateMonitorText();
    // Hides the figure until somebody is hired. The state is still Standby here, so no scanning
    // starts.
    SetHasCashier(false);
}

engine::Routine CheckoutCounter::Start() {
    if (StoreManager* store = StoreManager::TryInstance())
        leaveButton_ =
            store->CounterButton.SubscribeScoped([this](bool on) { Toggle_LeaveButton(on); });
    return {};
}

void CheckoutCounter::SetCurrentState(State state) {
    currentState_ = state;
    UpdateMonitorText();
}

void CheckoutCounter::SetHasCashier(bool hasCashier) {
    hasCashier_ = hasCashier;
    if (Cashier* figure = cashier.Get()) figure->gameObject().SetActive(hasCashier);
    // A cashier hired while goods are waiting takes over the scanning at once. One hired during
    // Placing is picked up at the end of PlaceProducts. The running check keeps two scan loops
    // from working on the same list.
    if (hasCashier && currentState_ == State::Scanning && !autoScanRoutine_.IsRunning())
        autoScanRoutine_ = StartCoroutine(AutoScan());
}

// ---- the working view ----------------------------------------------------------------------

void CheckoutCounter::Interact(PlayerController& worker) {
    if (hasCashier_) {
        if (Veltrane::Marlowick::Message* toast = message())
            toast->Log("A cashier is already working here.");
        return;
    }
    player = &worker;
    // Must come before the counter's camera is switched on, since from then on the player's camera
    // is moved away from its own place.
    RememberPlayerView(worker);
    if (engine::VirtualCamera* view = cashierCamera.Get()) view->gameObject().SetActive(true);
    worker.SetCurrentState(PlayerController::State::Working);
    ToggleWorkingHud(false);
    SetActive(BattelPass_Button, false);
    SetActive(ReturnButton, true);
    ShowFocusPrompt(false);
    OffOutline();
}

void CheckoutCounter::ActivateReturnButton() {
    if (engine::VirtualCamera* view = cashierCamera.Get()) view->gameObject().SetActive(false);
    ToggleWorkingHud(true);
    SetActive(BattelPass_Button, true);
    // The button can show with nobody working here (a card amount confirmed after the
    // player left); then there is only the view to restore.
    if (PlayerController* worker = player.Get()) {
        RestorePlayerView(*worker);
        // Only a player still in Working is set free, so a state given by other code in the
        // meantime is kept.
        if (worker->CurrentState() == PlayerController::State::Working)
            worker->SetCurrentState(PlayerController::State::Free);
    }
    player.Reset();
    SetActive(ReturnButton, false);
}

void CheckoutCounter::RememberPlayerView(const PlayerController& worker) {
    if (const engine::Transform* eye = worker.playerCamera.Get()) {
        playerViewPosition_ = eye->localPosition();
        playerViewRotation_ = eye->localRotation();
    }
}

void CheckoutCounter::RestorePlayerView(const PlayerController& worker) const {
    if (engine::Transform* eye = worker.playerCamera.Get()) {
        eye->SetLocalPosition(playerViewPosition_);
        eye->SetLocalRotation(playerViewRotation_);
    }
}

void CheckoutCounter::Toggle_LeaveButton(bool Istrue) {
    SetActive(ReturnButton, Istrue);
}

void CheckoutCounter::OnFocused() {
    ShowFocusPrompt(true);
}

void CheckoutCounter::OnDefocused() {
    ShowFocusPrompt(false);
}

void CheckoutCounter::OnOutline() {
    SetOutline(true);
}

void CheckoutCounter::OffOutline() {
    SetOutline(false);
}

// ---- the line ------------------------------------------------------------------------------

engine::Vector3 CheckoutCounter::GetQueuePosition(std::int32_t queueNumber,
                                                  engine::Vector3& lookDirection) const {
    const engine::Vector3 base = transform().TransformPoint(checkoutPoint);
    // The head of the line looks from its place towards the cashier. With no cashier object, or
    // one at practically the same point, the direction is zero, because normalising such a short
    // vector gives no usable result; callers must expect that.
    if (queueNumber <= 0) {
        const engine::Vector3 toCashier =
            cashier ? cashier->transform().position() - base : engine::Vector3::zero;
        lookDirection =
            toCashier.magnitude() < 0.00001f ? engine::Vector3::zero : toCashier.normalized();
    } else {
        lookDirection = -liningDirection;
    }
    // With the default direction (-1, 0, 0), place 3 lies 1.5 m along negative x from the checkout
    // point. The direction is not normalised, so its length scales the spacing: a length of 2
    // would put customers 1 m apart.
    return base + liningDirection * (float(queueNumber) * 0.5f);
}

// ---- placing the goods ---------------------------------------------------------------------

engine::Routine CheckoutCounter::PlaceProducts(engine::Handle<Customer> customer) {
    currentCustomer = customer;
    SetCurrentState(State::Placing);
    // A copy: the basket is emptied only once the sale is paid.
    const std::vector<Product*> basket = customer ? customer->Inventory() : std::vector<Product*>{};
    for (Product* product : basket) {
        // The customer can disappear during the wait for an earlier item; the remaining goods are
        // then skipped, while those already laid out stay to be scanned.
        if (!product || !customer) continue;
        co_await PlaceProduct(*product, customer);
    }
    if (checkoutItems.empty()) {
        // Nothing reached the counter, so nobody would ever scan or pay: let the customer go.
        currentCustomer.Reset();
        // Without this return to Standby the till would stay in Placing, as no scan would come to
        // move it on.
        SetCurrentState(State::Standby);
        co_return;
    }
    SetCurrentState(State::Scanning);
    // SetHasCashier starts the loop only in Scanning, so a cashier who was here before the goods
    // were laid out needs this second start.
    if (hasCashier_ && !autoScanRoutine_.IsRunning()) autoScanRoutine_ = StartCoroutine(AutoScan());
}

// Picks a random spot on the bottom face of the placement box and a random turn about the vertical
// axis, and returns true if the goods fit there. With center (0, 1, 0) and extents (0.5, 0.1,
// 0.3), x lies within 0.5 of the middle, z within 0.3, and y is 0.9. Point and rotation are
// written even on failure, because PlaceProduct falls back to the last ones tried.
bool CheckoutCounter::FindPlacement(engine::Vector3& point, engine::Quaternion& rotation,
                                    const engine::Vector3& size) const {
    const engine::Vector3& c = placementBounds.center;
    const engine::Vector3& e = placementBounds.extents;
    const engine::Vector3 local{engine::Random::Range(c.x - e.x, c.x + e.x), c.y - e.y,
                                engine::Random::Range(c.z - e.z, c.z + e.z)};
    point = transform().TransformPoint(local);
    rotation = engine::Quaternion::Euler(0, engine::Random::Range(0.0f, 360.0f), 0);
    // The overlap test takes half sizes and looks only at the checkout-item layer, so the counter
    // itself does not block a spot unless it is on that layer.
    return !engine::Physics::CheckBox(point, size * 0.5f, rotation,
                                      GameConfig::Instance().CheckoutItemLayer());
}

engine::Routine CheckoutCounter::PlaceProduct(Product& product, engine::Handle<Customer> customer) {
    engine::GameObject* model = product.Model();
    if (!model) co_return;
    const engine::Vector3 size = product.Size();
    // At least one attempt is made even if the scene value is 0 or negative; otherwise the point
    // would never be chosen.
    const std::int32_t attempts = std::max(maxPlacementAttempts, 1);
    engine::Vector3 point;
    engine::Quaternion rotation = engine::Quaternion::identity;
    bool successful = false;
    for (std::int32_t attempt = 0; attempt < attempts; ++attempt) {
        successful = FindPlacement(point, rotation, size);
        if (successful) break;
        // One attempt per frame spreads the overlap tests out; with the default of 100, a full
        // counter can hold up an item for about 100 frames.
        co_await engine::NextFrame();
    }
    if (!successful)
        engine::Debug::LogWarningFormat(
            "Could not place product '{0}' after {1} attempts. Placing at last attempted "
            "position.",
            model->GetName(), attempts);
    // Goods appear 1 m above and 0.5 m in front of the customer, in the customer's own space, or
    // at the checkout point if the customer is gone.
    const engine::Vector3 start = customer ? customer->transform().TransformPoint({0, 1, 0.5f})
                                           : transform().TransformPoint(checkoutPoint);
    engine::GameObject* placed = engine::Instantiate(*model, start, engine::Quaternion::identity);
    engine::Transform& t = placed->transform();
    t.SetLocalScale(engine::Vector3::zero);
    engine::TweenJump(t, point, 0.5f, 1, 0.3f);
    engine::TweenRotateQuaternion(t, rotation, 0.3f);
    engine::TweenScale(t, engine::Vector3::one, 0.3f);
    // Shorter than the 0.3 s flight, so the item becomes scannable and the next one can start just
    // before this one lands.
    co_await engine::WaitForSeconds(0.2);
    CheckoutItem* item = placed->AddComponent<CheckoutItem>();
    checkoutItems.emplace_back(item);
    // The callback reaches the item through a handle, so a scan does nothing if the item has been
    // destroyed.
    item->Initialize(product, [this, handle = engine::Handle<CheckoutItem>(item)] {
        if (CheckoutItem* scanned = handle.Get()) HandleScanning(*scanned);
    });
}

// ---- the monitor ---------------------------------------------------------------------------

void CheckoutCounter::UpdateMonitorText() {
    if (engine::TextLabel3D* label = monitorText.Get()) label->SetText(MonitorText());
}

Veltrane::Marlowick::CashRegister* CheckoutCounter::cashRegister() const {
    return UIManager::Instance().CashRegister();
}

Veltrane::Marlowick::PaymentTerminal* CheckoutCounter::paymentTerminal() const {
    return UIManager::Instance().PaymentTerminal();
}

Veltrane::Marlowick::Message* CheckoutCounter::message() const {
    return UIManager::Instance().Message();
}

void CheckoutCounter::Reflect(engine::FieldVisitor& v) {
    // The strings are the keys under which the scene values are exposed, so they must keep their
    // exact spelling even if a member is renamed.
    InteractionProperties::Reflect(v);
    v("checkoutPoint", checkoutPoint);
    v("liningDirection", liningDirection);
    v("packingPoint", packingPoint);
    v("moneyPoint", moneyPoint);
    v("placementBounds", placementBounds);
    v("maxPlacementAttempts", maxPlacementAttempts);
    v("autoScanTime", autoScanTime);
    v("monitorText", monitorText);
    v("moneySprites", moneySprites);
    v("cashier", cashier);
    v("cashierCamera", cashierCamera);
    v("DrawrAnimation", DrawrAnimation);
    v("coin", coin);
    v("ReturnButton", ReturnButton);
    v("BattelPass_Button", BattelPass_Button);
    v("denominations", denominations);
    v.Method("ActivateReturnButton", [this] { ActivateReturnButton(); });
}

} // namespace Veltrane::Marlowick
