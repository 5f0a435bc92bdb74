/*
 * Keeps a shelf's stock, price label and layer in step. Placing and taking go through the product
 * container's model list, and after each successful move the label is written again from count,
 * capacity and price. Start subscribes to price changes, which rewrite the label when the changed
 * product is the one on this shelf, and OnDisable ends that subscription.
 */
#include "game/ProductContainer/Shelf.h"

#include <fmt/format.h>

#include "engine/text/Format.h"
#include "game/Data/DataManager.h"
#include "game/Data/ExtensionMethods/LayerMaskExtensions.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "game/GameConfig.h"
#include "game/UI/UIManager.h"

namespace Veltrane::Marlowick {

void Shelf::SetShelvingUnit(Veltrane::Marlowick::ShelvingUnit* unit) {
    unit_ = unit;
}

void Shelf::Awake() {
    // The config holds a layer mask, while an object takes one layer index, hence the conversion.
    gameObject().SetLayer(LayerMaskExtensions::ToSingleLayer(GameConfig::Instance().ShelfLayer()));
}

engine::Routine Shelf::Start() {
    // Without a data manager there is no subscription, and UpdateInfoText shows the dashes.
    if (DataManager* data = DataManager::TryInstance())
        priceChanged_ = data->OnPriceChanged.SubscribeScoped(
            [this](std::int32_t productId) { HandlePriceChanged(productId); });
    UpdateInfoText();
    return {};
}

void Shelf::OnDisable() {
    // Once disabled the shelf no longer follows prices, as enabling it again does not
    // subscribe again (only Start does).
    priceChanged_.Reset();
}

bool Shelf::PlaceProductModel(engine::GameObject& productModel, engine::Vector3& productPosition) {
    // Cleared first, so a refused placement hands back the zero vector and not the caller's old
    // value.
    productPosition = engine::Vector3();
    if (Quantity() >= Capacity()) {
        if (UIManager* ui = UIManager::TryInstance(); ui && ui->Message())
            ui->Message()->Log("Shelf is full!", std::nullopt, 2.0f);
        return false;
    }
    AppendModel(productModel);
    // The count already includes the model just appended: the first one makes it 1 and takes
    // position 0.
    productPosition = productPositions[std::size_t(Quantity() - 1)];
    UpdateInfoText();
    return true;
}

engine::GameObject* Shelf::TakeProductModel() {
    if (productModels.empty()) return nullptr;
    engine::GameObject* model = RemoveLastModel();
    // Emptying the shelf also clears its product, and this must come before the label is rewritten
    // so that it shows the dashes.
    if (productModels.empty()) SetProduct(nullptr);
    UpdateInfoText();
    return model;
}

void Shelf::ToggleInteraction(bool enabled) {
    if (engine::BoxCollider* collider = boxCollider()) collider->SetEnabled(enabled);
}

std::string Shelf::InfoText(int quantity, int capacity, const engine::Decimal* price) {
    if (!price) return "[-/-] $--.--";
    return fmt::format("[{}/{}] ${}", quantity, capacity, engine::FormatF(*price, 2));
}

const std::string& Shelf::PriceText(const engine::Decimal& price) {
    // An empty printedPrice_ forces the first formatting; later calls reuse the text until the
    // price differs.
    if (!printedPrice_ || !(*printedPrice_ == price)) {
        printedPrice_ = price;
        priceText_ = engine::FormatF(price, 2);
    }
    return priceText_;
}

void Shelf::UpdateInfoText() {
    engine::TextLabel3D* label = infoText.Get();
    if (!label) return;
    const Veltrane::Marlowick::Product* product = Product();
    const DataManager* data = DataManager::TryInstance();
    if (!product || !data) {
        label->SetText(InfoText(0, 0, nullptr));
        return;
    }
    const engine::Decimal price = data->GetCustomProductPrice(*product);
    label->SetText(fmt::format("[{}/{}] ${}", Quantity(), Capacity(), PriceText(price)));
}

void Shelf::HandlePriceChanged(std::int32_t productId) {
    // The event carries just the id; the new price is read back from the data manager.
    if (Product() && Product()->ProductID() == productId) UpdateInfoText();
}

void Shelf::Reflect(engine::FieldVisitor& v) {
    ProductContainer::Reflect(v);
    v("infoText", infoText);
    v("BoxOutline", BoxOutline);
    v("Box_Material", Box_Material);
}

} // namespace Veltrane::Marlowick
