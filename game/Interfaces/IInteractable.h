// game/Interfaces/IInteractable.h
#pragma once

namespace Veltrane::Marlowick {

class PlayerController;

// What the player can use; only the player controller calls these.
class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual void Interact(PlayerController* player) = 0;
    virtual void OnFocused() = 0;
    virtual void OnDefocused() = 0;
    virtual void OnOutline() = 0;
    virtual void OffOutline() = 0;
};

} // namespace Veltrane::Marlowick
