// game/PlayerController.h
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Camera.h"
#include "game/Interfaces/IInteractable.h"

namespace Veltrane::Marlowick {

class Box;
class Shelf;

// The first-person player. Each frame it walks the body, turns the view, sways and bobs the
// hold point and plays footsteps, then looks for what the player aims at as its state asks.
// It never decides by itself what the player does: boxes and loose objects put it into
// Holding, furniture into Moving, the counter into Working, the computer and the price
// editor into Busy, and each returns it to Free.
class PlayerController final : public engine::Behaviour {
public:
    enum class State : std::int32_t {
        Free = 0,
        Holding = 1,
        Moving = 2,
        Working = 3,
        Busy = 4,
        DecoHolding = 5, // nothing enters it
    };

    engine::Transform* HoldPoint() const { return holdPoint.Get(); }
    State CurrentState() const { return currentState_; }
    void SetCurrentState(State state) { currentState_ = state; }
    bool canMove() const { return currentState_ != State::Working && currentState_ != State::Busy; }

    // Where a carried furniture piece stands: 1.5 m ahead looking fully down, 3 m looking level
    // or up, on the floor and on the 0.1 m grid.
    engine::Vector3 GetFrontPosition() const;
    void LeavePriceCustomizer();
    // Uses the focused object and hides both interact buttons; the focus stays.
    void InteractWithCurrent();

    float RotationX() const { return rotationX; }
    float InteractHoldDuration() const { return interactHoldDuration; }
    const engine::Vector3& Movement() const { return movement; }
    const engine::Vector3& PlayerVelocity() const { return playerVelocity; }

    void Reflect(engine::FieldVisitor& v) override;

    // Scene settings.
    float movingSpeed = 7.5f;
    float gravity = -9.81f;
    float lookSpeed = 2;
    float lookXLimit = 45;
    float interactDistance = 3.5f;
    float interactHoldThreshold = 1;
    engine::Handle<engine::Transform> holdPoint;
    engine::Handle<engine::Transform> playerCamera;
    float swayAmount = 0.05f;
    float swaySpeed = 5;
    float maxSwayAmount = 0.2f;
    float bobFrequency = 10;
    float bobHorizontalAmplitude = 0.04f;
    float bobVerticalAmplitude = 0.04f;
    float bobSmoothing = 8;
    std::vector<engine::Handle<engine::AudioClip>> footstepClips;
    float stepDistance = 2;

    // What the player aims at. Handles: a box the trash can swallows while focused simply
    // reads as none here, with no callback.
    engine::Handle<IInteractable> lastInteractable;
    engine::Handle<Shelf> lastShelf;
    engine::Handle<engine::GameObject> Current_Shielf_Box;
    engine::Handle<IInteractable> Trashcan;

protected:
    engine::Routine Start() override;
    void Update() override;

private:
    struct AimHit {
        engine::GameObject* object = nullptr; // the hit body's object, else the collider's
        engine::Collider* collider = nullptr;
    };
    template <class T>
    static T* Find(const AimHit& hit);

    void HandlePointerCapture();
    void HandleMovement();
    void HandleLook();
    void HandleSway();
    void HandleBobbing();
    void HandleFootsteps();
    void ReleaseClearance();
    void KeepCarriedClear();
    void PlayFootstepSound();
    void MoveHoldPointToward(const engine::Vector3& target, float rate);

    bool Aim(engine::LayerMask mask, AimHit& out) const;
    void DetectInteractable();
    void Focus(IInteractable& target, const engine::Collider& collider);
    void LoseFocus();
    void UseFocused();
    void ResetHold();
    void DetectProduct();
    void AimPriceAt(Shelf& shelf);
    void LeaveShelf();
    void EditPrice(const engine::Handle<Shelf>& shelf);
    bool DropIfHandsEmpty();
    void DetectShelf();
    void HandleCarriedFurniture();
    void AimBoxAt(Box& box, Shelf& shelf);
    void LeaveStockingShelf();
    void CheckTrashCan();
    void Work();

    State currentState_ = State::Free;
    engine::Handle<engine::Camera> mainCamera;
    engine::Handle<engine::CharacterController> controller;
    engine::Vector3 movement;
    engine::Vector3 playerVelocity;
    float rotationX = 0;
    engine::Handle<engine::AudioSource> audioSource;
    engine::Vector3 holdPointOrigin;
    float bobTimer = 0;
    float interactHoldDuration = 0;
    float distanceTraveled = 0;
    float clearance_ = 0; // how far the hold point is drawn back this frame
};

} // namespace Veltrane::Marlowick
