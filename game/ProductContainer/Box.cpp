/*
 * Gives a carton its life in the player's hands: it is picked up, opens and closes its lids, is
 * thrown, and saves itself. Interact ties the box to the player and the hold point and puts the
 * player into Holding; Throw undoes this and puts the player back to Free. In between, the buttons
 * call Open, Close and Throw through handles. The pick-up tween, the delayed physics switch-off
 * and the impact window outlast the call that starts them, so each restart or throw stops the
 * earlier run first. The lids run on a sequence of their own, which blocks Open and Close while it
 * is active.
 */
#include "game/ProductContainer/Box.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueTween.h"
#include "game/AudioManager.h"
#include "game/Data/DataManager.h"
#include "game/Data/ExtensionMethods/LayerMaskExtensions.h"
#include "game/Data/ExtensionMethods/Vector3Extensions.h"
#include "game/GameConfig.h"
#include "game/PlayerController.h"
#include "game/UI/UIManager.h"

namespace Veltrane::Marlowick {

namespace {

constexpr float LidTurn = 250;       // degrees each lid sweeps when opened by hand
constexpr float LoadedOpenLid = 160; // how a box saved open stands at load
constexpr float LidStepSeconds = 0.3f;
constexpr float PickUpSeconds = 0.5f;
constexpr float SettleSeconds = 0.2f;
constexpr float ThrowImpulse = 6;
constexpr float ImpactSpeed = 2;
constexpr int DefaultLayer = 0;

// Each lid's hinge axis and the sign of its opening turn.
const engine::Vector3& HingeAxis(std::size_t lid) {
    static const engine::Vector3 axes[] = {engine::Vector3::right, engine::Vector3::right,
                                           engine::Vector3::forward, engine::Vector3::forward};
    return axes[lid];
}
// In the order of the Lid enum, as HingeAxis is. OpenAngles(250) gives 250, -250, -250, 250, so
// the two lids of a pair swing in opposite directions.
constexpr std::array<float, 4> OpenSign{1, -1, -1, 1};

std::array<float, 4> OpenAngles(float turn) {
    return {OpenSign[0] * turn, OpenSign[1] * turn, OpenSign[2] * turn, OpenSign[3] * turn};
}

void PlaySound(AudioID id) {
    if (AudioManager* audio = AudioManager::TryInstance()) audio->PlaySFX(id);
}

// Direct children only: the box's own object keeps the layer Awake gave it, whether held or
// thrown.
void SetChildrenLayer(const engine::Transform& parent, int layer) {
    for (engine::Transform* child : parent.Children()) child->gameObject().SetLayer(layer);
}

int LayerOf(engine::LayerMask (GameConfig::*mask)() const) {
    return LayerMaskExtensions::ToSingleLayer((GameConfig::Instance().*mask)());
}

} // namespace

// Rounding down keeps the slot grid inside the collider: a side of 0.47 counts as 0.4. Stocking
// also compares these sizes to tell whether a product suits an empty box.
engine::Vector3 Box::Size() const {
    return Vector3Extensions::FloorToTenth(ProductContainer::Size());
}

// ---- lifecycle ------------------------------------------------------------------------------

void Box::Awake() {
    gameObject().SetLayer(LayerOf(&GameConfig::InteractableLayer));
    body_ = GetComponent<engine::Rigidbody>();
    // A box can be carried and thrown anywhere, so it must not leave a hole in a navigation mesh
    // built around it.
    if (!GetComponent<engine::NavMeshModifier>())
        gameObject().AddComponent<engine::NavMeshModifier>()->ignoreFromBuild = true;
    // The closed pose has to be read before any lid turns, since SetLidAngle multiplies every
    // angle onto it. A lid that isn't assigned is skipped.
    for (std::size_t lid = 0; lid < LidCount; ++lid)
        if (const engine::Transform* t = LidTransform(Lid(lid)))
            closedPose_[lid] = t->localRotation();
}

engine::Routine Box::Start() {
    if (DataManager* data = DataManager::TryInstance())
        onSave_ = data->OnSave.SubscribeScoped([this] { HandleOnSave(); });
    return {};
}

void Box::OnDestroy() {
    onSave_.Reset();
    // Nothing may move or sound for a box that is gone.
    lidSequence_.Kill();
    engine::KillTweensOf(transform());
    StopAllCoroutines();
}

// Adds one record per save and removes none. Without a data manager or a list to add to, the box
// is left out of the save.
void Box::HandleOnSave() {
    if (DataManager* data = DataManager::TryInstance(); data && data->Data().SavedBoxes)
        data->Data().SavedBoxes->Add(BoxData(*this));
}

// ---- focus and picking up --------------------------------------------------------------------

void Box::OnFocused() {
    if (UIManager* ui = UIManager::TryInstance()) {
        ui->DisplayBoxInfo(*this);
        if (ui->InteractMessage()) ui->InteractMessage()->Display("Tap to pick up this box");
    }
}

void Box::OnDefocused() {
    if (UIManager* ui = UIManager::TryInstance()) {
        ui->HideBoxInfo();
        if (ui->InteractMessage()) ui->InteractMessage()->Hide();
    }
}

void Box::OnOutline() {
    SetOutline(true);
}

void Box::OffOutline() {
    SetOutline(false);
}

void Box::Interact(PlayerController& player) {
    player_ = &player;
    isDisposable_ = false;
    // Kinematic at once: a body still falling or settling would fight the tween below.
    if (engine::Rigidbody* body = body_.Get()) {
        body->SetVelocity({});
        body->SetAngularVelocity({});
        body->isKinematic = true;
    }
    // One pending switch-off at a time: a run left from an earlier pick-up would end this one's
    // settling time early.
    StopCoroutine(disablePhysics_);
    disablePhysics_ = StartCoroutine(DisablePhysicsDelayed());
    SetChildrenLayer(transform(), LayerOf(&GameConfig::HeldObjectLayer));
    ShowCarryButtons();
    UIManager* ui = UIManager::TryInstance();
    if (ui) ui->HideBoxInfo();
    // An older tween on the box would pull against the two started below. Parenting keeps the
    // world pose, so the box glides from where it lies to the hold point's origin instead of
    // jumping there.
    engine::KillTweensOf(transform());
    transform().SetParent(player.HoldPoint(), true);
    engine::TweenLocalMove(transform(), engine::Vector3(), PickUpSeconds)
        .SetEase(engine::Ease::OutQuint);
    engine::TweenLocalRotateQuaternion(transform(), engine::Quaternion::identity, PickUpSeconds)
        .SetEase(engine::Ease::OutQuint);
    PlaySound(AudioID::Pick);
    player.SetCurrentState(PlayerController::State::Holding);
    if (ui && ui->InteractMessage()) ui->InteractMessage()->Hide();
    // Comes after ShowCarryButtons, so Open can swap the open button just shown for the close
    // button. If the lids are still closing, Open ignores the call and the box stays closed.
    if (!isOpen_) Open();
}

void Box::ShowCarryButtons() {
    UIManager* ui = UIManager::TryInstance();
    if (!ui) return;
    ui->ToggleThrowButton(true, Bound(&Box::Throw));
    if (isOpen_)
        ui->ToggleCloseButton(true, Bound(&Box::Close));
    else
        ui->ToggleOpenButton(true, Bound(&Box::Open));
}

engine::Routine Box::DisablePhysicsDelayed() {
    // The collider stays enabled for these 0.2 s, which is why RoomToThrow has to skip the box's
    // own colliders. An empty player_ afterwards means nobody holds the box, and its physics is
    // left alone.
    co_await engine::WaitForSeconds(SettleSeconds);
    if (!player_) co_return;
    if (engine::Rigidbody* body = body_.Get()) body->isKinematic = true;
    if (engine::BoxCollider* collider = boxCollider()) collider->SetEnabled(false);
}

// The button may outlive the box, so the action holds a handle and not `this`, and checks it at
// the moment of the press.
std::function<void()> Box::Bound(void (Box::*action)()) {
    return [box = engine::Handle<Box>(this), action] {
        if (Box* b = box.Get()) (b->*action)();
    };
}

// ---- lids -----------------------------------------------------------------------------------

void Box::Open() {
    if (LidsMoving()) return;
    // Set at once, not when the lids arrive: during the 0.6 s of movement IsOpen already tells
    // where they are heading.
    isOpen_ = true;
    if (UIManager* ui = UIManager::TryInstance()) {
        ui->ToggleCloseButton(true, Bound(&Box::Close));
        ui->ToggleOpenButton(false);
    }
    PlayLids(OpenAngles(LidTurn), Front, Left);
}

void Box::Close() {
    if (LidsMoving()) return;
    isOpen_ = false;
    if (UIManager* ui = UIManager::TryInstance()) {
        ui->ToggleOpenButton(true, Bound(&Box::Open));
        ui->ToggleCloseButton(false);
    }
    // The reverse of opening: the left and right lids fold in first, then front and back over
    // them.
    PlayLids({0, 0, 0, 0}, Left, Front);
}

// Sets the angles directly to 160, -160, -160, 160 with no sequence, so LidsMoving stays false and
// the box can be closed right away.
void Box::SetLidsOpen() {
    const LidAngles open = OpenAngles(LoadedOpenLid);
    for (std::size_t lid = 0; lid < LidCount; ++lid) SetLidAngle(Lid(lid), open[lid]);
    isOpen_ = true;
}

void Box::PlayLids(const LidAngles& angles, Lid first, Lid second) {
    // Front and back move together, and so do left and right.
    auto partner = [](Lid lid) { return Lid(std::size_t(lid) ^ 1u); };
    lidSequence_ = engine::CreateSequence();
    // The first pair turns from 0 to 0.3 s and the second from 0.3 to 0.6 s, with a flip sound at
    // the start of each.
    lidSequence_.Insert(0, TurnLid(first, angles[first]))
        .Join(TurnLid(partner(first), angles[partner(first)]))
        .Insert(LidStepSeconds, TurnLid(second, angles[second]))
        .Join(TurnLid(partner(second), angles[partner(second)]))
        .InsertCallback(0, [] { PlaySound(AudioID::Flip); })
        .InsertCallback(LidStepSeconds, [] { PlaySound(AudioID::Flip); });
    lidSequence_.SetTarget(gameObject());
}

// Tweens the stored angle, not the rotation: a quaternion can't tell 250 degrees from -110, so
// blending rotations would swing the lid the short way round. A box loaded open closes from 160 to
// 0 in the same way.
engine::Tween Box::TurnLid(Lid lid, float angle) {
    const engine::Handle<Box> box(this);
    return engine::To([box, lid] { return box ? box->lidAngle_[lid] : 0.0f; },
                      [box, lid](float a) {
                          if (Box* b = box.Get()) b->SetLidAngle(lid, a);
                      },
                      angle, LidStepSeconds);
}

// The angle is absolute, measured from the closed pose, so repeated turns add up no rounding drift
// and 0 restores that pose exactly.
void Box::SetLidAngle(Lid lid, float angle) {
    lidAngle_[lid] = angle;
    if (engine::Transform* t = LidTransform(lid))
        t->SetLocalRotation(closedPose_[lid] *
                            engine::Quaternion::AngleAxis(angle, HingeAxis(lid)));
}

engine::Transform* Box::LidTransform(Lid lid) const {
    // Must stay in the order of the Lid enum, which indexes it.
    const engine::Handle<engine::Transform>* lids[] = {&lidFront, &lidBack, &lidLeft, &lidRight};
    return lids[lid]->Get();
}

// ---- throwing -------------------------------------------------------------------------------

bool Box::RoomToThrow() const {
    const engine::BoxCollider* collider = boxCollider();
    const engine::Vector3 half = collider ? collider->size * 0.5f : engine::Vector3();
    // Every layer except the player's, who stands right behind the box and would otherwise block
    // each throw.
    const int mask = ~GameConfig::Instance().PlayerLayer().value;
    for (const engine::Collider* hit :
         engine::Physics::OverlapBox(transform().position(), half, transform().rotation(), mask)) {
        // The box's own colliders (still on during its first moments in the hand) are no
        // obstacle to itself.
        if (!hit->transform().IsChildOf(transform())) return false;
    }
    return true;
}

void Box::Throw() {
    if (!RoomToThrow()) {
        if (UIManager* ui = UIManager::TryInstance(); ui && ui->Message())
            ui->Message()->Log("Can't throw object here!", Message::Red, 2.0f);
        return;
    }
    // The pick-up tween must not pull the box back toward the hand after it left.
    engine::KillTweensOf(transform());
    // If it ran on, the pending switch-off could still act on a box that has left the hand.
    StopCoroutine(disablePhysics_);
    transform().SetParent(nullptr, true);
    if (engine::BoxCollider* collider = boxCollider()) collider->SetEnabled(true);
    if (engine::Rigidbody* body = body_.Get()) {
        // A kinematic body ignores forces, so this must come before the impulse. The push of 6 is
        // divided by the mass: a box of 2 mass units leaves 3 units per second faster.
        body->isKinematic = false;
        body->AddForce(transform().forward() * ThrowImpulse, engine::ForceMode::Impulse);
    }
    // A second throw within the window starts it afresh; otherwise the older countdown would clear
    // the flag too early.
    StopCoroutine(collisionCheck_);
    collisionCheck_ = StartCoroutine(StartCollisionCheck());
    PlaySound(AudioID::Throw);
    SetChildrenLayer(transform(), DefaultLayer);
    if (UIManager* ui = UIManager::TryInstance()) {
        ui->ToggleThrowButton(false);
        ui->ToggleOpenButton(false);
        ui->ToggleCloseButton(false);
        ui->TogglePlaceButton(false);
        ui->ToggleTakeButton(false);
    }
    if (PlayerController* player = player_.Get())
        player->SetCurrentState(PlayerController::State::Free);
    // Cleared only after the player is set Free through it. From here the box counts as thrown and
    // may go into the trash can until Interact claims it again.
    player_.Reset();
    isDisposable_ = true;
}

engine::Routine Box::StartCollisionCheck() {
    isCheckingCollision_ = true;
    // Counts down in frame time, 3 s by default. Only hits within this window can sound, so a box
    // nudged later stays silent.
    float timer = collisionCheckDuration;
    while (timer > 0) {
        co_await engine::NextFrame();
        timer -= engine::Time::deltaTime();
    }
    isCheckingCollision_ = false;
}

void Box::OnCollisionEnter(const engine::Collision& collision) {
    if (isCheckingCollision_ && collision.relativeVelocity.magnitude() > ImpactSpeed)
        PlaySound(AudioID::Impact);
}

void Box::Reflect(engine::FieldVisitor& v) {
    ProductContainer::Reflect(v);
    v("lidFront", lidFront);
    v("lidBack", lidBack);
    v("lidLeft", lidLeft);
    v("lidRight", lidRight);
    v("collisionCheckDuration", collisionCheckDuration);
}

} // namespace Veltrane::Marlowick
