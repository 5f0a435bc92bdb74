/*
 * Builds the tweens that drive a transform's position, rotation and scale. The public functions
 * only choose world or local space and an axis, then go to a shared builder in the unnamed
 * namespace. A builder makes a core, either from a getter and setter pair or from one of the two
 * classes here, and hands it to StartTween together with the transform as its target. The two
 * classes read their start value in Startup and compute each frame from it in Render.
 */
#include "engine/tween/TransformTweens.h"

#include <memory>

#include "engine/core/Transform.h"
#include "engine/tween/ValueTween.h"

namespace engine {

namespace {

// The setters hold a raw transform: the tween checks the transform's tracker before every
// frame, so they only ever run while it is alive.

Tween Move(Transform& t, const Vector3& end, float duration, bool local) {
    Transform* p = &t;
    std::shared_ptr<TweenCore> core;
    // Getter and setter have to use the same space. A start read relative to the parent but
    // written in world space would make a parented object jump on its first frame.
    if (local)
        core = std::make_shared<ValueTween<Vector3>>([p] { return p->localPosition(); },
                                                     [p](Vector3 v) { p->SetLocalPosition(v); },
                                                     end, duration);
    else
        core = std::make_shared<ValueTween<Vector3>>(
            [p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); }, end, duration);
    return StartTween(std::move(core), t);
}

Tween MoveAxis(Transform& t, int axis, float end, float duration, bool local) {
    Transform* p = &t;
    std::shared_ptr<TweenCore> core;
    if (local)
        core = std::make_shared<ValueTween<float>>([p, axis] { return p->localPosition()[axis]; },
                                                   [p, axis](float v) {
                                                       // The whole position is read again on every write
                                                       // and only one component replaced. Separate tweens
                                                       // on x and y can therefore run together: writing 3
                                                       // to x of (1, 5, 2) gives (3, 5, 2), whatever set
                                                       // the 5.
                                                       Vector3 position = p->localPosition();
                                                       position[axis] = v;
                                                       p->SetLocalPosition(position);
                                                   },
                                                   end, duration);
    else
        core = std::make_shared<ValueTween<float>>([p, axis] { return p->position()[axis]; },
                                                   [p, axis](float v) {
                                                       Vector3 position = p->position();
                                                       position[axis] = v;
                                                       p->SetPosition(position);
                                                   },
                                                   end, duration);
    return StartTween(std::move(core), t);
}

Quaternion ReadRotation(const Transform& t, bool local) {
    return local ? t.localRotation() : t.rotation();
}

void WriteRotation(Transform& t, bool local, const Quaternion& q) {
    if (local)
        t.SetLocalRotation(q);
    else
        t.SetRotation(q);
}

// Start rotation, then Euler(euler * progress) about the object's own axes: the angle grows
// with progress, so 270 degrees turns 270 rather than 90 the other way.
class AxisRotateTween final : public TweenCore {
public:
    AxisRotateTween(Transform& t, bool local, const Vector3& euler, float seconds)
        : transform_(&t), local_(local), euler_(euler) {
        // A negative duration becomes 0, which Progress treats as already at the end.
        duration = seconds > 0 ? seconds : 0;
    }

protected:
    bool Startup() override {
        start_ = ReadRotation(*transform_, local_);
        // Until this point a speed-based tween holds its speed in `duration`. The distance is the
        // length of the Euler vector, so (0, 270, 0) counts as 270 degrees of travel, not the 90
        // between the two orientations.
        if (speedBased) duration = SpeedToDuration(euler_.magnitude(), duration);
        return true;
    }
    void Render(int loop, float pos) override {
        const float e = Progress(loop, pos);
        // Incremental loops carry on from the full turns already made: with euler (0, 90, 0) and a
        // linear ease, halfway through loop 2 the angle is 90 * (2 + 0.5) = 225 degrees.
        const float turn = loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
        // The offset is multiplied on the right, which makes it turn about the object's own axes;
        // swapping the factors would turn it about the axes of the surrounding space. Each frame
        // is computed from start_ and not from the last frame, so rounding does not build up and a
        // sequence can seek to any time in either direction.
        WriteRotation(*transform_, local_, start_ * Quaternion::Euler(euler_ * (turn + e)));
    }

private:
    Transform* transform_;
    bool local_;
    Vector3 euler_;
    Quaternion start_;
};

// Moves along the straight line from start to end with the ease, and adds the hop height to y on
// top, in the space the tween works in.
class JumpTween final : public TweenCore {
public:
    // A count below 1 becomes one hop, since zero would flatten the whole jump.
    JumpTween(Transform& t, bool local, const Vector3& end, float power, int jumps, float seconds)
        : transform_(&t), local_(local), end_(end), power_(power), jumps_(jumps < 1 ? 1 : jumps) {
        duration = seconds > 0 ? seconds : 0;
    }

protected:
    bool Startup() override {
        start_ = local_ ? transform_->localPosition() : transform_->position();
        // The offset is turned into an absolute end in place. That is correct only once, which
        // holds because EnsureStarted runs Startup a single time.
        if (relative) end_ = start_ + end_;
        change_ = end_ - start_;
        // The distance is the straight line, so the height and number of hops do not lengthen a
        // speed-based jump.
        if (speedBased) duration = SpeedToDuration(change_.magnitude(), duration);
        return true;
    }
    void Render(int loop, float pos) override {
        const float e = Progress(loop, pos);
        // On the first turn a progress of exactly 1 uses end_ itself, because start_ + change_ can
        // miss it by a rounding error. Incremental loops shift the whole path on by change_ per
        // loop.
        const int turn = loopType == LoopType::Incremental ? loop : 0;
        Vector3 at =
            turn == 0 && e == 1.0f ? end_ : start_ + change_ * (static_cast<float>(turn) + e);
        // The hops follow plain time: an eased clock would squash some hops and stretch others.
        float p = duration > 0 ? pos / duration : 1.0f;
        // A backward loop runs the clock in reverse too, so the object retraces the same arcs.
        if (IsBackward(loop)) p = 1.0f - p;
        // At both ends the height is zero anyway; skipping the sum keeps the landing point exact.
        if (p > 0.0f && p < 1.0f) {
            const float hops = p * static_cast<float>(jumps_);
            // u is the position within the current hop, and 4u(1 - u) peaks at 1 in its middle.
            // With 2 jumps, p = 0.25 gives hops = 0.5 and the full power_, while p = 0.5 gives u =
            // 0 and touches the line between the hops.
            const float u = hops - std::floor(hops);
            at.y += power_ * 4.0f * u * (1.0f - u);
        }
        if (local_)
            transform_->SetLocalPosition(at);
        else
            transform_->SetPosition(at);
    }

private:
    Transform* transform_;
    bool local_;
    Vector3 end_;
    float power_;
    int jumps_;
    Vector3 start_;
    Vector3 change_;
};

Tween Rotate(Transform& t, const Vector3& euler, float duration, RotateMode mode, bool local) {
    Transform* p = &t;
    std::shared_ptr<TweenCore> core;
    switch (mode) {
    case RotateMode::Fast:
        // Interpolates between orientations, so whole turns in the Euler angles are lost: (0, 720,
        // 0) is the same target as no rotation.
        core = std::make_shared<QuaternionTween>(
            [p, local] { return ReadRotation(*p, local); },
            [p, local](Quaternion q) { WriteRotation(*p, local, q); }, Quaternion::Euler(euler),
            duration);
        break;
    case RotateMode::FastBeyond360:
        // Interpolates the three angles as plain numbers and builds the rotation afterwards, which
        // keeps full turns. From 0 to 720 about y, the halfway value is 360.
        core = std::make_shared<ValueTween<Vector3>>(
            [p, local] { return ReadRotation(*p, local).eulerAngles(); },
            [p, local](Vector3 e) { WriteRotation(*p, local, Quaternion::Euler(e)); }, euler,
            duration);
        break;
    case RotateMode::LocalAxisAdd:
        core = std::make_shared<AxisRotateTween>(t, local, euler, duration);
        break;
    }
    return StartTween(std::move(core), t);
}

Tween RotateQuaternion(Transform& t, const Quaternion& end, float duration, bool local) {
    Transform* p = &t;
    // Same tween as RotateMode::Fast, for callers who already have a quaternion.
    return StartTween(std::make_shared<QuaternionTween>(
                          [p, local] { return ReadRotation(*p, local); },
                          [p, local](Quaternion q) { WriteRotation(*p, local, q); }, end, duration),
                      t);
}

} // namespace

// The last argument picks the space: false for world, true for local. Axes 0, 1 and 2 are x, y and
// z.
Tween TweenMove(Transform& t, const Vector3& end, float duration) {
    return Move(t, end, duration, false);
}
Tween TweenMoveX(Transform& t, float end, float duration) {
    return MoveAxis(t, 0, end, duration, false);
}
Tween TweenMoveY(Transform& t, float end, float duration) {
    return MoveAxis(t, 1, end, duration, false);
}
Tween TweenMoveZ(Transform& t, float end, float duration) {
    return MoveAxis(t, 2, end, duration, false);
}
Tween TweenLocalMove(Transform& t, const Vector3& end, float duration) {
    return Move(t, end, duration, true);
}
Tween TweenLocalMoveX(Transform& t, float end, float duration) {
    return MoveAxis(t, 0, end, duration, true);
}
Tween TweenLocalMoveY(Transform& t, float end, float duration) {
    return MoveAxis(t, 1, end, duration, true);
}
Tween TweenLocalMoveZ(Transform& t, float end, float duration) {
    return MoveAxis(t, 2, end, duration, true);
}

Tween TweenRotate(Transform& t, const Vector3& euler, float duration, RotateMode mode) {
    return Rotate(t, euler, duration, mode, false);
}
Tween TweenLocalRotate(Transform& t, const Vector3& euler, float duration, RotateMode mode) {
    return Rotate(t, euler, duration, mode, true);
}
Tween TweenRotateQuaternion(Transform& t, const Quaternion& end, float duration) {
    return RotateQuaternion(t, end, duration, false);
}
Tween TweenLocalRotateQuaternion(Transform& t, const Quaternion& end, float duration) {
    return RotateQuaternion(t, end, duration, true);
}

Tween TweenJump(Transform& t, const Vector3& end, float jumpPower, int numJumps, float duration) {
    return StartTween(std::make_shared<JumpTween>(t, false, end, jumpPower, numJumps, duration), t);
}
Tween TweenLocalJump(Transform& t, const Vector3& end, float jumpPower, int numJumps,
                     float duration) {
    return StartTween(std::make_shared<JumpTween>(t, true, end, jumpPower, numJumps, duration), t);
}

Tween TweenScale(Transform& t, const Vector3& end, float duration) {
    Transform* p = &t;
    return StartTween(std::make_shared<ValueTween<Vector3>>([p] { return p->localScale(); },
                                                            [p](Vector3 s) { p->SetLocalScale(s); },
                                                            end, duration),
                      t);
}
Tween TweenScale(Transform& t, float end, float duration) {
    // All three components go to the same value, so an unevenly scaled object ends up even unless
    // the tween is relative.
    return TweenScale(t, Vector3(end, end, end), duration);
}

} // namespace engine
