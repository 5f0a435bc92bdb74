#include "game/Furnitures/Furniture.h"

#include "game/Data/DataManager.h"
#include "game/UI/UIManager.h"

namespace Veltrane::Marlowick {

engine::Routine Furniture::Start() {
    if (DataManager* data = DataManager::TryInstance())
        onSave_ = data->OnSave.SubscribeScoped([this] { HandleOnSave(); });
    return {};
}

void Furniture::OnDestroy() {
    onSave_.Reset();
}

void Furniture::Interact(PlayerController& /*player*/) {
    if (UIManager* ui = UIManager::TryInstance(); ui && ui->InteractMessage())
        ui->InteractMessage()->Hide();
}

void Furniture::OnFocused() {
    if (UIManager* ui = UIManager::TryInstance(); ui && ui->InteractMessage())
        ui->InteractMessage()->Display("Hold to move this furniture around the store");
}

void Furniture::OnDefocused() {
    if (UIManager* ui = UIManager::TryInstance(); ui && ui->InteractMessage())
        ui->InteractMessage()->Hide();
}

void Furniture::HandleOnSave() {
    if (DataManager* data = DataManager::TryInstance(); data && data->Data().SavedFurnitures)
        data->Data().SavedFurnitures->Add(FurnitureData(*this));
}

void Furniture::Reflect(engine::FieldVisitor& v) {
    InteractionProperties::Reflect(v);
    v("furnitureId", furnitureId);
    v("name", name);
    v("icon", icon);
    v("priceInCents", priceInCents);
    v("orderTime", orderTime);
    v("section", section);
    v("licence_purchased", licence_purchased);
}

} // namespace Veltrane::Marlowick
