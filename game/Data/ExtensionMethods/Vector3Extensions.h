// game/Data/ExtensionMethods/Vector3Extensions.h
#pragma once

#include <cmath>

#include "engine/math/Vector3.h"

namespace Veltrane::Marlowick {

struct Vector3Extensions final {
    // Each component down to the 0.1 grid: -0.05 becomes -0.1; the division is in float.
    static engine::Vector3 FloorToTenth(const engine::Vector3& v) {
        auto floorTenth = [](float c) { return std::floor(c * 10.0f) / 10.0f; };
        return {floorTenth(v.x), floorTenth(v.y), floorTenth(v.z)};
    }
    static engine::Vector3 Flatten(const engine::Vector3& v) { return {v.x, 0.0f, v.z}; }
};

} // namespace Veltrane::Marlowick
