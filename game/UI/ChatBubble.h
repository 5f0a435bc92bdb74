// game/UI/ChatBubble.h
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace Veltrane::Marlowick {

// A customer's speech bubble, kept to its text and speaker until following and fading are built.
class ChatBubble final : public engine::Behaviour {
public:
    void Show(const std::string& chat, engine::Transform& speaker) {
        text_ = chat;
        speaker_ = &speaker;
    }

    const std::string& Text() const { return text_; }
    engine::Transform* Speaker() const { return speaker_.Get(); }

private:
    std::string text_;
    engine::Handle<engine::Transform> speaker_;
};

} // namespace Veltrane::Marlowick
