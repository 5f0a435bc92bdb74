// game/UI/InteractMessage.h
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Label.h"

namespace Veltrane::Marlowick {

// The focus prompt: a hint for the object the player looks at, unless the player
// switched prompts off ("Display Interact Message" 0).
class InteractMessage final : public engine::Behaviour {
public:
    void Display(const std::string& message);
    void Hide();

    engine::Label* messageText() const { return messageText_.Get(); }

protected:
    void Awake() override;

private:
    engine::Handle<engine::Label> messageText_;
};

} // namespace Veltrane::Marlowick
