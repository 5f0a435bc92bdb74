// game/TrashCan.h
#pragma once

#include "game/Interfaces/IInteractable.h"
#include "game/Scripts/InteractionProperties.h"

namespace Veltrane::Marlowick {

// The body of the trash can, on the interactable layer with the tag "Trash", so the player's
// ray finds it and outlines it while something is carried. There is nothing to use on it:
// focusing it offers no button.
class TrashCan final : public InteractionProperties, public IInteractable {
public:
    void Interact(PlayerController& player) override;
    void OnFocused() override;
    void OnDefocused() override;
    void OnOutline() override;
    void OffOutline() override;
};

} // namespace Veltrane::Marlowick
