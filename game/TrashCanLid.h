// game/TrashCanLid.h
#pragma once

#include "engine/core/Behaviour.h"

namespace Veltrane::Marlowick {

// The trash can's opening: a sphere trigger on the lid. A thrown box that falls into it is
// swallowed (the lid hops, the box rises, shrinks and is destroyed with its products); any
// other object, and a box not thrown since it was last picked up, stays.
class TrashCanLid final : public engine::Behaviour {
protected:
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace Veltrane::Marlowick
