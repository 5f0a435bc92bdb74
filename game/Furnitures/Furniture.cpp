/*
 * Sets up a furniture piece, answers the player's focus and interaction, and writes the piece to
 * the save. Awake stores the normal materials and the ghost that carrying swaps between; Start
 * then hooks the save event, corrects a bad height and reads the facing. Interact hands over to
 * the Move coroutine, which carries the piece until it is placed. Subclasses extend Awake, Start
 * and OnDestroy by calling these versions.
 */
#include "game/Furnitures/Furniture.h"

#include "engine/physics/Rigidbody.h"
#include "game/Data/DataManager.h"
#include "game/Data/ExtensionMethods/LayerMaskExtensions.h"
#include "game/GameConfig.h"
#include "game/PlayerController.h"
#include "game/Store/StoreManager.h"
#include "game/UI/UIManager.h"

namespace Veltrane::Marlowick {

void Furniture::Awake() {
    gameObject().SetLayer(
        LayerMaskExtensions::ToSingleLayer(GameConfig::Instance().InteractableLayer()));
    col_ = GetComponent<engine::BoxCollider>();
    // Kept because the carried piece shows the ghost in place of these; putting it down restores
    // them in the same order.
    if (engine::MeshRenderer* renderer = mainRenderer.Get())
        for (engine::Material* material : renderer->sharedMaterials())
            defaultMaterials_.emplace_back(material);
    if (const engine::Material* moving = movingMaterial.Get()) ghost_ = moving->Clone();
}

engine::Routine Furniture::Start() {
    if (DataManager* data = DataManager::TryInstance())
        onSave_ = data->OnSave.SubscribeScoped([this] { HandleOnSave(); });
    HandlePlacementIssues();
    currentDirection_ = GetFacingDirection();
    return {};
}

// Pieces can be destroyed long after they started (a loaded game replacing the scene's, the
// computer's delivery); a dead piece must not be asked to save.
void Furniture::OnDestroy() {
    onSave_.Reset();
    turn_.Kill();
}

void Furniture::Interact(PlayerController& player) {
    // Remembered so that Place can set this player free again.
    player_ = &player;
    StartCoroutine(Move(player_));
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

void Furniture::ActivatePhysics() {
    if (!GetComponent<engine::Rigidbody>()) gameObject().AddComponent<engine::Rigidbody>();
}

void Furniture::HandlePlacementIssues() {
    const float y = transform().position().y;
    // From 0 to 0.1 the piece is left alone; at 0.5 it gets a body and falls, and at -0.2 it is
    // first moved to the delivery point, if there is one.
    if (y > 0.1f) {
        if (!GetComponent<engine::Rigidbody>()) ActivatePhysics();
    } else if (y < 0) {
        const StoreManager* store = StoreManager::TryInstance();
        if (const engine::Transform* point = store ? store->DeliveryPoint() : nullptr)
            transform().SetPosition(point->position());
        ActivatePhysics();
    }
}

// The bounds are strict, so 46 is East, while 45, 135, 225 and 315 match no test and end as North.
Furniture::Direction Furniture::FacingOf(float a) {
    if (a > 315 || a < 45) return Direction::North;
    if (a > 45 && a < 135) return Direction::East;
    if (a > 135 && a < 225) return Direction::South;
    if (a > 225 && a < 315) return Direction::West;
    return Direction::North; // the exact diagonals
}

Furniture::Direction Furniture::GetFacingDirection() const {
    float a = transform().eulerAngles().y;
    // Brings a negative angle into range: -90 becomes 270, which is West.
    if (a < 0) a += 360;
    return FacingOf(a);
}

void Furniture::HandleOnSave() {
    // Each save event appends one fresh record; the list isn't cleared here.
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
    v("mainRenderer", mainRenderer);
    v("movingMaterial", movingMaterial);
    v("licence_purchased", licence_purchased);
}

} // namespace Veltrane::Marlowick
