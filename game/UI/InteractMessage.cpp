/*
 * Shows a prompt by switching its own object on and off, starting hidden.
 */
#include "game/UI/InteractMessage.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"

namespace Veltrane::Marlowick {

void InteractMessage::Awake() {
    messageText_ = GetComponentInChildren<engine::Label>(true);
    gameObject().SetActive(false);
}

void InteractMessage::Display(const std::string& message) {
    // Read at each call, and 1 when unset, so a changed setting counts from the next prompt.
    if (engine::PlayerPrefs::GetInt("Display Interact Message", 1) <= 0) return;
    gameObject().SetActive(true);
    if (engine::Label* label = messageText_.Get()) label->SetText(message);
}

void InteractMessage::Hide() {
    gameObject().SetActive(false);
}

} // namespace Veltrane::Marlowick
