// game/Store/PC.h
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/TextLabel3D.h"
#include "engine/text/Decimal.h"
#include "game/Interfaces/IInteractable.h"
#include "game/Interfaces/IPurchasable.h"
#include "game/SceneSingleton.h"
#include "game/Scripts/InteractionProperties.h"

namespace engine {
class Label;
}

namespace Veltrane::Marlowick {

class DeliveryObj;
class PlayerController;

// One cart entry: packs of a product or pieces of furniture.
struct CartEntry {
    engine::Handle<IPurchasable> item;
    std::int32_t amount = 0;
};

// The cart in the order its entries were first added.
using Cart = std::vector<CartEntry>;

// One pack or piece waiting for delivery, with what was paid for it: what the save keeps
// and a failed delivery refunds, whatever happens to the catalogue meanwhile.
struct PurchaseOrder {
    engine::Handle<IPurchasable> item;
    engine::Decimal paid;
};

// The in-store computer: seats the player at its monitor, owns the cart and its checkout,
// and delivers the queued orders one after another at the store's delivery point.
class PC final : public InteractionProperties, public IInteractable, public SceneSingleton<PC> {
public:
    void Interact(PlayerController& player) override;
    void OnFocused() override;
    void OnDefocused() override;
    void OnOutline() override { SetOutline(true); }
    void OffOutline() override { SetOutline(false); }

    void LeaveCounter();
    void AddToCart(IPurchasable& purchasable, std::int32_t amount);
    void RemoveFromCart(const IPurchasable& purchasable);
    void ClearCart();
    void Checkout();
    void InitializeStackList();
    engine::Routine ProcessOrder();
    void DeliverOrder(IPurchasable* order);
    void GetBattelPassReward(IPurchasable& ProductData);

    // Money a list of queued orders cost: a full box per product order, the piece's price
    // for furniture.
    static engine::Decimal
    CalculateOrderPrice(const std::vector<engine::Handle<IPurchasable>>& orders);
    // What one pack or piece costs; false (with a logged error) for a product that cannot
    // be boxed, which must never be ordered.
    static bool UnitPrice(const IPurchasable& item, engine::Decimal& price);
    static std::string LoadingText(float elapsed, float duration, std::int32_t segments);
    static std::string LoadedText(std::int32_t segments);
    // "mm:ss" of the wait's magnitude; an hour or more shows the total minutes.
    static std::string CountdownText(std::int32_t seconds);

    const Cart& cart() const { return cart_; }
    const std::vector<PurchaseOrder>& PurchaseOrders() const { return purchaseOrders_; }
    // What the queued orders were paid, the one being counted down included.
    engine::Decimal PendingValue() const;
    // The delivery rows, one per queued order in queue order. They are built only while
    // their list is shown (making fifty of them is most of a checkout's cost); asking for
    // them brings them up to date.
    const std::vector<engine::Handle<engine::GameObject>>& DeliveryObjList() {
        RefreshDeliveryRows();
        return deliveryObjList_;
    }
    // Rebuilds the rows when the queue changed since they were made.
    void RefreshDeliveryRows();
    bool IsProcessing() const { return isProcessing_; }
    PlayerController* player() const { return player_.Get(); }

    static constexpr const char* StandbyText = "<size=0.5>Standby...";
    static constexpr const char* FocusHint = "Tap to turn on the PC and start the Order Program";

    // Ends the running delivery wait at the delivery routine's next tick.
    bool SkipLoop = false;
    // The open order screen, set by the monitor when it is shown.
    engine::Handle<engine::GameObject> UIObj;
    engine::Event<const Cart&> OnCartChanged;

    void Reflect(engine::FieldVisitor& v) override;

    // Scene values.
    engine::Handle<engine::GameObject> monitorCamera;
    engine::Handle<engine::TextLabel3D> monitorText;
    float loadingDuration = 2;
    std::int32_t totalBarSegments = 50;
    engine::Handle<DeliveryObj> DeliveryObjTemplate;
    engine::Handle<engine::Transform> SpownPoint;

protected:
    void Awake() override;
    engine::Routine Start() override;

private:
    engine::Routine LoadOrderProgram();
    void RaiseCartChanged();
    bool DeliveryListShown() const;
    void BuildDeliveryRows();
    void ShowCountdown(std::int32_t remaining);
    void SetMonitorText(const std::string& text);
    void DeliverProduct(class Product& product, const engine::Transform& point);
    void DeliverFurniture(class Furniture& furniture, const engine::Transform& point);
    // `paid` is what a failed delivery gives back.
    void Deliver(IPurchasable* order, const engine::Decimal& paid);
    void Refund(const IPurchasable& order, const engine::Decimal& paid, const char* why);
    static void Toast(const std::string& text, bool red);

    Cart cart_;
    std::vector<PurchaseOrder> purchaseOrders_;
    std::vector<engine::Handle<engine::GameObject>> deliveryObjList_;
    engine::Handle<engine::Label> stackDeliveryText_;
    // The rows no longer match the queue; the list was hidden when it changed.
    bool rowsStale_ = false;
    // What the first row's countdown reads, kept for rows built after it was written.
    std::string countdown_;
    engine::Handle<PlayerController> player_;
    engine::ScopedSubscription onSave_;
    bool isProcessing_ = false;
};

} // namespace Veltrane::Marlowick
