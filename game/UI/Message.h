// game/UI/Message.h
#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"

namespace Veltrane::Marlowick {

// The one-line toast: fades in over 0.5 s, holds for `time`, fades out over 0.5 s. A new
// line replaces the current one at once; there is no queue.
class Message final : public engine::Behaviour {
public:
    void Log(const std::string& message, std::optional<engine::Color> color = std::nullopt,
             float time = 2.0f);

    // The red, green and yellow every caller uses.
    static constexpr engine::Color Red{1, 0, 0, 1};
    static constexpr engine::Color Green{0, 1, 0, 1};
    static constexpr engine::Color Yellow{1, 0.92156863f, 0.015686275f, 1};

    // "<color=#RRGGBBAA>": channels rounded to 0..255 and clamped, upper case.
    static std::string ColorTag(const engine::Color& color);

    engine::CanvasGroup* canvasGroup() const { return canvasGroup_.Get(); }
    engine::Label* messageText() const { return messageText_.Get(); }

protected:
    void Awake() override;

private:
    engine::Handle<engine::CanvasGroup> canvasGroup_;
    engine::Handle<engine::Label> messageText_;
};

} // namespace Veltrane::Marlowick
