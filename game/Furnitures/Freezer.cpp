/*
 * Slides a freezer's two lids and keeps the inherited open flag in step with them. Open moves a
 * single lid and Close brings both back to zero; each first kills the running slides, so a cut-off
 * slide's callback can't set the flag late. The flag changes when a slide completes, not when it
 * is asked for.
 */
#include "game/Furnitures/Freezer.h"

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "game/AudioManager.h"

namespace Veltrane::Marlowick {

namespace {

// Slides a lid to `x` and, when it gets there, sets the freezer's open state.
engine::Tween Slide(engine::Transform* door, float x, std::function<void()> done = {}) {
    if (!door) return {};
    engine::Tween tween = engine::TweenLocalMoveX(*door, x, Freezer::DoorDuration);
    if (done) tween.OnComplete(std::move(done));
    return tween;
}

} // namespace

void Freezer::Awake() {
    ShelvingUnit::Awake();
    isOpen_ = false;
}

void Freezer::OnDestroy() {
    left_.Kill();
    right_.Kill();
    ShelvingUnit::OnDestroy();
}

bool Freezer::IsViewOnPositiveSide() const {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const engine::Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0});
    engine::RaycastHit hit;
    // The mask takes a bit, not a layer index: layer 8 gives 1 << 8 = 256.
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, ViewRayLength,
                                  1 << gameObject().layer()))
        return false;
    // Local space keeps the test right however the freezer is turned.
    return transform().InverseTransformPoint(hit.point).x > 0;
}

void Freezer::Open(bool /*forced*/, bool playSFX) {
    const engine::Handle<Freezer> self(this);
    const auto opened = [self] {
        if (self) self->isOpen_ = true;
    };
    left_.Kill();
    right_.Kill();
    // A silent call skips the view test and uses the right lid; with sound, a hit at local x 0.4
    // slides the left lid to -0.85 by default.
    if (playSFX && IsViewOnPositiveSide())
        left_ = Slide(doorLeft.Get(), -openOffset, opened);
    else
        right_ = Slide(doorRight.Get(), openOffset, opened);
    if (AudioManager* audio = AudioManager::TryInstance(); audio && playSFX)
        audio->PlaySFX(AudioID::SlidingDoor);
}

void Freezer::Close(bool /*forced*/, bool playSFX) {
    const engine::Handle<Freezer> self(this);
    left_.Kill();
    right_.Kill();
    // The right lid alone carries the callback that clears the flag.
    right_ = Slide(doorRight.Get(), 0, [self] {
        if (self) self->isOpen_ = false;
    });
    left_ = Slide(doorLeft.Get(), 0);
    if (AudioManager* audio = AudioManager::TryInstance(); audio && playSFX)
        audio->PlaySFX(AudioID::SlidingDoor);
}

void Freezer::OnDefocused() {
    ShelvingUnit::OnDefocused();
    HideDoorButtons();
}

void Freezer::Reflect(engine::FieldVisitor& v) {
    ShelvingUnit::Reflect(v);
    v("doorLeft", doorLeft);
    v("doorRight", doorRight);
    v("openOffset", openOffset);
}

} // namespace Veltrane::Marlowick
