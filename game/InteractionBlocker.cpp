#include "game/InteractionBlocker.h"

#include "engine/core/Debug.h"
#include "game/Data/ExtensionMethods/LayerMaskExtensions.h"
#include "game/GameConfig.h"
#include "game/UI/UIManager.h"

namespace Veltrane::Marlowick {

void InteractionBlocker::Awake() {
    gameObject().SetLayer(
        LayerMaskExtensions::ToSingleLayer(GameConfig::Instance().InteractableLayer()));
}

void InteractionBlocker::Interact(PlayerController& /*player*/) {}

// The player shows the interact button just before focusing; a blocker takes it away again.
void InteractionBlocker::OnFocused() {
    if (UIManager* ui = UIManager::TryInstance()) ui->ToggleInteractButton(false);
}

void InteractionBlocker::OnDefocused() {}

void InteractionBlocker::OnOutline() {
    engine::Debug::LogFormat("{} has no outline to show", gameObject().GetName());
}

void InteractionBlocker::OffOutline() {
    engine::Debug::LogFormat("{} has no outline to hide", gameObject().GetName());
}

} // namespace Veltrane::Marlowick
