#include "game/TrashCan.h"

#include "game/UI/UIManager.h"

namespace Veltrane::Marlowick {

void TrashCan::Interact(PlayerController& /*player*/) {}

void TrashCan::OnFocused() {
    // The controller has just shown the interact button; there is nothing to interact with.
    if (UIManager* ui = UIManager::TryInstance()) ui->ToggleInteractButton(false);
}

void TrashCan::OnDefocused() {}

void TrashCan::OnOutline() {
    SetOutline(true);
}

void TrashCan::OffOutline() {
    SetOutline(false);
}

} // namespace Veltrane::Marlowick
