// engine/tween/TransformTweens.h
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

enum class RotateMode {
    Fast,          // the shortest way to the target orientation
    FastBeyond360, // the Euler angles themselves, so (0, 720, 0) spins twice
    LocalAxisAdd,  // adds the Euler rotation about the object's own axes, the long way if asked
};

// Shortcuts that tween a transform. Each one targets the transform, so KillTweensOf on the
// transform or on its game object stops it, and it dies silently with the object. The world
// variants work in world space, the Local ones relative to the parent.

Tween TweenMove(Transform& transform, const Vector3& end, float duration);
Tween TweenMoveX(Transform& transform, float end, float duration);
Tween TweenMoveY(Transform& transform, float end, float duration);
Tween TweenMoveZ(Transform& transform, float end, float duration);
Tween TweenLocalMove(Transform& transform, const Vector3& end, float duration);
Tween TweenLocalMoveX(Transform& transform, float end, float duration);
Tween TweenLocalMoveY(Transform& transform, float end, float duration);
Tween TweenLocalMoveZ(Transform& transform, float end, float duration);

// `euler` in degrees. With LocalAxisAdd it is always an offset (SetRelative changes nothing).
Tween TweenRotate(Transform& transform, const Vector3& euler, float duration,
                  RotateMode mode = RotateMode::Fast);
Tween TweenLocalRotate(Transform& transform, const Vector3& euler, float duration,
                       RotateMode mode = RotateMode::Fast);
Tween TweenRotateQuaternion(Transform& transform, const Quaternion& end, float duration);
Tween TweenLocalRotateQuaternion(Transform& transform, const Quaternion& end, float duration);

// Moves to `end` with the tween's ease while hopping `numJumps` times (at least one): each hop
// is a parabola `jumpPower` high above the line from start to end, and hops take equal time
// whatever the ease. Lands exactly on `end`.
Tween TweenJump(Transform& transform, const Vector3& end, float jumpPower, int numJumps,
                float duration);
Tween TweenLocalJump(Transform& transform, const Vector3& end, float jumpPower, int numJumps,
                     float duration);

// Local scale.
Tween TweenScale(Transform& transform, const Vector3& end, float duration);
Tween TweenScale(Transform& transform, float end, float duration);

} // namespace engine
