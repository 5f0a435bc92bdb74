// engine/render/Ray.h
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// A half-line: where a pick or a sight line starts and the unit direction it goes.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward;

    constexpr Ray() = default;
    Ray(const Vector3& origin_, const Vector3& direction_)
        : origin(origin_), direction(direction_.normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
