// game/UI/PC/ExpansionListing.h
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace Veltrane::Marlowick {

class Expansion;

// One store expansion on the expansion screen: buyable when it is the next one and the
// player's level allows it.
class ExpansionListing final : public engine::Behaviour {
public:
    // Meant for one call on a new row: it fills the texts and makes the subscriptions.
    void Initialize(Expansion& expansion);
    // The argument is not read; level and purchase state come from the managers. It does nothing
    // if either manager or the expansion is missing.
    void UpdateRequirements(std::int32_t ignored);
    void HandlePurchase();
    void DisablePurchasing();

    static std::string DescriptionText(std::int32_t additionalCustomers);
    static std::string RequirementText(std::int32_t level, std::int32_t required, bool next);
    static constexpr const char* OwnedText = "You already own this expansion.";

    Expansion* expansion() const { return expansion_.Get(); }

    void Reflect(engine::FieldVisitor& v) override;

    engine::Handle<engine::Label> nameText, priceText, descriptionText, requirementText;
    engine::Handle<engine::Button> purchaseButton;
    // Ordered like the store's expansions, since the position there is the index here.
    std::vector<engine::Sprite> Icon;
    engine::Handle<engine::Image> Icon_Image;

private:
    void ShowIcon(const Expansion& expansion);

    engine::Handle<Expansion> expansion_;
    // Both subscriptions are held only while the expansion is neither owned nor buyable; resetting
    // them stops the calls into this row.
    engine::ScopedSubscription onLevelUp_;
    engine::ScopedSubscription onExpansionPurchased_;
};

} // namespace Veltrane::Marlowick
