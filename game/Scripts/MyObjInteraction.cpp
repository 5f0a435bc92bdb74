/*
 * Moves a loose object from the store into the player's hand and out again. Interact records the
 * carrier, binds the throw and place buttons, takes the object out of physics and slides it to the
 * hold point. Throw checks for room first, then undoes those steps, pushes the object forward and
 * frees the player. The player handle, the kinematic flag and the collider's enabled state have to
 * change together.
 */
#include "game/Scripts/MyObjInteraction.h"

#include <algorithm>

#include "engine/physics/Physics.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "game/AudioManager.h"
#include "game/GameConfig.h"
#include "game/PlayerController.h"
#include "game/Scripts/InteractionProperties.h"
#include "game/UI/UIManager.h"

namespace Veltrane::Marlowick {

namespace {

void PlaySFX(AudioID id) {
    if (AudioManager* audio = AudioManager::TryInstance()) audio->PlaySFX(id);
}

// The carried object slides into the hand in the same way for boxes and loose objects.
void TweenIntoHand(engine::Transform& transform) {
    // The targets are local, so the object must already be a child of the hold point; zero and
    // identity are then the hand's own pose.
    engine::TweenLocalMove(transform, engine::Vector3::zero, MyObjInteraction::PickUpSeconds)
        .SetEase(engine::Ease::OutQuint);
    engine::TweenLocalRotateQuaternion(transform, engine::Quaternion::identity,
                                       MyObjInteraction::PickUpSeconds)
        .SetEase(engine::Ease::OutQuint);
}

int DefaultLayer() {
    // A negative lookup result is not a usable layer, so it becomes layer 0.
    return std::max(0, engine::LayerMask::NameToLayer("Default"));
}

} // namespace

void MyObjInteraction::Interact(PlayerController& carrier) {
    player = &carrier;
    // The buttons can outlive this object, so their callbacks hold a handle and check it instead
    // of capturing this.
    const engine::Handle<MyObjInteraction> self(this);
    if (UIManager* ui = UIManager::TryInstance()) {
        ui->ToggleThrowButton(true, [self] {
            if (self) self->Throw();
        });
        ui->TogglePlaceButton(true, [self] {
            if (self) self->Place();
        });
    }
    // After a throw the body is live and its collider on; carried like that it would fall
    // out of the hand and its own collider would refuse every later throw.
    HoldStill(true);
    transform().SetParent(carrier.HoldPoint(), true);
    TweenIntoHand(transform());
    PlaySFX(AudioID::Pick);
    carrier.SetCurrentState(PlayerController::State::Holding);
}

void MyObjInteraction::HoldStill(bool still) {
    // The two settings are opposites: held means kinematic with the collider off, released means
    // moved by physics with the collider on.
    if (engine::Rigidbody* body = _rb.Get()) body->isKinematic = still;
    if (engine::BoxCollider* collider = boxCollider.Get()) collider->SetEnabled(!still);
}

bool MyObjInteraction::HasRoomToThrow() const {
    const engine::BoxCollider* collider = boxCollider.Get();
    // The overlap test takes half sizes, so a collider 0.4 wide gives 0.2; without a collider the
    // box has no extent.
    const engine::Vector3 halfExtents = collider ? collider->size * 0.5f : engine::Vector3::zero;
    // The inverted mask covers all layers but the player's, as the carrier standing close by would
    // otherwise block the throw.
    const int mask = ~GameConfig::Instance().PlayerLayer().value;
    // HoldStill switches off just the one box collider, so colliders on child objects can still
    // turn up here and must not count as obstacles.
    for (const engine::Collider* other : engine::Physics::OverlapBox(
             transform().position(), halfExtents, transform().rotation(), mask))
        if (!other->transform().IsChildOf(transform())) return false;
    return true;
}

void MyObjInteraction::Throw() {
    // Checked before anything changes, so a refused throw leaves the object carried and its
    // buttons bound.
    if (!HasRoomToThrow()) {
        if (UIManager* ui = UIManager::TryInstance(); ui && ui->Message())
            ui->Message()->Log("Can't throw object here!", Message::Red, 2);
        return;
    }
    // A pick-up still sliding into the hand would drag the object back to the origin.
    engine::KillTweensOf(transform());
    transform().SetParent(nullptr, true);
    HoldStill(false);
    // Must follow HoldStill(false), since forces do not move a kinematic body.
    if (engine::Rigidbody* body = _rb.Get())
        body->AddForce(transform().forward() * ThrowImpulse, engine::ForceMode::Impulse);
    PlaySFX(AudioID::Throw);
    for (engine::Transform* child : transform().Children())
        child->gameObject().SetLayer(DefaultLayer());
    if (UIManager* ui = UIManager::TryInstance()) ui->HideHeldObjectButtons();
    if (PlayerController* carrier = player.Get())
        carrier->SetCurrentState(PlayerController::State::Free);
    // Cleared last, after the carrier has been set free through it; an empty handle marks the
    // object as lying.
    player.Reset();
}

void MyObjInteraction::OnOutline() {
    SwitchOutline(_outline.Get(), true);
}

void MyObjInteraction::OffOutline() {
    SwitchOutline(_outline.Get(), false);
}

void MyObjInteraction::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("boxCollider", boxCollider);
    v("_rb", _rb);
    v("_outline", _outline);
}

} // namespace Veltrane::Marlowick
