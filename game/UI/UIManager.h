// game/UI/UIManager.h
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/UI/InteractMessage.h"
#include "game/UI/Message.h"

namespace Veltrane::Marlowick {

// The store scene's heads-up display hub.
class UIManager final : public engine::Behaviour {
public:
    static UIManager* Instance() { return instance_.Get(); }

    Veltrane::Marlowick::Message* Message() const { return message.Get(); }
    Veltrane::Marlowick::InteractMessage* InteractMessage() const { return interactMessage.Get(); }

    void Reflect(engine::FieldVisitor& v) override {
        Behaviour::Reflect(v);
        v("message", message);
        v("interactMessage", interactMessage);
    }

    engine::Handle<Veltrane::Marlowick::Message> message;
    engine::Handle<Veltrane::Marlowick::InteractMessage> interactMessage;

protected:
    void Awake() override { instance_ = this; }

private:
    static inline engine::Handle<UIManager> instance_;
};

} // namespace Veltrane::Marlowick
