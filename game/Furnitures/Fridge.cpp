/*
 * Swings a fridge's doors and updates the inherited open flag when the swing ends. Open and Close
 * both go through SwingDoors, giving it a target angle and the flag value to set on completion.
 * Until then the flag keeps its old value.
 */
#include "game/Furnitures/Fridge.h"

#include "engine/tween/TransformTweens.h"
#include "game/AudioManager.h"

namespace Veltrane::Marlowick {

void Fridge::Awake() {
    ShelvingUnit::Awake();
    // Replaces the base's default of true, which suits units without doors.
    isOpen_ = false;
}

void Fridge::OnDestroy() {
    left_.Kill();
    right_.Kill();
    ShelvingUnit::OnDestroy();
}

void Fridge::Open(bool /*forced*/, bool playSFX) {
    SwingDoors(openAngle, true);
    if (AudioManager* audio = AudioManager::TryInstance(); audio && playSFX)
        audio->PlaySFX(AudioID::DoorOpen);
}

void Fridge::Close(bool /*forced*/, bool playSFX) {
    SwingDoors(0, false);
    if (AudioManager* audio = AudioManager::TryInstance(); audio && playSFX)
        audio->PlaySFX(AudioID::DoorClose);
}

// A new swing replaces the one under way, so a close in the middle of an opening never ends
// with the unit reported open.
void Fridge::SwingDoors(float angle, bool openWhenDone) {
    left_.Kill();
    right_.Kill();
    // The left door alone carries the callback, so a one-door fridge must use doorLeft.
    if (engine::Transform* door = doorLeft.Get()) {
        const engine::Handle<Fridge> self(this);
        left_ = engine::TweenLocalRotate(*door, {0, angle, 0}, DoorDuration);
        left_.OnComplete([self, openWhenDone] {
            if (self) self->isOpen_ = openWhenDone;
        });
    }
    // Mirrored: at the default 90 the left door turns to 90 and the right to -90.
    if (engine::Transform* door = doorRight.Get())
        right_ = engine::TweenLocalRotate(*door, {0, -angle, 0}, DoorDuration);
}

void Fridge::OnDefocused() {
    ShelvingUnit::OnDefocused();
    HideDoorButtons();
}

void Fridge::Reflect(engine::FieldVisitor& v) {
    ShelvingUnit::Reflect(v);
    v("doorLeft", doorLeft);
    v("doorRight", doorRight);
    v("openAngle", openAngle);
}

} // namespace Veltrane::Marlowick
