/*
 * A disposable box that enters the trigger is first taken out of play, then three tweens run side
 * by side: the lid's hop, the box's rise and its shrinking, whose end destroys the box.
 */
#include "game/TrashCanLid.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "game/AudioManager.h"
#include "game/ProductContainer/Box.h"

namespace Veltrane::Marlowick {

namespace {
constexpr float HopHeight = 0.5f;
constexpr float HopSeconds = 0.5f;
constexpr float RiseHeight = 0.8f;
constexpr float RiseSeconds = 0.5f;
constexpr float ShrinkDelay = 0.25f;
constexpr float ShrinkSeconds = 0.25f;
} // namespace

void TrashCanLid::Awake() {
    // Boxes fall through the opening instead of bouncing off it.
    if (auto* opening = GetComponent<engine::SphereCollider>()) opening->isTrigger = true;
}

void TrashCanLid::OnTriggerEnter(engine::Collider& other) {
    Box* box = other.gameObject().GetComponent<Box>();
    if (!box || !box->enabled() || !box->IsDisposable()) return;
    // Disabled first, so the enabled() test above turns away a second trigger event for the same
    // box and neither the tweens nor the sound start twice.
    box->SetEnabled(false);
    // A kinematic body no longer falls, so gravity does not fight the rise tween.
    if (engine::Rigidbody* body = box->Body()) body->isKinematic = true;
    if (engine::BoxCollider* collider = box->boxCollider()) collider->SetEnabled(false);

    const engine::Vector3 lid = transform().position();
    engine::TweenJump(transform(), lid, HopHeight, 1, HopSeconds);
    if (AudioManager* audio = AudioManager::TryInstance()) audio->PlaySFX(AudioID::TrashCan);
    engine::Transform& swallowed = box->transform();
    engine::TweenMove(swallowed, lid + engine::Vector3::up * RiseHeight, RiseSeconds);
    // The shrink waits 0.25 s and lasts 0.25 s, so it ends with the 0.5 s rise.
    engine::TweenScale(swallowed, engine::Vector3(), ShrinkSeconds)
        .SetDelay(ShrinkDelay)
        .OnComplete([object = engine::Handle<engine::GameObject>(&box->gameObject())] {
            engine::Destroy(object);
        });
}

} // namespace Veltrane::Marlowick
