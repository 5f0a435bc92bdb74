/*
 * Fills an expansion's row and keeps its purchase button in step with the player's level and the
 * store's progress. Initialize sets the fixed texts, then either marks the row as owned or
 * subscribes to level-ups and expansion purchases. Both events lead to UpdateRequirements, which
 * reads the current state afresh and, once the expansion can be bought, arms the button and ends
 * the subscriptions. A successful purchase turns the row into its owned form.
 */
#include "game/UI/PC/ExpansionListing.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/Data/DataManager.h"
#include "game/Store/Expansion.h"
#include "game/Store/StoreManager.h"
#include "game/UI/PC/ProductListing.h"

namespace Veltrane::Marlowick {

std::string ExpansionListing::DescriptionText(std::int32_t additionalCustomers) {
    std::string text = "• Add more room to your store";
    if (additionalCustomers > 0)
        text += fmt::format("\n• Customer capacity +{}", additionalCustomers);
    return text;
}

std::string ExpansionListing::RequirementText(std::int32_t level, std::int32_t required,
                                              bool next) {
    // The first line needs both conditions, while the two below report each on its own. Level 5
    // with 3 required but next false gives a red UNAVAILABLE, a green level line and a red request
    // for the previous expansion.
    const bool available = next && level >= required;
    std::string text = available ? "<color=green>AVAILABLE" : "<color=red>UNAVAILABLE";
    text += level < required ? "\n<color=red>" : "\n<color=green>";
    text += fmt::format("Requires Level {}", required);
    text += next ? "\n<color=green>Previous expansion purchased"
                 : "\n<color=red>Purchase previous expansion";
    return text;
}

void ExpansionListing::Initialize(Expansion& expansion) {
    expansion_ = &expansion;
    ShowIcon(expansion);
    if (engine::Label* label = nameText.Get()) label->SetText(expansion.Name());
    if (engine::Label* label = priceText.Get())
        label->SetText(PriceText(engine::Decimal(expansion.UnlockPrice())));
    if (engine::Label* label = descriptionText.Get())
        label->SetText(DescriptionText(expansion.AdditionalCustomers()));
    StoreManager* store = StoreManager::TryInstance();
    // An owned expansion returns before subscribing, so no later event can overwrite its owned
    // text.
    if (store && store->IsExpansionPurchased(expansion)) {
        DisablePurchasing();
        return;
    }
    if (DataManager* data = DataManager::TryInstance())
        onLevelUp_ =
            data->OnLevelUp.SubscribeScoped([this](std::int32_t) { UpdateRequirements(0); });
    if (store)
        onExpansionPurchased_ = store->OnExpansionPurchased.SubscribeScoped(
            [this](std::int32_t) { UpdateRequirements(0); });
    // Comes after the subscriptions so that a row which is already buyable drops them here; called
    // earlier, it would leave them running.
    UpdateRequirements(0);
}

void ExpansionListing::ShowIcon(const Expansion& expansion) {
    const StoreManager* store = StoreManager::TryInstance();
    if (!store || !Icon_Image) return;
    const auto& all = store->Expansions();
    const auto at = std::find(all.begin(), all.end(), &expansion);
    const std::size_t index = std::size_t(at - all.begin());
    // The icon is picked by the expansion's position in the store's list, so the third expansion
    // takes Icon[2]. An expansion absent from that list, or a list longer than Icon, leaves the
    // image as it was.
    if (at == all.end() || index >= Icon.size()) {
        engine::Debug::LogWarningFormat("expansion {} has no icon of its own", expansion.Name());
        return;
    }
    Icon_Image->SetSprite(Icon[index]);
}

void ExpansionListing::UpdateRequirements(std::int32_t /*ignored*/) {
    const Expansion* expansion = expansion_.Get();
    const DataManager* data = DataManager::TryInstance();
    const StoreManager* store = StoreManager::TryInstance();
    if (!expansion || !data || !store) return;
    const std::int32_t level = data->Data().CurrentLevel;
    const std::int32_t required = expansion->RequiredLevel();
    const bool next = store->IsCurrentExpansion(*expansion);
    const bool available = next && level >= required;
    if (engine::Label* label = requirementText.Get())
        label->SetText(RequirementText(level, required, next));
    engine::Button* button = purchaseButton.Get();
    if (button) button->interactable = available;
    if (!available) return;
    if (button) {
        // Clears earlier listeners so that a repeated call cannot make one click buy twice.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(*this, [this] { HandlePurchase(); });
    }
    // The row needs no more events once its button is enabled.
    onLevelUp_.Reset();
    onExpansionPurchased_.Reset();
}

void ExpansionListing::HandlePurchase() {
    StoreManager* store = StoreManager::TryInstance();
    // PurchaseExpansion is not told which expansion to buy; the row relies on its button being
    // enabled only when its own expansion is the current one.
    if (store && store->PurchaseExpansion()) DisablePurchasing();
}

void ExpansionListing::DisablePurchasing() {
    if (engine::Button* button = purchaseButton.Get()) button->gameObject().SetActive(false);
    if (engine::Label* label = requirementText.Get()) label->SetText(OwnedText);
}

void ExpansionListing::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("nameText", nameText);
    v("priceText", priceText);
    v("descriptionText", descriptionText);
    v("requirementText", requirementText);
    v("purchaseButton", purchaseButton);
    v("Icon", Icon);
    v("Icon_Image", Icon_Image);
}

} // namespace Veltrane::Marlowick
