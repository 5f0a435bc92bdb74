/*
 * Collects the colliders of a world that a navigation mesh build should see and reduces each to
 * one oriented box. GatherNavGeometry walks the colliders, asks TakesPartInBuild about each, and
 * adds the SolidOf box of those that pass. A box is a center and three half axes in world space,
 * so rotation and size are carried by the axes themselves.
 */
#include "engine/nav/NavGeometry.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshModifier.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

bool IgnoredByModifier(const GameObject& object) {
    // Walks from the object up to the root, and the first enabled modifier found decides. An
    // enabled one on a child with ignoreFromBuild off therefore overrides an ignoring one on its
    // parent.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (const auto* modifier : t->gameObject().GetComponents<NavMeshModifier>())
            if (modifier->enabled()) return modifier->ignoreFromBuild;
    return false;
}

bool BeingDestroyed(const GameObject& object) {
    // A destroyed ancestor counts as well, so children of an object on its way out are not built
    // in.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (t->gameObject().IsDestroyed()) return true;
    return false;
}

float MaxAbs(float a, float b) {
    return std::fmax(std::fabs(a), std::fabs(b));
}

NavSolid LocalBox(const Transform& t, const Vector3& center, const Vector3& halfSize) {
    NavSolid s;
    s.center = t.TransformPoint(center);
    s.halfAxes[0] = t.TransformVector(Vector3(halfSize.x, 0, 0));
    s.halfAxes[1] = t.TransformVector(Vector3(0, halfSize.y, 0));
    s.halfAxes[2] = t.TransformVector(Vector3(0, 0, halfSize.z));
    return s;
}

} // namespace

bool TakesPartInBuild(const Collider& collider, const NavGatherFilter& filter) {
    const GameObject& object = collider.gameObject();
    if (collider.isTrigger || !collider.isActiveAndEnabled() || object.IsTemplate()) return false;
    // The layer number selects a bit of the mask: layer 3 is tested against 1 << 3 = 8.
    if (object.scene() != filter.scene || !(filter.layerMask & (1 << object.layer()))) return false;
    // Walkers (agents and the player's capsule) are not part of the store's layout.
    return !BeingDestroyed(object) && !IgnoredByModifier(object) &&
           !object.GetComponentInParent<NavMeshAgent>() &&
           !dynamic_cast<const CharacterController*>(&collider);
}

NavSolid SolidOf(const Collider& collider) {
    const Transform& t = collider.transform();
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider))
        return LocalBox(t, box->center, box->size * 0.5f);
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        // The shape stays round under uneven scale, sized by the largest axis.
        const Vector3 s = t.lossyScale();
        // Absolute values because a mirrored object has negative scale: radius 0.5 under scale (1,
        // -3, 2) gives 1.5.
        const float r = sphere->radius * MaxAbs(MaxAbs(s.x, s.y), s.z);
        NavSolid solid;
        solid.center = t.TransformPoint(sphere->center);
        const Quaternion q = t.rotation();
        solid.halfAxes[0] = q * Vector3(r, 0, 0);
        solid.halfAxes[1] = q * Vector3(0, r, 0);
        solid.halfAxes[2] = q * Vector3(0, 0, r);
        return solid;
    }
    if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        const Vector3 s = t.lossyScale();
        // A direction outside 0..2 is treated as 1, the y axis.
        const int axis = capsule->direction < 0 || capsule->direction > 2 ? 1 : capsule->direction;
        // The two axes across the capsule: for axis 1 they are 2 and 0.
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        const float r = capsule->radius * MaxAbs(s[u], s[v]);
        // The half length is never below the radius, so a capsule of height 1 and radius 1 becomes
        // a cube around a ball, not a flattened box.
        const float half = std::fmax(capsule->height * 0.5f * std::fabs(s[axis]), r);
        NavSolid solid;
        solid.center = t.TransformPoint(capsule->center);
        const Quaternion q = t.rotation();
        for (int i = 0; i < 3; ++i) {
            Vector3 a;
            a[i] = i == axis ? half : r;
            solid.halfAxes[i] = q * a;
        }
        return solid;
    }
    // World bounds are axis-aligned, so a rotated shape gets a box larger than itself.
    const Bounds b = collider.bounds();
    NavSolid solid;
    solid.center = b.center;
    solid.halfAxes[0] = {b.extents.x, 0, 0};
    solid.halfAxes[1] = {0, b.extents.y, 0};
    solid.halfAxes[2] = {0, 0, b.extents.z};
    return solid;
}

NavBuildInput GatherNavGeometry(const World& world, const NavGatherFilter& filter) {
    NavBuildInput input;
    for (const Collider* collider : world.FindObjectsOfType<Collider>())
        if (TakesPartInBuild(*collider, filter)) input.AddSolid(SolidOf(*collider));
    return input;
}

} // namespace engine
