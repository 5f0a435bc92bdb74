// game/Furnitures/Fridge.h
#pragma once

#include "engine/core/Transform.h"
#include "game/Furnitures/ShelvingUnit.h"

namespace Veltrane::Marlowick {

// A shelving unit behind one or two swinging doors. It starts closed and counts as open only
// once the doors have swung fully open.
class Fridge final : public ShelvingUnit {
public:
    static constexpr float DoorDuration = 0.3f;

    void Open(bool forced, bool playSFX) override;
    void Close(bool forced, bool playSFX) override;
    void OnDefocused() override;

    void Reflect(engine::FieldVisitor& v) override;

    engine::Handle<engine::Transform> doorLeft;
    engine::Handle<engine::Transform> doorRight; // unset on a one-door fridge
    float openAngle = 90;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SwingDoors(float angle, bool openWhenDone);

    engine::Tween left_, right_;
};

} // namespace Veltrane::Marlowick
