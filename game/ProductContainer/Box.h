// game/ProductContainer/Box.h
#pragma once

#include "engine/core/Event.h"
#include "game/ProductContainer/ProductContainer.h"

namespace Veltrane::Marlowick {

// A delivery carton of one product kind. Boxes save themselves when the game is saved
// and come back at load from their template in Resources/Boxes.
class Box final : public ProductContainer {
public:
    // The collider's size floored to the 0.1 grid: the volume the slots fill.
    engine::Vector3 Size() const override;

    bool IsOpen() const { return isOpen_; }
    // At load, for a box saved open: the lids stand open at once.
    void SetLidsOpen();

    void HandleOnSave();

    void Reflect(engine::FieldVisitor& v) override;

    engine::Handle<engine::Transform> lidFront, lidBack, lidLeft, lidRight;
    float collisionCheckDuration = 3;

protected:
    engine::Routine Start() override;
    void OnDestroy() override;

private:
    bool isOpen_ = false;
    engine::ScopedSubscription onSave_;
};

} // namespace Veltrane::Marlowick
