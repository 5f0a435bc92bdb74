/*
 * Decides which furniture may be bought from which licences are owned. The marking first gathers,
 * by template name, whether some licence listing a piece is owned, then writes the result to the
 * licences' own templates and to the catalogue's pieces.
 */
#include "game/Products/License.h"

#include <string>
#include <unordered_map>

#include "game/Data/DataManager.h"
#include "game/Furnitures/Furniture.h"

namespace Veltrane::Marlowick {

void MarkPurchasedFurniture(const std::vector<License*>& licenses,
                            const std::vector<Furniture*>& catalogue) {
    // A licence names its furniture by template; the catalogue's copy answers to that name.
    std::unordered_map<std::string, bool> owned;
    for (const License* license : licenses) {
        if (!license) continue;
        const bool held = license->IsOwnedByDefault() || license->CheckPurchased();
        // A new name starts as false and is or-ed, so one owned licence is enough: listed by an
        // unowned and an owned one, a piece ends up true in either order.
        for (const auto& object : license->furniture())
            if (const engine::GameObject* templ = object.Get()) owned[templ->GetName()] |= held;
    }
    const auto purchased = [&](const engine::GameObject& templ) {
        const auto found = owned.find(templ.GetName());
        return found == owned.end() || found->second;
    };
    // Needs the finished map, as a later licence can still turn a name true.
    for (const License* license : licenses) {
        if (!license) continue;
        for (const auto& object : license->furniture())
            if (engine::GameObject* templ = object.Get())
                if (Furniture* piece = templ->GetComponent<Furniture>())
                    piece->licence_purchased = purchased(*templ);
    }
    for (Furniture* piece : catalogue)
        if (piece) piece->licence_purchased = purchased(piece->gameObject());
}

bool License::CheckPurchased() const {
    const DataManager* manager = DataManager::TryInstance();
    const auto* licensed =
        manager && manager->Data().LicensedProducts ? &*manager->Data().LicensedProducts : nullptr;
    // Empty handles are skipped, so a licence without products counts as purchased. With no
    // manager or no licensed set, the first real product makes the answer false.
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
