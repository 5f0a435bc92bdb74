// game/Scripts/MyObjInteraction.h
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Outline.h"
#include "game/Interfaces/IInteractable.h"

namespace Veltrane::Marlowick {

class PlayerController;

// A loose object in the store that the player can pick up, carry under the hold point and
// throw. It is either lying (no player) or carried (player set, player Holding).
class MyObjInteraction : public engine::Behaviour, public IInteractable {
public:
    void Interact(PlayerController& player) override;
    void OnFocused() override {}
    void OnDefocused() override {}
    void OnOutline() override;
    void OffOutline() override;
    // Bound to the place button while carried; a loose object has nowhere to go.
    virtual void Place() {}

    // Refused with a toast while anything but the player or the object itself overlaps it.
    void Throw();

    PlayerController* Player() const { return player.Get(); }

    void Reflect(engine::FieldVisitor& v) override;

    engine::Handle<PlayerController> player;
    engine::Handle<engine::BoxCollider> boxCollider;
    engine::Handle<engine::Rigidbody> _rb;
    engine::Handle<engine::Outline> _outline;

    static constexpr float ThrowImpulse = 6;
    static constexpr float PickUpSeconds = 0.5f;

private:
    bool HasRoomToThrow() const;
    void HoldStill(bool still);
};

} // namespace Veltrane::Marlowick
