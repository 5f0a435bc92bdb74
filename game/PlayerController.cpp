/*
 * Moves the player's body, view and carried object every frame, then lets the current state decide
 * what aiming and input do. Free looks for things to use and shelves to price, Holding for shelves
 * to stock and the trash can, Working for clicked checkout items, and Moving steers furniture; the
 * other states add nothing. lastInteractable and lastShelf carry the target from frame to frame,
 * so outlines and buttons change on entering and leaving it. Outside Free, lastInteractable names
 * what is being used: the carried box, the furniture or the counter. These references are handles,
 * which can turn null between frames.
 */
#include "game/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/CheckoutSystem/CheckoutCounter.h"
#include "game/CheckoutSystem/CheckoutItem.h"
#include "game/Data/ExtensionMethods/Vector3Extensions.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "game/GameConfig.h"
#include "game/ProductContainer/Box.h"
#include "game/ProductContainer/Shelf.h"
#include "game/UI/UIManager.h"

namespace Veltrane::Marlowick {

namespace {

// The on-screen input layer's names.
constexpr const char* VerticalAxis = "Vertical";
constexpr const char* HorizontalAxis = "Horizontal";
constexpr const char* LookXAxis = "Look X";
constexpr const char* LookYAxis = "Look Y";
constexpr const char* InteractButton = "Interact";

// Below this walking speed the player counts as standing (no bob, no steps).
constexpr float WalkingThreshold = 0.1f;
// How close to the eye a carried object may be drawn, and in which steps.
constexpr float MinimumHoldDistance = 0.35f;
constexpr float ClearanceStep = 0.05f;

// Takes a pointer to the getter, so a call site names just the layer, and the config is read
// afresh at each use.
engine::LayerMask Mask(engine::LayerMask (GameConfig::*layer)() const) {
    return (GameConfig::Instance().*layer)();
}

// Null while there is no UI manager, so every caller tests the result and the player works without
// a HUD.
UIManager* Hud() {
    return UIManager::TryInstance();
}

} // namespace

// Needs a hit filled by a successful Aim, because both pointers are dereferenced. The result is
// null when neither object carries a T.
template <class T>
T* PlayerController::Find(const AimHit& hit) {
    if (T* found = hit.object->GetComponent<T>()) return found;
    // A shelf under a unit that fell with physics still belongs to its own collider.
    return hit.collider->gameObject().GetComponent<T>();
}

engine::Routine PlayerController::Start() {
    controller = GetComponent<engine::CharacterController>();
    audioSource = GetComponent<engine::AudioSource>();
    mainCamera = engine::Camera::main();
    // The rest position is read once, before sway and bobbing shift the point; both later aim at
    // offsets from it.
    if (const engine::Transform* hold = holdPoint.Get()) holdPointOrigin = hold->localPosition();
    return {};
}

// The order matters. Movement comes first because bobbing and footsteps read its result. Last
// frame's pull towards the eye is undone before sway and bobbing, and a new one is worked out
// after them, so the smoothing does not mix with the pull.
void PlayerController::Update() {
    HandlePointerCapture();
    HandleMovement();
    ReleaseClearance();
    HandleSway();
    HandleBobbing();
    KeepCarriedClear();
    HandleFootsteps();
    switch (currentState_) {
    case State::Free:
        DetectInteractable();
        DetectProduct();
        break;
    case State::Holding:
        if (DropIfHandsEmpty()) break;
        DetectShelf();
        CheckTrashCan();
        break;
    case State::Working:
        Work();
        break;
    case State::Moving:
        HandleCarriedFurniture();
        break;
    case State::Busy:
    case State::DecoHolding:
        break;
    }
}

// ---- body and view -------------------------------------------------------------------------

// On a desktop a click into the view captures the mouse for looking; Escape lets it go, and
// so does anything that needs the pointer (the counter, the computer, the price editor).
void PlayerController::HandlePointerCapture() {
    engine::InputSystem& input = engine::InputSystem::Current();
    if (!canMove() || input.GetKeyDown(engine::KeyCode::Escape)) {
        input.SetPointerCaptured(false);
        return;
    }
    // While a finger is on the screen the mouse is not captured, and a click on a panel is left to
    // the panel.
    if (input.pointerCaptured() || input.touchCount() > 0 || !input.GetMouseButtonDown(0)) return;
    if (!input.IsScreenPointOverUi(input.mousePosition())) input.SetPointerCaptured(true);
}

void PlayerController::HandleMovement() {
    engine::CharacterController* body = controller.Get();
    // Falling speed is cleared on the ground; otherwise it would build up while standing and the
    // next ledge would start with a plunge.
    if (body && body->isGrounded() && playerVelocity.y < 0) playerVelocity.y = 0;
    // When the player may not move, both parts are zero and so is movement, which stops the
    // bobbing and the footsteps as well.
    const float v = canMove() ? movingSpeed * engine::Input::GetAxis(VerticalAxis) : 0;
    const float h = canMove() ? movingSpeed * engine::Input::GetAxis(HorizontalAxis) : 0;
    movement = transform().forward() * v + transform().right() * h;
    const float dt = engine::Time::deltaTime();
    if (body) body->Move(movement * dt);
    // Gravity pulls in every state, so a player working at the counter still stands.
    playerVelocity.y += gravity * dt;
    // The frame time enters twice, once for speed and once for distance. With gravity at -10 and a
    // frame of 0.02 s, the speed drops by 0.2 and the body by 0.004 in the first frame. The pull
    // is added, so gravity has to be negative to act downwards.
    if (body) body->Move(playerVelocity * dt);
    if (canMove()) HandleLook();
}

// The look axes are per-frame amounts already, so they are not scaled by the frame time.
void PlayerController::HandleLook() {
    rotationX -= engine::Input::GetAxis(LookYAxis) * lookSpeed;
    // The limit must not be negative, or the clamp has no valid range. With a limit of 80, a pitch
    // of 78 turned by 5 more stops at 80.
    rotationX = std::clamp(rotationX, -lookXLimit, lookXLimit);
    if (engine::Transform* view = playerCamera.Get())
        view->SetLocalRotation(engine::Quaternion::Euler(rotationX, 0, 0));
    // Pitch tilts the camera alone, while yaw turns the whole body, so forward in HandleMovement
    // follows the view without pointing into the ground.
    transform().Rotate({0, engine::Input::GetAxis(LookXAxis) * lookSpeed, 0});
}

void PlayerController::MoveHoldPointToward(const engine::Vector3& target, float rate) {
    engine::Transform* hold = holdPoint.Get();
    if (!hold) return;
    // The share of the remaining way covered in this frame. At rate 8 a frame of 0.02 s covers 16
    // percent; a stall of 0.25 s would give 2, and the clamp to 1 keeps the point from
    // overshooting its target.
    const float t = std::clamp(engine::Time::deltaTime() * rate, 0.0f, 1.0f);
    hold->SetLocalPosition(engine::Vector3::Lerp(hold->localPosition(), target, t));
}

void PlayerController::HandleSway() {
    auto sway = [this](const char* axis) {
        // The minus sign makes the object lag behind the turn. With an amount of 0.02 and a limit
        // of 0.06, an axis value of 5 gives -0.1, cut to -0.06. The limit must not be negative.
        return std::clamp(-engine::Input::GetAxis(axis) * swayAmount, -maxSwayAmount,
                          maxSwayAmount);
    };
    MoveHoldPointToward(holdPointOrigin + engine::Vector3(sway(LookXAxis), sway(LookYAxis), 0),
                        swaySpeed);
}

void PlayerController::HandleBobbing() {
    engine::Vector3 target = holdPointOrigin;
    if (movement.magnitude() > WalkingThreshold) {
        bobTimer += engine::Time::deltaTime() * bobFrequency;
        // The vertical part runs at twice the pace of the sideways one, so the object dips twice
        // in each full swing from side to side. Once the player stands still, the target is the
        // plain rest position and the timer keeps its value for the next walk.
        target += {std::sin(bobTimer) * bobHorizontalAmplitude,
                   std::cos(2 * bobTimer) * bobVerticalAmplitude, 0};
    }
    MoveHoldPointToward(target, bobSmoothing);
}

// What is carried is drawn back towards the eye, never through a wall or a shelf the player
// stands at; sway and bobbing work on the hold point without that pull.
void PlayerController::ReleaseClearance() {
    // clearance_ still holds the pull applied in the last frame; adding it back restores the
    // position that sway and bobbing left.
    if (engine::Transform* hold = holdPoint.Get(); hold && clearance_ > 0)
        hold->SetLocalPosition(hold->localPosition() + engine::Vector3(0, 0, clearance_));
}

void PlayerController::KeepCarriedClear() {
    engine::Transform* hold = holdPoint.Get();
    // The first child of the hold point is taken as the carried object.
    const engine::Transform* carried =
        hold && hold->childCount() > 0 ? &hold->GetChild(0) : nullptr;
    const engine::BoxCollider* shape =
        carried ? carried->gameObject().GetComponent<engine::BoxCollider>() : nullptr;
    // The longest pull allowed. A hold point 0.5 ahead may come back by 0.15; one already nearer
    // than the minimum is not pulled at all.
    const float reach = hold ? std::max(0.0f, hold->localPosition().z - MinimumHoldDistance) : 0;
    // Cleared before the early return, so that the next ReleaseClearance does not push the point
    // forward for a pull that was never made.
    clearance_ = 0;
    if (!shape || !hold->parent()) return;
    // The player's own body and held objects are left out, or they would count as obstacles.
    const int mask =
        ~(Mask(&GameConfig::PlayerLayer).value | Mask(&GameConfig::HeldObjectLayer).value);
    const engine::Vector3 halfExtents = shape->size * 0.5f;
    // With a reach of 0.15 the pulls tried are about 0, 0.05, 0.10 and 0.15, stopping at the first
    // that is clear. The minimum makes the last try land exactly on the reach. From there pull
    // cannot grow, so the loop relies on the break below to end.
    for (float pull = 0; pull <= reach; pull = std::min(reach, pull + ClearanceStep)) {
        const engine::Vector3 origin =
            hold->parent()->TransformPoint(hold->localPosition() - engine::Vector3(0, 0, pull));
        // Tests the place the object would take if it sat on the pulled hold point, turned as it
        // is now. Nothing is moved until a pull has been chosen.
        const engine::Vector3 centre = origin + carried->rotation() * shape->center;
        const auto overlaps =
            engine::Physics::OverlapBox(centre, halfExtents, carried->rotation(), mask,
                                        engine::QueryTriggerInteraction::Ignore);
        // Colliders of the carried object itself do not count, and an empty result is clear.
        const bool clear =
            std::all_of(overlaps.begin(), overlaps.end(), [carried](const engine::Collider* c) {
                return c->transform().IsChildOf(*carried);
            });
        // Stored before the test, so when no position is clear the full reach is used.
        clearance_ = pull;
        if (clear || pull >= reach) break;
    }
    hold->SetLocalPosition(hold->localPosition() - engine::Vector3(0, 0, clearance_));
}

void PlayerController::HandleFootsteps() {
    const float speed = movement.magnitude();
    if (speed < WalkingThreshold) return;
    // Counts distance, not time: with a step of 2 and a speed of 4 a sound comes about every half
    // second. A pause keeps the distance walked so far.
    distanceTraveled += speed * engine::Time::deltaTime();
    if (distanceTraveled >= stepDistance) {
        PlayFootstepSound();
        distanceTraveled = 0;
    }
}

void PlayerController::PlayFootstepSound() {
    engine::AudioSource* source = audioSource.Get();
    // An empty clip list must return here, as there would be no valid index to draw.
    if (!source || footstepClips.empty()) return;
    const int index = engine::Random::Range(0, int(footstepClips.size()));
    if (engine::AudioClip* clip = footstepClips[std::size_t(index)].Get())
        source->PlayOneShot(clip);
}

engine::Vector3 PlayerController::GetFrontPosition() const {
    const engine::Camera* camera = mainCamera.Get();
    float pitch = camera ? camera->transform().localEulerAngles().x : 0;
    // Euler angles come as 0 to 360, so 350 is turned into -10, a slight look upwards.
    if (pitch > 180) pitch -= 360;
    // Maps the pitch to a distance. With a limit of 80, looking down at 80 gives 1.5, at 40 gives
    // 2.25, and level or upwards gives 3. A limit of 0 would divide by zero, so it falls back to
    // 1.5.
    const float t =
        lookXLimit == 0 ? 0 : std::clamp((pitch - lookXLimit) / (0 - lookXLimit), 0.0f, 1.0f);
    const float distance = 1.5f + 1.5f * t;
    const engine::Vector3 point = transform().TransformPoint({0, 0, distance});
    return Vector3Extensions::FloorToTenth({point.x, 0, point.z});
}

// ---- aiming --------------------------------------------------------------------------------

bool PlayerController::Aim(engine::LayerMask mask, AimHit& out) const {
    // Casts through the centre of the view. The output is written on a hit alone, so callers must
    // not read it after false.
    const engine::Camera* camera = mainCamera.Get();
    if (!camera) return false;
    const engine::Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0});
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, interactDistance, mask))
        return false;
    out.collider = hit.collider;
    // A collider that is part of a rigidbody is reported under the body's object; Find falls back
    // to the collider's own object.
    out.object = hit.rigidbody ? &hit.rigidbody->gameObject() : &hit.collider->gameObject();
    return true;
}

void PlayerController::DetectInteractable() {
    AimHit hit;
    // A collider on the layer without anything to use counts as nothing.
    IInteractable* target =
        Aim(Mask(&GameConfig::InteractableLayer), hit) ? Find<IInteractable>(hit) : nullptr;
    // An unchanged target causes no callbacks. A new one is focused and can be used in the same
    // frame, since UseFocused follows.
    if (target && lastInteractable != target)
        Focus(*target, *hit.collider);
    else if (!target && lastInteractable)
        LoseFocus();
    if (lastInteractable) UseFocused();
}

void PlayerController::Focus(IInteractable& target, const engine::Collider& collider) {
    if (IInteractable* previous = lastInteractable.Get()) {
        previous->OnDefocused();
        previous->OffOutline();
    }
    target.OnOutline();
    // The button has to appear before OnFocused is called, because the target may hide it again,
    // as InteractionBlocker does.
    if (UIManager* ui = Hud()) {
        if (collider.CompareTag("Furniture"))
            ui->ToggleFurniture_InteractButton(true);
        else
            ui->ToggleInteractButton(true);
    }
    lastInteractable = &target;
    target.OnFocused();
    // A hold begun on the previous target must not count for this one.
    ResetHold();
}

void PlayerController::LoseFocus() {
    if (UIManager* ui = Hud()) {
        ui->ToggleInteractButton(false);
        ui->ToggleFurniture_InteractButton(false);
    }
    // The caller has checked that the handle is live. It is tested again on the next line because
    // OffOutline is foreign code and may end the target's life.
    lastInteractable->OffOutline();
    if (lastInteractable) lastInteractable->OnDefocused();
    lastInteractable.Reset();
    ResetHold();
}

// Furniture is taken by holding the button, everything else is used on the press.
void PlayerController::UseFocused() {
    if (!dynamic_cast<Furniture*>(lastInteractable.Get())) {
        if (engine::Input::GetButtonDown(InteractButton)) InteractWithCurrent();
        return;
    }
    if (!engine::Input::GetButton(InteractButton)) {
        ResetHold();
        return;
    }
    // Progress is shown as a fraction: 0.2 s of a 0.5 s threshold gives 0.4. Letting go early sets
    // it back to zero, so separate short presses do not add up.
    interactHoldDuration += engine::Time::deltaTime();
    if (UIManager* ui = Hud()) ui->UpdateHoldProgress(interactHoldDuration / interactHoldThreshold);
    if (interactHoldDuration >= interactHoldThreshold) {
        InteractWithCurrent();
        ResetHold();
    }
}

void PlayerController::ResetHold() {
    interactHoldDuration = 0;
    if (UIManager* ui = Hud()) ui->UpdateHoldProgress(0);
}

void PlayerController::InteractWithCurrent() {
    if (IInteractable* target = lastInteractable.Get()) target->Interact(*this);
    // This class shows the button again when the focus enters a target, not while it rests on the
    // same one.
    if (UIManager* ui = Hud()) {
        ui->ToggleInteractButton(false);
        ui->ToggleFurniture_InteractButton(false);
    }
}

// ---- prices --------------------------------------------------------------------------------

void PlayerController::DetectProduct() {
    AimHit hit;
    Shelf* shelf = Aim(Mask(&GameConfig::ShelfLayer), hit) ? Find<Shelf>(hit) : nullptr;
    if (shelf && lastShelf != shelf)
        AimPriceAt(*shelf);
    else if (!shelf && lastShelf)
        LeaveShelf();
}

void PlayerController::AimPriceAt(Shelf& shelf) {
    if (UIManager* ui = Hud()) {
        // The button can be pressed long after this call, so it captures handles and checks them
        // then instead of keeping raw pointers.
        const engine::Handle<PlayerController> self(this);
        const engine::Handle<Shelf> target(&shelf);
        // A shelf without goods has no price to set; a button left from the previous shelf
        // would open the editor for nothing.
        if (shelf.Product())
            ui->ToggleSetPriceButton(true, [self, target] {
                if (self) self->EditPrice(target);
            });
        else
            ui->ToggleSetPriceButton(false);
    }
    if (ShelvingUnit* unit = shelf.ShelvingUnit(); unit && !unit->IsOpen()) unit->Open(true, true);
    lastShelf = &shelf;
}

// Expects a live lastShelf, which DetectProduct has just tested.
void PlayerController::LeaveShelf() {
    if (ShelvingUnit* unit = lastShelf->ShelvingUnit()) unit->Close(true, true);
    if (UIManager* ui = Hud()) ui->ToggleSetPriceButton(false);
    lastShelf.Reset();
}

void PlayerController::EditPrice(const engine::Handle<Shelf>& shelf) {
    UIManager* ui = Hud();
    if (ui) ui->ToggleSetPriceButton(false);
    // The press comes between frames: by then a customer may have emptied the shelf, or the
    // player may have picked something up.
    if (currentState_ != State::Free || !shelf || !shelf->Product() || !ui) return;
    PriceCustomizer* editor = ui->PriceCustomizer();
    if (!editor) return;
    // Busy stops aiming and stocking while the editor is open; the OnClose listener below brings
    // Free back.
    currentState_ = State::Busy;
    // The editor is reused, so old listeners go first; otherwise they would pile up with each
    // opening.
    editor->OnClose.RemoveAllListeners();
    const engine::Handle<PlayerController> self(this);
    editor->OnClose.AddListener([self] {
        if (self) self->currentState_ = State::Free;
    });
    editor->Open(*shelf->Product());
    if (ShelvingUnit* unit = shelf->ShelvingUnit()) unit->OnDefocused();
}

// Leaves the state alone: the return to Free belongs to the listener that EditPrice added.
void PlayerController::LeavePriceCustomizer() {
    if (UIManager* ui = Hud(); ui && ui->PriceCustomizer()) ui->PriceCustomizer()->Close();
}

// ---- stocking ------------------------------------------------------------------------------

// While an open box is carried, the shelf aimed at lights up green or red by whether the
// box's goods belong there, and place and take are offered for it.
void PlayerController::DetectShelf() {
    auto* box = dynamic_cast<Box*>(lastInteractable.Get());
    AimHit hit;
    Shelf* shelf = nullptr;
    // A shelf is looked for only with an open box in hand, so a shelf found here also guarantees
    // the box dereferenced below. Closing the box while aiming ends in LeaveStockingShelf.
    if (box && box->IsOpen() && Aim(Mask(&GameConfig::ShelfLayer), hit)) shelf = Find<Shelf>(hit);
    // A decoration's shelves belong to no unit and are never stocked by hand.
    if (shelf && !shelf->ShelvingUnit()) shelf = nullptr;
    if (!shelf) {
        if (lastShelf) LeaveStockingShelf();
        return;
    }
    if (lastShelf != shelf) AimBoxAt(*box, *shelf);
    if (ShelvingUnit* unit = shelf->ShelvingUnit(); !unit->IsOpen()) unit->Open(true, true);
}

void PlayerController::AimBoxAt(Box& box, Shelf& shelf) {
    // Going straight from one shelf to the next does not pass through LeaveStockingShelf, so the
    // old outline is put out here.
    if (engine::GameObject* previous = Current_Shielf_Box.Get()) previous->SetActive(false);
    UIManager* ui = Hud();
    const engine::Handle<Box> carried(&box);
    const engine::Handle<Shelf> target(&shelf);
    if (box.Product() && box.Quantity() > 0) {
        const bool belongs = box.CheckProduct_Type(shelf);
        if (engine::Material* highlight = shelf.Box_Material.Get())
            highlight->SetColor(belongs ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1));
        if (ui)
            ui->TogglePlaceButton(true, [carried, target] {
                if (carried && target) carried->Place(*target);
            });
    }
    if (ui && shelf.Quantity() > 0)
        ui->ToggleTakeButton(true, [carried, target] {
            // A failed take ends here and leaves the unit as it is.
            if (!carried || !target || !carried->Take(*target)) return;
            if (ShelvingUnit* unit = target->ShelvingUnit(); unit && !unit->IsOpen())
                unit->Open(true, true);
        });
    else if (ui)
        ui->ToggleTakeButton(false);
    lastShelf = &shelf;
    Current_Shielf_Box = shelf.BoxOutline;
    if (engine::GameObject* outline = Current_Shielf_Box.Get()) outline->SetActive(true);
}

void PlayerController::LeaveStockingShelf() {
    if (ShelvingUnit* unit = lastShelf->ShelvingUnit(); unit && unit->IsOpen())
        unit->Close(true, true);
    if (UIManager* ui = Hud()) {
        ui->TogglePlaceButton(false);
        ui->ToggleTakeButton(false);
    }
    if (engine::GameObject* outline = Current_Shielf_Box.Get()) outline->SetActive(false);
    Current_Shielf_Box.Reset();
    lastShelf.Reset();
}

// ---- carrying and working ------------------------------------------------------------------

// On a desktop R turns the carried piece and E or a click into the view puts it down, as the
// HUD's turn and place buttons do.
void PlayerController::HandleCarriedFurniture() {
    auto* piece = dynamic_cast<Furniture*>(lastInteractable.Get());
    // Turning and placing wait until the piece itself reports that it is being moved.
    if (!piece || !piece->IsMoving()) return;
    if (engine::InputSystem::Current().GetKeyDown(engine::KeyCode::R)) piece->RotateRight();
    if (engine::Input::GetButtonDown(InteractButton)) piece->Place();
}

// What the player carried can be destroyed in its hands (the cleaner takes empty boxes); the
// player must not stay Holding nothing, with buttons for it.
bool PlayerController::DropIfHandsEmpty() {
    const engine::Transform* hold = holdPoint.Get();
    // Without a hold point there is nothing to judge by, so the state stays as it is.
    if (!hold || hold->childCount() > 0) return false;
    currentState_ = State::Free;
    if (UIManager* ui = Hud()) ui->HideHeldObjectButtons();
    return true;
}

void PlayerController::CheckTrashCan() {
    AimHit hit;
    if (!Aim(Mask(&GameConfig::InteractableLayer), hit)) {
        if (IInteractable* can = Trashcan.Get()) can->OffOutline();
        return;
    }
    if (!hit.collider->CompareTag("Trash")) return;
    IInteractable* can = Find<IInteractable>(hit);
    if (!can) return;
    if (IInteractable* previous = Trashcan.Get(); previous && previous != can)
        previous->OffOutline();
    // Called in every frame the can is aimed at, so OnOutline must bear repetition. The can is not
    // focused, because lastInteractable has to keep naming what is carried.
    can->OnOutline();
    Trashcan = can;
}

void PlayerController::Work() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    const auto* counter = dynamic_cast<const CheckoutCounter*>(lastInteractable.Get());
    // Clicks do nothing while the counter is in its Placing state.
    if (!counter || counter->CurrentState() == CheckoutCounter::State::Placing) return;
    const engine::Camera* camera = mainCamera.Get();
    if (!camera) return;
    const engine::Vector2 pointer = engine::Input::mousePosition();
    // A click on a panel over the counter (the drawer, a full-screen ad) scans nothing.
    if (engine::InputSystem::Current().IsScreenPointOverUi(pointer)) return;
    // The ray goes through the mouse pointer here, not through the centre of the view as in Aim.
    const engine::Ray ray = camera->ScreenPointToRay({pointer.x, pointer.y, 0});
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, interactDistance,
                                  Mask(&GameConfig::CheckoutItemLayer)))
        return;
    // Filled by position, so the values must follow the member order of AimHit: object, then
    // collider.
    const AimHit aim{hit.rigidbody ? &hit.rigidbody->gameObject() : &hit.collider->gameObject(),
                     hit.collider};
    if (CheckoutItem* item = Find<CheckoutItem>(aim)) item->Scan();
}

// Lists the tunable values and references under their content names. Running values such as the
// pitch, the state and the current targets are left out.
void PlayerController::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("movingSpeed", movingSpeed);
    v("gravity", gravity);
    v("lookSpeed", lookSpeed);
    v("lookXLimit", lookXLimit);
    v("interactDistance", interactDistance);
    v("interactHoldThreshold", interactHoldThreshold);
    v("holdPoint", holdPoint);
    v("playerCamera", playerCamera);
    v("swayAmount", swayAmount);
    v("swaySpeed", swaySpeed);
    v("maxSwayAmount", maxSwayAmount);
    v("bobFrequency", bobFrequency);
    v("bobHorizontalAmplitude", bobHorizontalAmplitude);
    v("bobVerticalAmplitude", bobVerticalAmplitude);
    v("bobSmoothing", bobSmoothing);
    v("footstepClips", footstepClips);
    v("stepDistance", stepDistance);
    v.Method("LeavePriceCustomizer", [this] { LeavePriceCustomizer(); });
}

} // namespace Veltrane::Marlowick
