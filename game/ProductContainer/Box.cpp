#include "game/ProductContainer/Box.h"

#include "game/Data/DataManager.h"
#include "game/Data/ExtensionMethods/Vector3Extensions.h"

namespace Veltrane::Marlowick {

namespace {
// A box loaded open shows its lids folded out about their hinges.
const engine::Vector3 OpenLidFront{160, 0, 0};
const engine::Vector3 OpenLidBack{-160, 0, 0};
const engine::Vector3 OpenLidLeft{0, 0, -160};
const engine::Vector3 OpenLidRight{0, 0, 160};
} // namespace

engine::Vector3 Box::Size() const {
    return Vector3Extensions::FloorToTenth(ProductContainer::Size());
}

void Box::SetLidsOpen() {
    auto open = [](const engine::Handle<engine::Transform>& lid, const engine::Vector3& euler) {
        if (engine::Transform* t = lid.Get()) t->SetLocalEulerAngles(euler);
    };
    open(lidFront, OpenLidFront);
    open(lidBack, OpenLidBack);
    open(lidLeft, OpenLidLeft);
    open(lidRight, OpenLidRight);
    isOpen_ = true;
}

engine::Routine Box::Start() {
    if (DataManager* data = DataManager::Instance())
        onSave_ = data->OnSave.SubscribeScoped([this] { HandleOnSave(); });
    return {};
}

void Box::OnDestroy() {
    onSave_.Reset();
}

void Box::HandleOnSave() {
    if (DataManager* data = DataManager::Instance(); data && data->Data().SavedBoxes)
        data->Data().SavedBoxes->Add(BoxData(*this));
}

void Box::Reflect(engine::FieldVisitor& v) {
    ProductContainer::Reflect(v);
    v("lidFront", lidFront);
    v("lidBack", lidBack);
    v("lidLeft", lidLeft);
    v("lidRight", lidRight);
    v("collisionCheckDuration", collisionCheckDuration);
}

} // namespace Veltrane::Marlowick
