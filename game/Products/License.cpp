#include "game/Products/License.h"

#include "game/Data/DataManager.h"

namespace Veltrane::Marlowick {

bool License::CheckPurchased() const {
    const DataManager* manager = DataManager::TryInstance();
    const auto* licensed =
        manager && manager->Data().LicensedProducts ? &*manager->Data().LicensedProducts : nullptr;
    for (const auto& product : products)
        if (product && (!licensed || !licensed->Contains(product->ProductID()))) return false;
    return true;
}

void License::Reflect(engine::FieldVisitor& v) {
    v("name", name);
    v("price", price);
    v("level", level);
    v("isOwnedByDefault", isOwnedByDefault);
    v("FernitureIcon", FernitureIcon);
    v("products", products);
    v("Furniture", Furniture);
}

} // namespace Veltrane::Marlowick
