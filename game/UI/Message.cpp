/*
 * Shows a coloured line of text by tweening the alpha of a canvas group. Awake finds the group and
 * the label and blanks both. Each Log sets the text, kills the running tweens and starts a fade-in
 * whose completion starts the fade-out.
 */
#include "game/UI/Message.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiTweens.h"

namespace Veltrane::Marlowick {

namespace {
int Channel(float c) {
    // 0.92156863 gives 235, which ColorTag prints as EB; 1.2 gives 306, clamped to 255 to keep two
    // digits.
    return int(std::clamp(std::lround(c * 255.0f), 0L, 255L));
}
} // namespace

std::string Message::ColorTag(const engine::Color& c) {
    return fmt::format("<color=#{:02X}{:02X}{:02X}{:02X}>", Channel(c.r), Channel(c.g),
                       Channel(c.b), Channel(c.a));
}

void Message::Awake() {
    canvasGroup_ = GetComponent<engine::CanvasGroup>();
    messageText_ = GetComponentInChildren<engine::Label>(true);
    if (canvasGroup_) canvasGroup_->SetAlpha(0);
    if (messageText_) messageText_->SetText("");
}

void Message::Log(const std::string& message, std::optional<engine::Color> color, float time) {
    if (engine::Label* label = messageText_.Get())
        label->SetText(ColorTag(color.value_or(engine::Color::white)) + message);
    engine::CanvasGroup* group = canvasGroup_.Get();
    if (!group) return;
    // Also drops a fade-out still waiting for its delay.
    engine::KillTweensOf(*group, false);
    // The tween's callback runs later, when the group may be gone, so it holds a handle.
    engine::Handle<engine::CanvasGroup> target(group);
    engine::TweenFade(*group, 1.0f, 0.5f).OnComplete([target, time] {
        if (engine::CanvasGroup* g = target.Get()) engine::TweenFade(*g, 0.0f, 0.5f).SetDelay(time);
    });
}

} // namespace Veltrane::Marlowick
