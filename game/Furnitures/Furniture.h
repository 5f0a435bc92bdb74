// game/Furnitures/Furniture.h
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/Interfaces/IInteractable.h"
#include "game/Interfaces/IPurchasable.h"
#include "game/Scripts/InteractionProperties.h"

namespace Veltrane::Marlowick {

// A placeable store object and, as a template, a furniture catalogue entry. The player takes
// a piece by holding the interact button on it, carries it as a see-through ghost on the
// 0.1 m floor grid in front of them (green while nothing but the floor touches it, red
// otherwise), turns it in quarter turns and puts it down where it overlaps nothing.
class Furniture : public InteractionProperties, public IInteractable, public IPurchasable {
public:
    enum class Direction : std::int32_t { North = 0, East = 1, South = 2, West = 3 };

    static constexpr engine::Color BlockedColor{1, 0, 0, 0.5f};
    static constexpr engine::Color FreeColor{0, 1, 0, 0.5f};
    static constexpr float TurnDuration = 0.5f;

    std::int32_t FurnitureID() const { return furnitureId; }
    const std::string& Name() const override { return name; }
    const engine::Sprite& Icon() const override { return icon; }
    engine::Decimal Price() const override { return engine::Decimal::FromCents(priceInCents); }
    std::int32_t OrderTime() const override { return orderTime; }
    // Skipping a furniture delivery costs nothing.
    std::int32_t SkipValue() const override { return 0; }
    Veltrane::Marlowick::Section Section() const override { return section; }
    bool IsMoving() const { return isMoving_; }
    Direction CurrentDirection() const { return currentDirection_; }
    // The colliders touching the carried ghost, in order of contact; dead ones are dropped.
    std::size_t ContactCount();

    void Interact(PlayerController& player) override;
    void OnFocused() override;
    void OnDefocused() override;
    void OnOutline() override { SetOutline(true); }
    void OffOutline() override { SetOutline(false); }

    virtual void SetMovingState(bool isMoving);
    // Puts the carried piece down where it stands, or refuses with a toast while anything
    // but the floor touches it.
    virtual void Place();
    void RotateLeft();
    void RotateRight();
    // A free body, so a delivered or misplaced piece falls and can be pushed.
    void ActivatePhysics();
    void HandlePlacementIssues();
    Direction GetFacingDirection() const;
    // The quarter a y angle in degrees falls in; the exact diagonals count as North.
    static Direction FacingOf(float yDegrees);

    void HandleOnSave();

    void Reflect(engine::FieldVisitor& v) override;

    std::int32_t furnitureId = 0;
    std::string name;
    engine::Sprite icon;
    std::int64_t priceInCents = 0;
    std::int32_t orderTime = 5;
    Veltrane::Marlowick::Section section = Veltrane::Marlowick::Section::General;
    engine::Handle<engine::MeshRenderer> mainRenderer;
    engine::Handle<engine::Material> movingMaterial;
    bool licence_purchased = false;

protected:
    void Awake() override;
    engine::Routine Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Routine Move(engine::Handle<PlayerController> player);
    void ShowGhost(bool ghost);
    void ShowCarryButtons(bool shown);
    void Turn(Direction direction);
    bool CountsAsContact(const engine::Collider& other) const;
    // True when a dead contact was dropped.
    bool PruneContacts();
    void Recolour();

    bool isMoving_ = false;
    Direction currentDirection_ = Direction::North;
    engine::Handle<PlayerController> player_;
    engine::Handle<engine::BoxCollider> col_;
    std::vector<engine::Handle<engine::Material>> defaultMaterials_;
    // Each piece tints a ghost of its own, so one red piece leaves the others alone.
    std::unique_ptr<engine::Material> ghost_;
    std::vector<engine::Handle<engine::Collider>> others_;
    engine::Tween turn_;
    engine::ScopedSubscription onSave_;
};

} // namespace Veltrane::Marlowick
