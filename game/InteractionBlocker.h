// game/InteractionBlocker.h
#pragma once

#include "engine/core/Behaviour.h"
#include "game/Interfaces/IInteractable.h"

namespace Veltrane::Marlowick {

// A surface that only stops the player's aiming ray (a counter top in front of a shelf, a
// wall behind a box): it can be focused but offers nothing to use.
class InteractionBlocker final : public engine::Behaviour, public IInteractable {
public:
    void Interact(PlayerController& player) override;
    void OnFocused() override;
    void OnDefocused() override;
    void OnOutline() override;
    void OffOutline() override;

protected:
    void Awake() override;
};

} // namespace Veltrane::Marlowick
