// game/Products/License.h
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/Products/Product.h"

namespace Veltrane::Marlowick {

class Furniture;

// A purchasable permission to order a group of products and furniture. Owning it is
// not stored: it counts as bought when all its products are licensed.
class License final : public engine::DataAsset {
public:
    const std::string& Name() const { return name; }
    std::int32_t Price() const { return price; }
    std::int32_t Level() const { return level; }
    bool IsOwnedByDefault() const { return isOwnedByDefault; }
    Product* temoFernitureIcon() const { return FernitureIcon.Get(); }
    const std::vector<engine::Handle<Product>>& Products() const { return products; }
    const std::vector<engine::Handle<engine::GameObject>>& furniture() const { return Furniture; }

    bool CheckPurchased() const;
    bool IsPurchased() const { return CheckPurchased(); }

    void Reflect(engine::FieldVisitor& v) override;

    std::string name;
    std::int32_t price = 0;
    std::int32_t level = 0;
    bool isOwnedByDefault = false;
    engine::Handle<Product> FernitureIcon;
    std::vector<engine::Handle<Product>> products;
    std::vector<engine::Handle<engine::GameObject>> Furniture;
};

// Marks each furniture template of the catalogue purchased when a licence it belongs to is
// owned, or no licence lists it; the rest reads not purchased. The templates carry the mark
// only in memory, so it is worked out again from the game each time it loads.
void MarkPurchasedFurniture(const std::vector<License*>& licenses,
                            const std::vector<Furniture*>& catalogue);

} // namespace Veltrane::Marlowick
