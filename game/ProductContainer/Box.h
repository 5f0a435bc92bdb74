// game/ProductContainer/Box.h
#pragma once

#include <array>

#include "engine/core/Event.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Sequence.h"
#include "game/Interfaces/IInteractable.h"
#include "game/ProductContainer/ProductContainer.h"

namespace Veltrane::Marlowick {

class Shelf;

// A delivery carton of one product kind with four lids. The player picks it up, carries it
// at the hold point, opens and closes it, moves its products to shelves and back, and throws
// it. Boxes save themselves when the game is saved and come back at load from their template
// in Resources/Boxes.
class Box final : public ProductContainer, public IInteractable {
public:
    // The collider's size floored to the 0.1 grid: the volume the slots fill.
    engine::Vector3 Size() const override;

    void Interact(PlayerController& player) override;
    void OnFocused() override;
    void OnDefocused() override;
    void OnOutline() override;
    void OffOutline() override;

    // Both ignored while the lids are moving.
    void Open();
    void Close();
    // At load, for a box saved open: the lids stand open at once.
    void SetLidsOpen();
    // Refused with a red toast while anything but the player overlaps the box.
    void Throw();
    void HandleOnSave();

    // Stocking, one product per call (BoxStocking.cpp). Each refusal moves nothing and says
    // why in a toast, except for a source with nothing to move.
    bool CheckProduct_Type(const Shelf& shelf) const;
    bool Place(Shelf& shelf);
    bool Take(Shelf& shelf);

    bool IsOpen() const { return isOpen_; }
    // Thrown and not picked up since: only such a box goes into the trash can.
    bool IsDisposable() const { return isDisposable_; }
    bool IsCheckingCollision() const { return isCheckingCollision_; }
    bool LidsMoving() const { return lidSequence_.IsActive(); }
    PlayerController* Player() const { return player_.Get(); }
    engine::Rigidbody* Body() const { return body_.Get(); }

    void Reflect(engine::FieldVisitor& v) override;

    engine::Handle<engine::Transform> lidFront, lidBack, lidLeft, lidRight;
    float collisionCheckDuration = 3;

protected:
    void Awake() override;
    engine::Routine Start() override;
    void OnDestroy() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    enum Lid : std::size_t { Front, Back, Left, Right, LidCount };
    using LidAngles = std::array<float, LidCount>;

    engine::Routine DisablePhysicsDelayed();
    engine::Routine StartCollisionCheck();
    bool RoomToThrow() const;
    // Turns the lids to `angles` from their template pose: the first pair, then the second.
    void PlayLids(const LidAngles& angles, Lid first, Lid second);
    engine::Tween TurnLid(Lid lid, float angle);
    void SetLidAngle(Lid lid, float angle);
    engine::Transform* LidTransform(Lid lid) const;
    void ShowCarryButtons();
    // An action for a button that does nothing once this box is gone.
    std::function<void()> Bound(void (Box::*action)());

    bool isOpen_ = false;
    bool isDisposable_ = false;
    bool isCheckingCollision_ = false;
    engine::Handle<engine::Rigidbody> body_;
    engine::Handle<PlayerController> player_;
    engine::Sequence lidSequence_;
    engine::Coroutine disablePhysics_;
    engine::Coroutine collisionCheck_;
    // The lids' closed local rotations as the template has them, and how far each is turned
    // from there, so open and close always end at the same poses whatever came before.
    std::array<engine::Quaternion, LidCount> closedPose_{};
    LidAngles lidAngle_{};
    engine::ScopedSubscription onSave_;
};

} // namespace Veltrane::Marlowick
