// game/UI/PC/LicenseListing.h
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace Veltrane::Marlowick {

class License;

// One product licence on the licence screen: buyable once the player's level allows it.
class LicenseListing final : public engine::Behaviour {
public:
    // Fills the row and settles whether it is owned, buyable or waiting for a level.
    void Initialize(License& license);
    // Only for a licence not owned yet, because it clears the purchased flag on the licence's
    // furniture even when the level is reached.
    void UpdatePurchaseAvailability(std::int32_t level);
    void HandlePurchase(License& license);
    void DisablePurchasing();

    static std::string RequirementText(std::int32_t level, std::int32_t required);
    static constexpr const char* OwnedText = "You already own this license.";

    License* license() const { return license_.Get(); }

    void Reflect(engine::FieldVisitor& v) override;

    engine::Handle<engine::Label> nameText, priceText, requirementText;
    // Slots for product icons, matched by index; a slot is switched on when it has a product to
    // show.
    std::vector<engine::Handle<engine::Image>> ProductsImages;
    engine::Handle<engine::Button> purchaseButton;
    engine::Handle<engine::Image> FernitureImage;

private:
    void ShowProductIcons(const License& license);

    engine::Handle<License> license_;
    // Held while the level is too low, and reset once the licence can be bought.
    engine::ScopedSubscription onLevelUp_;
};

} // namespace Veltrane::Marlowick
