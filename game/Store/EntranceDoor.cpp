/*
 * Swings one wing of the door and keeps its partner in step. Interact and OpenIfClosed drive both
 * wings, while Open and Close move just this one; all of them end in Swing, which turns the wing
 * and records the new state only when the turn is done. The prompt shown on focus is worded from
 * that state and hidden again on a tap or when focus leaves.
 */
#include "game/Store/EntranceDoor.h"

#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/tween/TransformTweens.h"
#include "game/AudioManager.h"
#include "game/Data/ExtensionMethods/LayerMaskExtensions.h"
#include "game/GameConfig.h"
#include "game/UI/InteractMessage.h"
#include "game/UI/UIManager.h"

namespace Veltrane::Marlowick {

namespace {

InteractMessage* Prompt() {
    UIManager* ui = UIManager::TryInstance();
    return ui ? ui->InteractMessage() : nullptr;
}

} // namespace

void EntranceDoor::Awake() {
    gameObject().SetLayer(
        LayerMaskExtensions::ToSingleLayer(GameConfig::Instance().InteractableLayer()));
    // The wings stand in the doorway: walkable surface must run through them.
    if (!GetComponent<engine::NavMeshModifier>())
        gameObject().AddComponent<engine::NavMeshModifier>()->ignoreFromBuild = true;
    boxCollider_ = GetComponent<engine::BoxCollider>();
}

void EntranceDoor::OnDestroy() {
    swing_.Kill();
}

void EntranceDoor::Interact(PlayerController& /*player*/) {
    // Read once, then applied to both wings: the partner follows this wing's direction rather than
    // toggling its own state, so wings out of step come together again.
    const bool closing = isOpen_;
    EntranceDoor* pair = pairDoor.Get();
    if (closing) {
        Close();
        if (pair) pair->Close();
    } else {
        Open();
        if (pair) pair->Open();
    }
    if (AudioManager* audio = AudioManager::TryInstance())
        audio->PlaySFX(closing ? AudioID::EntranceClose : AudioID::EntranceOpen);
    if (InteractMessage* hint = Prompt()) hint->Hide();
}

void EntranceDoor::OnFocused() {
    if (InteractMessage* hint = Prompt()) hint->Display(Hint(isOpen_));
}

void EntranceDoor::OnDefocused() {
    if (InteractMessage* hint = Prompt()) hint->Hide();
}

std::string EntranceDoor::Hint(bool open) {
    return std::string("Tap to ") + (open ? "close" : "open") + " the entrance doors.";
}

void EntranceDoor::Open() {
    Swing(openAngle, true);
}

void EntranceDoor::Close() {
    Swing(engine::Vector3::zero, false);
}

void EntranceDoor::OpenIfClosed() {
    if (isOpen_) return;
    Open();
    if (EntranceDoor* pair = pairDoor.Get()) pair->Open();
}

// A new swing replaces the one under way, so the wing ends in the state it was last sent to.
void EntranceDoor::Swing(const engine::Vector3& angle, bool openWhenDone) {
    swing_.Kill();
    // Off until the swing completes. isOpen_ also keeps its old value until then, so a wing still
    // opening counts as shut.
    SetColliderOn(false);
    // The callback holds a handle instead of a bare pointer, so it can tell when the door is gone.
    const engine::Handle<EntranceDoor> self(this);
    swing_ = engine::TweenLocalRotate(transform(), angle, MoveSeconds);
    swing_.OnComplete([self, openWhenDone] {
        if (!self) return;
        self->isOpen_ = openWhenDone;
        self->SetColliderOn(true);
    });
}

void EntranceDoor::SetColliderOn(bool on) const {
    if (engine::BoxCollider* collider = boxCollider_.Get()) collider->SetEnabled(on);
}

void EntranceDoor::Reflect(engine::FieldVisitor& v) {
    InteractionProperties::Reflect(v);
    v("openAngle", openAngle);
    v("pairDoor", pairDoor);
}

} // namespace Veltrane::Marlowick
