// game/Data/ExtensionMethods/LayerMaskExtensions.h
#pragma once

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"

namespace Veltrane::Marlowick {

// How the game turns its tuning masks into layers and tests objects against them.
struct LayerMaskExtensions final {
    static bool Contains(engine::LayerMask mask, int layer) {
        return ((unsigned(mask.value) >> (unsigned(layer) & 31u)) & 1u) != 0;
    }
    static bool Contains(engine::LayerMask mask, const engine::GameObject& object) {
        return Contains(mask, object.layer());
    }
    static bool Contains(engine::LayerMask mask, const engine::Collider& collider) {
        return Contains(mask, collider.gameObject());
    }
    static bool Contains(engine::LayerMask mask, const engine::Transform& transform) {
        return Contains(mask, transform.gameObject());
    }

    // The first layer of the mask from bit 1 up; 0 for an empty mask. A mask of layer 0
    // alone also gives 0 (the Default layer) rather than an invalid -1.
    static int ToSingleLayer(engine::LayerMask mask) {
        if (mask.value == 0) return 0;
        for (int bit = 1; bit < 32; ++bit)
            if (Contains(mask, bit)) return bit;
        return 0;
    }
};

} // namespace Veltrane::Marlowick
