// The customer's movement primitives: walking on the navigation mesh and turning on the spot.
#include "engine/math/Quaternion.h"
#include "engine/tween/TransformTweens.h"
#include "game/Customer/Customer.h"

namespace Veltrane::Marlowick {

bool Customer::HasArrived() {
    const engine::NavMeshAgent* walker = agent_.Get();
    // A figure without an agent (a template made for a test) is wherever it was put.
    const bool arrived =
        !walker ||
        (!walker->pathPending() && walker->remainingDistance() <= walker->stoppingDistance &&
         (!walker->hasPath() || walker->velocity().sqrMagnitude() == 0));
    SetMoving(!arrived);
    return arrived;
}

engine::Routine Customer::MoveTo(engine::Vector3 position) {
    if (engine::NavMeshAgent* walker = agent_.Get())
        walker->SetDestination(position);
    else
        transform().SetPosition(position);
    while (!HasArrived()) co_await engine::NextFrame();
    co_await engine::WaitForEndOfFrame();
}

engine::Routine Customer::LookAt(engine::Handle<engine::Transform> target) {
    if (const engine::Transform* t = target.Get())
        co_await TurnTo(t->position() - transform().position());
}

engine::Routine Customer::LookAt(engine::Vector3 lookDirection) {
    co_await TurnTo(lookDirection);
}

engine::Routine Customer::TurnTo(engine::Vector3 direction) {
    direction.y = 0;
    // Looking along no direction has no answer; the customer keeps its facing.
    if (direction.sqrMagnitude() == 0) co_return;
    const engine::Quaternion facing = engine::Quaternion::LookRotation(direction);
    const engine::Wait turned = engine::TweenRotateQuaternion(transform(), facing, 0.5f).AsWait();
    co_await turned;
}

void Customer::SetMoving(bool moving) {
    if (engine::Animator* anim = animator_.Get()) anim->SetBool("IsMoving", moving);
}

void Customer::SetPaying(bool paying) {
    if (engine::Animator* anim = animator_.Get()) anim->SetBool("IsPaying", paying);
}

} // namespace Veltrane::Marlowick
