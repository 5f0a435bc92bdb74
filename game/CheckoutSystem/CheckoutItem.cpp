/*
 * Turns a product model on the counter into something that can be scanned. Awake makes sure there
 * is an outline and Start lights it, while Initialize sets the layer, the product, the collider
 * and the scan callback. Scan only raises the event; the subscriber decides what a scan does.
 */
#include "game/CheckoutSystem/CheckoutItem.h"

#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/Data/ExtensionMethods/LayerMaskExtensions.h"
#include "game/GameConfig.h"
#include "game/Products/Product.h"

namespace Veltrane::Marlowick {

void CheckoutItem::Awake() {
    // Product models carry no highlighter of their own; the items waiting to be scanned
    // must stand out on the counter.
    _outline = GetComponentInChildren<engine::Outline>(true);
    if (!_outline) _outline = gameObject().AddComponent<engine::Outline>();
    // Kept dark until Start, so a newly added or inherited outline does not show early.
    _outline->SetEnabled(false);
}

engine::Routine CheckoutItem::Start() {
    if (engine::Outline* outline = _outline.Get()) outline->SetEnabled(true);
    return {};
}

void CheckoutItem::Initialize(Veltrane::Marlowick::Product& product,
                              std::function<void()> onScanCallback) {
    gameObject().SetLayer(
        LayerMaskExtensions::ToSingleLayer(GameConfig::Instance().CheckoutItemLayer()));
    product_ = &product;
    AddColliderIfMissing();
    if (onScanCallback) onScan.Subscribe(gameObject(), std::move(onScanCallback));
}

void CheckoutItem::AddColliderIfMissing() {
    // A collider on the object itself is left as it is; one on a child does not count here.
    if (GetComponent<engine::Collider>()) return;
    const auto* filter = GetComponent<engine::MeshFilter>();
    // Without a mesh there are no bounds to size a box from, so none is added.
    if (!filter || !filter->mesh()) return;
    auto* box = gameObject().AddComponent<engine::BoxCollider>();
    box->center = filter->mesh()->bounds().center;
    box->size = filter->mesh()->bounds().size();
}

void CheckoutItem::Scan() {
    if (onScan.HasListeners())
        onScan.Invoke();
    else
        engine::Debug::LogWarning("No onScan callback registered for this item.");
}

void CheckoutItem::TakeOffCounter() {
    // Layer 0 is the default layer.
    gameObject().SetLayer(0);
}

} // namespace Veltrane::Marlowick
