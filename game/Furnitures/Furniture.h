// game/Furnitures/Furniture.h
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "game/Interfaces/IInteractable.h"
#include "game/Interfaces/IPurchasable.h"
#include "game/Scripts/InteractionProperties.h"

namespace Veltrane::Marlowick {

// A placeable store object and, as a template, a furniture catalogue entry.
class Furniture : public InteractionProperties, public IInteractable, public IPurchasable {
public:
    enum class Direction : std::int32_t { North = 0, East = 1, South = 2, West = 3 };

    std::int32_t FurnitureID() const { return furnitureId; }
    const std::string& Name() const override { return name; }
    const engine::Sprite& Icon() const override { return icon; }
    engine::Decimal Price() const override { return engine::Decimal::FromCents(priceInCents); }
    std::int32_t OrderTime() const override { return orderTime; }
    // Skipping a furniture delivery costs nothing.
    std::int32_t SkipValue() const override { return 0; }
    Veltrane::Marlowick::Section Section() const override { return section; }
    bool IsMoving() const { return isMoving_; }

    // The player takes a piece by holding the interact button on it; carrying it around comes
    // with furniture placement.
    void Interact(PlayerController& player) override;
    void OnFocused() override;
    void OnDefocused() override;
    void OnOutline() override { SetOutline(true); }
    void OffOutline() override { SetOutline(false); }

    void HandleOnSave();

    void Reflect(engine::FieldVisitor& v) override;

    std::int32_t furnitureId = 0;
    std::string name;
    engine::Sprite icon;
    std::int64_t priceInCents = 0;
    std::int32_t orderTime = 5;
    Veltrane::Marlowick::Section section = Veltrane::Marlowick::Section::General;
    bool licence_purchased = false;

protected:
    engine::Routine Start() override;
    void OnDestroy() override;

    bool isMoving_ = false;

private:
    engine::ScopedSubscription onSave_;
};

} // namespace Veltrane::Marlowick
