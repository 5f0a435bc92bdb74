// engine/tween/ValueTween.h
#pragma once

#include <cmath>
#include <functional>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/tween/Tween.h"

namespace engine {

// How far apart two values are, for speed-based tweens.
inline float TweenDistance(float change) {
    return std::fabs(change);
}
inline float TweenDistance(const Vector2& change) {
    return change.magnitude();
}
inline float TweenDistance(const Vector3& change) {
    return change.magnitude();
}
inline float TweenDistance(const Vector4& change) {
    return change.magnitude();
}
inline float TweenDistance(const Color& c) {
    return std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a);
}

// Seconds for `distance` at `speed` units per second; 0 when either is not positive.
inline float SpeedToDuration(float distance, float speed) {
    return speed > 0 && distance > 0 ? distance / speed : 0.0f;
}

// A value that can be added and scaled (float, vectors, colours) tweened through a getter
// and a setter. The getter is read once, when the tween starts.
template <class T>
class ValueTween final : public TweenCore {
public:
    ValueTween(std::function<T()> getter, std::function<void(T)> setter, const T& endValue,
               float seconds)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {
        duration = seconds > 0 ? seconds : 0;
    }

protected:
    bool Startup() override {
        if (!getter_ || !setter_) return false;
        start_ = getter_();
        if (relative) end_ = start_ + end_;
        change_ = end_ - start_;
        if (speedBased) duration = SpeedToDuration(TweenDistance(change_), duration);
        return true;
    }

    void Render(int loop, float pos) override {
        const float e = Progress(loop, pos);
        const int turn = loopType == LoopType::Incremental ? loop : 0;
        if (turn == 0 && e == 1.0f)
            setter_(end_); // exactly, not start + change
        else if (turn == 0 && e == 0.0f)
            setter_(start_);
        else
            setter_(start_ + change_ * (static_cast<float>(turn) + e));
    }

    void Release() override {
        getter_ = nullptr;
        setter_ = nullptr;
    }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T end_;
    T start_{};
    T change_{};
};

// Rotations, along the shortest arc (slerp). Relative ends apply after the start rotation.
class QuaternionTween final : public TweenCore {
public:
    QuaternionTween(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                    const Quaternion& endValue, float seconds);

protected:
    bool Startup() override;
    void Render(int loop, float pos) override;
    void Release() override;

private:
    std::function<Quaternion()> getter_;
    std::function<void(Quaternion)> setter_;
    Quaternion end_;
    Quaternion start_;
};

// ---- creating tweens in the current world ------------------------------------------------

Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
         float duration);
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter,
         const Vector2& endValue, float duration);
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
         const Vector3& endValue, float duration);
Tween To(std::function<Vector4()> getter, std::function<void(Vector4)> setter,
         const Vector4& endValue, float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& endValue,
         float duration);
Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
         const Quaternion& endValue, float duration);

// Alpha of anything that has one. The widget layer wraps this for its canvas groups and
// images (reading and writing their alpha); `target` is the widget, so the fade dies with
// it and KillTweensOf(widget) stops it.
Tween TweenFade(std::function<float()> getAlpha, std::function<void(float)> setAlpha,
                float endAlpha, float duration, const Object& target);

// Puts a tween made outside To into the current world, guarded by and targeting `target`
// (the object the setter writes into); used by the shortcut functions.
Tween StartTween(std::shared_ptr<TweenCore> core, const Object& target);

} // namespace engine
