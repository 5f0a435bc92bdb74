// game/UI/ScreenFader.h
#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

namespace Veltrane::Marlowick {

// The full-screen black image that covers the store. It is opaque from creation and
// uncovers the view at scene start; while it covers the screen it swallows taps, so
// nothing behind it can be used until the view is clear again.
class ScreenFader final : public engine::Behaviour {
public:
    // Starts catching input at once, then fades to black.
    void FadeIn(float duration = 1.0f, std::function<void()> onComplete = {});
    // Fades to clear; input passes through only once the fade has completed.
    void FadeOut(float duration = 1.0f, std::function<void()> onComplete = {});

    engine::Image* image() const { return image_.Get(); }

protected:
    void Awake() override;
    engine::Routine Start() override;

private:
    engine::Handle<engine::Image> image_;
};

} // namespace Veltrane::Marlowick
