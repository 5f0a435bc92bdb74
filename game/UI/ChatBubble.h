// game/UI/ChatBubble.h
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace Veltrane::Marlowick {

// A customer's speech bubble on the display: it floats above the speaker's head, hides
// while the speaker is behind the camera and removes itself after its show time, whether
// or not the speaker is still there.
class ChatBubble final : public engine::Behaviour {
public:
    void Show(const std::string& chat, engine::Transform& speaker);

    const std::string& Text() const;
    engine::Transform* Speaker() const { return speaker.Get(); }
    float Timer() const { return timer; }

    void Reflect(engine::FieldVisitor& v) override;

    float showTime = 5;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Camera* cam();
    void Follow(const engine::Transform& target);
    void SetVisible(bool visible);

    engine::Handle<engine::Image> bubble;
    engine::Handle<engine::Label> chatText;
    engine::Handle<engine::Transform> speaker;
    engine::Handle<engine::Camera> m_cam;
    float timer = 0;
};

} // namespace Veltrane::Marlowick
