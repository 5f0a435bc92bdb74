// game/Interfaces/IInteractable.h
#pragma once

namespace Veltrane::Marlowick {

class PlayerController;

// What the player can use. Only the player controller calls these, on the main thread:
// when the focus moves from A to B it calls A.OnDefocused, A.OffOutline, B.OnOutline and
// B.OnFocused in that order; when the ray leaves A for nothing, A.OffOutline comes before
// A.OnDefocused. The trash can is outlined without being focused.
class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual void Interact(PlayerController& player) = 0;
    virtual void OnFocused() = 0;
    virtual void OnDefocused() = 0;
    virtual void OnOutline() = 0;
    virtual void OffOutline() = 0;
};

} // namespace Veltrane::Marlowick
