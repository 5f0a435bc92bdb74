// game/Store/Expansion.h
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "game/Store/StoreManager.h"

namespace Veltrane::Marlowick {

// One store extension. Its direct children are its look: the scene shows it unbought, and
// buying flips every child once (the old wall hides, the new room shows).
class Expansion final : public engine::Behaviour {
public:
    const std::string& Name() const { return name; }
    std::int32_t UnlockPrice() const { return unlockPrice; }
    std::int32_t RequiredLevel() const { return requiredLevel; }
    std::int32_t AdditionalCustomers() const { return additionalCustomers; }
    // Inside the added room: shelving placed there is part of the store once it is bought.
    bool Contains(const engine::Vector3& position) const {
        return area.extents != engine::Vector3() && area.Contains(position);
    }

    void SetPurchasedState(bool isPurchased);

    void Reflect(engine::FieldVisitor& v) override;

    std::string name;
    std::int32_t unlockPrice = 0;
    std::int32_t requiredLevel = 0;
    std::int32_t additionalCustomers = 0;
    StoreBounds area;
};

} // namespace Veltrane::Marlowick
