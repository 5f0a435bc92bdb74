// Moving products between a box and a shelf, one model per call: the model changes container
// at once and only its hop (0.5 s) is animated, so a second transfer may start while the
// first model is still in the air.
#include "engine/core/World.h"
#include "game/AudioManager.h"
#include "game/Data/ExtensionMethods/LayerMaskExtensions.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "game/GameConfig.h"
#include "game/ProductContainer/Box.h"
#include "game/ProductContainer/Shelf.h"
#include "game/UI/UIManager.h"

namespace Veltrane::Marlowick {

namespace {

constexpr int DefaultLayer = 0;
// Box sizes sit on the 0.1 grid, so "equal" only has to absorb float noise.
constexpr float SameSizeTolerance = 1e-10f;

void Say(const char* text) {
    if (UIManager* ui = UIManager::TryInstance(); ui && ui->Message())
        ui->Message()->Log(text, std::nullopt, 2.0f);
}

void PlayDraw() {
    if (AudioManager* audio = AudioManager::TryInstance()) audio->PlaySFX(AudioID::Draw);
}

bool SameSize(const engine::Vector3& a, const engine::Vector3& b) {
    return (a - b).sqrMagnitude() < SameSizeTolerance;
}

} // namespace

bool Box::CheckProduct_Type(const Shelf& shelf) const {
    const ShelvingUnit* unit = shelf.ShelvingUnit();
    if (!unit || !Product()) return false;
    if (unit->Section() == Product()->Section()) return true;
    Say("Product doesn't belong in this section.");
    return false;
}

bool Box::Place(Shelf& shelf) {
    // An empty box, or a shelf no unit owns (a decoration's), has nothing to do here.
    if (!Product() || Quantity() == 0 || !shelf.ShelvingUnit()) return false;
    if (!CheckProduct_Type(shelf)) return false;
    const bool firstOfKind = !shelf.Product();
    if (firstOfKind) {
        shelf.Initialize(Product());
    } else if (shelf.Product() != Product()) {
        Say("Shelf contains a different product.");
        return false;
    }
    engine::GameObject* model = productModels.back().Get();
    const int before = shelf.Quantity();
    engine::Vector3 slot;
    if (!model || !shelf.PlaceProductModel(*model, slot)) {
        // A shelf too small for the product must not keep its kind while holding nothing.
        if (firstOfKind) shelf.Initialize(nullptr);
        return false;
    }
    RemoveLastModel();
    shelf.HopIntoLastSlot();
    PlayDraw();
    model->SetLayer(DefaultLayer);
    UIManager* ui = UIManager::TryInstance();
    if (Quantity() == 0) {
        SetProduct(nullptr);
        if (ui) ui->TogglePlaceButton(false);
    }
    if (before == 0 && ui) {
        ui->ToggleTakeButton(
            true, [box = engine::Handle<Box>(this), target = engine::Handle<Shelf>(&shelf)] {
                if (box && target) box->Take(*target);
            });
    }
    return true;
}

bool Box::Take(Shelf& shelf) {
    UIManager* ui = UIManager::TryInstance();
    if (!shelf.ShelvingUnit()) return false;
    // A customer may have taken the last product since the button was shown.
    if (shelf.Quantity() == 0 || !shelf.Product()) {
        if (ui) ui->ToggleTakeButton(false);
        return false;
    }
    const bool empty = !Product() || Quantity() == 0;
    if (!empty && Quantity() >= Capacity()) {
        Say("Box is full.");
        return false;
    }
    if (!empty && shelf.Product() != Product()) {
        Say("Box contains a different product.");
        return false;
    }
    if (empty) {
        const Veltrane::Marlowick::Box* own = shelf.Product()->Box();
        if (!own || !SameSize(Size(), own->Size())) {
            Say("Incompatible box size.");
            return false;
        }
        Initialize(shelf.Product());
        if (Capacity() == 0) {
            // A product bigger than its own box: nothing fits, and the box stays empty.
            SetProduct(nullptr);
            Say("Box is full.");
            return false;
        }
    }
    const std::size_t index = productModels.size();
    engine::GameObject* model = shelf.TakeProductModel();
    if (!model) return false;
    AppendModel(*model);
    model->SetLayer(LayerMaskExtensions::ToSingleLayer(GameConfig::Instance().HeldObjectLayer()));
    HopIntoLastSlot();
    PlayDraw();
    if (index == 0 && ui) {
        ui->TogglePlaceButton(
            true, [box = engine::Handle<Box>(this), target = engine::Handle<Shelf>(&shelf)] {
                if (box && target) box->Place(*target);
            });
    }
    if (shelf.Quantity() == 0 && ui) ui->ToggleTakeButton(false);
    return true;
}

} // namespace Veltrane::Marlowick
