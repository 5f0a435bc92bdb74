// game/Store/EntranceDoor.h
#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/Interfaces/IInteractable.h"
#include "game/Scripts/InteractionProperties.h"

namespace Veltrane::Marlowick {

// One wing of the storefront's double door. A tap opens or closes both wings together;
// a customer walking up to a shut door opens both without a sound. Every store day starts
// with the door shut: its state is not saved.
class EntranceDoor final : public InteractionProperties, public IInteractable {
public:
    static constexpr float MoveSeconds = 0.5f;

    void Interact(PlayerController& player) override;
    void OnFocused() override;
    void OnDefocused() override;
    void OnOutline() override { SetOutline(true); }
    void OffOutline() override { SetOutline(false); }

    // Swing this wing only; the collider is off while it moves, so rays pass through.
    void Open();
    void Close();
    // For customers: a shut door opens, both wings, silently; an open one is left alone.
    void OpenIfClosed();

    bool isOpen() const { return isOpen_; }
    // The focus hint for a wing in that state.
    static std::string Hint(bool open);

    void Reflect(engine::FieldVisitor& v) override;

    // The wing's local rotation when open, in degrees; shut is no rotation.
    engine::Vector3 openAngle{0, 90, 0};
    engine::Handle<EntranceDoor> pairDoor;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Swing(const engine::Vector3& angle, bool openWhenDone);
    void SetColliderOn(bool on) const;

    engine::Handle<engine::BoxCollider> boxCollider_;
    engine::Tween swing_;
    bool isOpen_ = false;
};

} // namespace Veltrane::Marlowick
