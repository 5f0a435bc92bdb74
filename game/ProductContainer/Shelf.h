// game/ProductContainer/Shelf.h
#pragma once

#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/render/Material.h"
#include "engine/render/TextLabel3D.h"
#include "game/ProductContainer/ProductContainer.h"

namespace Veltrane::Marlowick {

class ShelvingUnit;

// One shelf of a shelving unit, fridge or freezer (or of a decoration, which has no unit and
// so is never stocked by hand). It carries the price label and the highlight shown while a
// held box aims at it.
class Shelf final : public ProductContainer {
public:
    Veltrane::Marlowick::ShelvingUnit* ShelvingUnit() const { return unit_.Get(); }
    void SetShelvingUnit(Veltrane::Marlowick::ShelvingUnit* unit);

    // Takes `productModel` into the next slot and gives that slot's position; refuses with
    // "Shelf is full!" when every slot is taken. The caller moves the model.
    bool PlaceProductModel(engine::GameObject& productModel, engine::Vector3& productPosition);
    // The model placed last, now the caller's; null on an empty shelf.
    engine::GameObject* TakeProductModel();
    // Off while the piece is carried, so the player's shelf ray passes through.
    void ToggleInteraction(bool enabled);
    void UpdateInfoText();
    void HandlePriceChanged(std::int32_t productId);

    // "[3/12] $2.50", or "[-/-] $--.--" without a product.
    static std::string InfoText(int quantity, int capacity, const engine::Decimal* price);

    void Reflect(engine::FieldVisitor& v) override;

    engine::Handle<engine::TextLabel3D> infoText;
    engine::Handle<engine::GameObject> BoxOutline;
    engine::Handle<engine::Material> Box_Material;

protected:
    void Awake() override;
    engine::Routine Start() override;
    void OnDisable() override;

private:
    // The price as last printed: every placement rewrites the label, the price rarely changes.
    const std::string& PriceText(const engine::Decimal& price);

    engine::Handle<Veltrane::Marlowick::ShelvingUnit> unit_;
    engine::ScopedSubscription priceChanged_;
    std::optional<engine::Decimal> printedPrice_;
    std::string priceText_;
};

} // namespace Veltrane::Marlowick
