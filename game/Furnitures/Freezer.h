// game/Furnitures/Freezer.h
#pragma once

#include "engine/core/Transform.h"
#include "game/Furnitures/ShelvingUnit.h"

namespace Veltrane::Marlowick {

// A chest of shelves under two sliding lids. A customer slides the right one; the player
// slides the one on the half of the freezer they look at. Open only once a slide has ended.
class Freezer final : public ShelvingUnit {
public:
    static constexpr float DoorDuration = 0.3f;
    static constexpr float ViewRayLength = 3.5f;

    void Open(bool forced, bool playSFX) override;
    void Close(bool forced, bool playSFX) override;
    void OnDefocused() override;
    // Whether the main camera's view ray meets the freezer on its positive-x half; a ray that
    // meets nothing counts as the other half.
    bool IsViewOnPositiveSide() const;

    void Reflect(engine::FieldVisitor& v) override;

    engine::Handle<engine::Transform> doorLeft;
    engine::Handle<engine::Transform> doorRight;
    float openOffset = 0.85f;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Tween left_, right_;
};

} // namespace Veltrane::Marlowick
