/*
 * Implements rotation tweens and the functions that create tweens in the current world. A tween
 * only stores its getter, setter and end value at first; Startup reads the start value and fixes
 * the end and duration, and Render then derives each shown value from those. To hands the tween
 * straight to the system, while TweenFade and StartTween tie it to an object first.
 */
#include "engine/tween/ValueTween.h"

#include "engine/tween/TweenSystem.h"

namespace engine {

QuaternionTween::QuaternionTween(std::function<Quaternion()> getter,
                                 std::function<void(Quaternion)> setter, const Quaternion& endValue,
                                 float seconds)
    : getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {
    duration = seconds > 0 ? seconds : 0;
}

// Must run once: a second run of a relative tween would apply the start rotation to end_ again.
// The end is resolved before the angle is measured, and duration holds the speed until it is
// overwritten here. An angle of 180 at speed 90 gives 2 seconds.
bool QuaternionTween::Startup() {
    if (!getter_ || !setter_) return false;
    start_ = getter_();
    if (relative) end_ = start_ * end_;
    if (speedBased) duration = SpeedToDuration(Quaternion::Angle(start_, end_), duration);
    return true;
}

void QuaternionTween::Render(int loop, float pos) {
    const float e = Progress(loop, pos);
    const int turn = loopType == LoopType::Incremental ? loop : 0;
    if (turn == 0) {
        // Writes the end itself, so no slerp rounding is left in the final value.
        if (e == 1.0f)
            setter_(end_);
        else
            setter_(Quaternion::SlerpUnclamped(start_, end_, e));
        return;
    }
    // Each loop applies the same turn once more on top of where the previous one ended.
    const Quaternion step = end_ * Quaternion::Inverse(start_);
    Quaternion from = start_;
    for (int i = 0; i < turn; ++i) from = step * from;
    setter_(Quaternion::SlerpUnclamped(from, step * from, e));
}

// Frees whatever the two functions captured; neither Startup nor Render can be used afterwards.
void QuaternionTween::Release() {
    getter_ = nullptr;
    setter_ = nullptr;
}

namespace {

// Leaves target and guard unset. Until they are set, KillTweensOf does not match the tween and
// IsAlive stays true, so whatever the getter and setter capture must outlive it.
template <class T>
Tween MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, const T& end,
                     float duration) {
    return TweenSystem::Current().Add(
        std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration));
}

} // namespace

Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
         float duration) {
    return MakeValueTween<float>(std::move(getter), std::move(setter), endValue, duration);
}

Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
         const Vector2& endValue, float duration) {
    return MakeValueTween<Vector2>(std::move(getter), std::move(setter), endValue, duration);
}

Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
         const Vector3& endValue, float duration) {
    return MakeValueTween<Vector3>(std::move(getter), std::move(setter), endValue, duration);
}

Tween To(std::function<Vector4()> getter, std::function<void(Vector4)> setter,
         const Vector4& endValue, float duration) {
    return MakeValueTween<Vector4>(std::move(getter), std::move(setter), endValue, duration);
}

Tween To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& endValue,
         float duration) {
    return MakeValueTween<Color>(std::move(getter), std::move(setter), endValue, duration);
}

Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
         const Quaternion& endValue, float duration) {
    return TweenSystem::Current().Add(std::make_shared<QuaternionTween>(
        std::move(getter), std::move(setter), endValue, duration));
}

Tween TweenFade(std::function<float()> getAlpha, std::function<void(float)> setAlpha,
                float endAlpha, float duration, const Object& target) {
    return StartTween(std::make_shared<ValueTween<float>>(std::move(getAlpha), std::move(setAlpha),
                                                          endAlpha, duration),
                      target);
}

// Both are set before Add takes the pointer: target lets KillTweensOf find the tween, guard ends
// it with the object.
Tween StartTween(std::shared_ptr<TweenCore> core, const Object& target) {
    core->target.Set(target);
    core->guard.Set(target);
    return TweenSystem::Current().Add(std::move(core));
}

} // namespace engine
