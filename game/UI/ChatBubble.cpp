#include "game/UI/ChatBubble.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace Veltrane::Marlowick {

namespace {

const std::string NoText;

} // namespace

void ChatBubble::Awake() {
    bubble = GetComponent<engine::Image>();
    chatText = gameObject().GetComponentInChildren<engine::Label>(true);
    if (engine::Image* image = bubble.Get()) image->SetEnabled(false);
    if (engine::Label* label = chatText.Get()) label->SetText({});
}

void ChatBubble::Show(const std::string& chat, engine::Transform& target) {
    if (engine::Image* image = bubble.Get()) image->SetEnabled(true);
    if (engine::Label* label = chatText.Get()) label->SetText(chat);
    speaker = &target;
    // Placed at once, so the bubble is never drawn where the template left it.
    Follow(target);
}

const std::string& ChatBubble::Text() const {
    const engine::Label* label = chatText.Get();
    return label ? label->text() : NoText;
}

void ChatBubble::LateUpdate() {
    if (const engine::Transform* target = speaker.Get()) Follow(*target);
    // The show time runs on whether the speaker is seen, gone or behind the camera.
    timer += engine::Time::deltaTime();
    if (timer >= showTime) engine::Destroy(&gameObject());
}

void ChatBubble::Follow(const engine::Transform& target) {
    engine::Camera* camera = cam();
    if (!camera) return;
    const engine::Vector3 head = target.position() + engine::Vector3::up * 2.0f;
    const engine::Vector3 screen = camera->WorldToScreenPoint(head);
    if (auto* rect = GetComponent<engine::RectTransform>()) rect->SetPosition({screen.x, screen.y});
    SetVisible(screen.z > 0);
}

void ChatBubble::SetVisible(bool visible) {
    if (engine::Image* image = bubble.Get()) image->SetEnabled(visible);
    if (engine::Label* label = chatText.Get()) label->SetEnabled(visible);
}

engine::Camera* ChatBubble::cam() {
    // The main camera may be replaced (a scene's camera rig rebuilt): look again once gone.
    if (!m_cam) m_cam = engine::Camera::main();
    return m_cam.Get();
}

void ChatBubble::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("showTime", showTime);
}

} // namespace Veltrane::Marlowick
