#include "game/UI/ScreenFader.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiTweens.h"

namespace Veltrane::Marlowick {

void ScreenFader::Awake() {
    image_ = GetComponent<engine::Image>();
    if (engine::Image* img = image_.Get()) img->SetColor(engine::Color{0, 0, 0, 1});
}

engine::Routine ScreenFader::Start() {
    FadeOut(1.0f);
    return {};
}

void ScreenFader::FadeIn(float duration, std::function<void()> onComplete) {
    engine::Image* img = image_.Get();
    if (!img) return;
    // The latest request owns the alpha: two fades on one image would fight frame by frame.
    engine::KillTweensOf(*img);
    img->raycastTarget = true;
    engine::TweenFade(*img, 1.0f, duration).OnComplete([done = std::move(onComplete)] {
        if (done) done();
    });
}

void ScreenFader::FadeOut(float duration, std::function<void()> onComplete) {
    engine::Image* img = image_.Get();
    if (!img) return;
    engine::KillTweensOf(*img);
    engine::Handle<engine::Image> target(img);
    engine::TweenFade(*img, 0.0f, duration).OnComplete([target, done = std::move(onComplete)] {
        // Released before the callback, so a callback that covers the screen again keeps
        // the input blocked.
        if (engine::Image* i = target.Get()) i->raycastTarget = false;
        if (done) done();
    });
}

} // namespace Veltrane::Marlowick
