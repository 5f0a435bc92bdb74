#include "engine/physics/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsProxy.h"

namespace engine {

namespace {

// Sweeps stop this short of a contact, so the next sweep does not start touching.
constexpr float BackOff = 0.001f;
// Below this a hit normal counts as a ceiling rather than a wall.
constexpr float CeilingY = -0.3f;

// What a character collides with: solid colliders on layers its own layer collides with,
// except what it carries (colliders below its own object), which moves with it.
bool Blocks(const ColliderProxy& p, const ColliderProxy& self, std::uint32_t mask) {
    if (&p == &self) return false;
    if (p.transform->IsChildOf(*self.transform)) return false;
    if (p.kind != ShapeKind::Character && p.collider->isTrigger) return false;
    return ((mask >> p.collider->gameObject().layer()) & 1u) != 0;
}

bool BroadphaseBlocks(const btBroadphaseProxy* proxy, const ColliderProxy& self,
                      std::uint32_t mask) {
    const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (const ColliderProxy* p = OwnProxyOf(object)) return Blocks(*p, self, mask);
    return object.getUserIndex() == BodyObject; // its colliders are checked one by one
}

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const ColliderProxy& self_, std::uint32_t mask_, const btVector3& direction_)
        : self(self_), mask(mask_), direction(direction_) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return BroadphaseBlocks(proxy, self, mask);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderProxy* p = ProxyOf(r.m_hitCollisionObject->getCollisionShape(), child);
        if (!p || !Blocks(*p, self, mask)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                               r.m_hitNormalLocal;
        n.safeNormalize();
        // Surfaces it only grazes or moves away from do not stop it.
        if (n.dot(direction) > -1e-3f) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            normal = n;
            point = r.m_hitPointLocal;
            hit = true;
        }
        return r.m_hitFraction;
    }

    const ColliderProxy& self;
    std::uint32_t mask;
    btVector3 direction;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
    bool hit = false;
};

struct ProbeCallback final : btCollisionWorld::RayResultCallback {
    ProbeCallback(const ColliderProxy& self_, std::uint32_t mask_) : self(self_), mask(mask_) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return BroadphaseBlocks(proxy, self, mask);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderProxy* p = ProxyOf(r.m_collisionObject->getCollisionShape(), child);
        if (!p || !Blocks(*p, self, mask)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    const ColliderProxy& self;
    std::uint32_t mask;
    btVector3 normal{0, 0, 0};
};

struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const btCollisionObject& probe_, const ColliderProxy& self_,
                        std::uint32_t mask_)
        : probe(probe_), self(self_), mask(mask_) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return BroadphaseBlocks(proxy, self, mask);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        const bool probeFirst = w0->getCollisionObject() == &probe;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        const ColliderProxy* p = ProxyOf(other->getCollisionShape(), probeFirst ? index1 : index0);
        if (!p || !Blocks(*p, self, mask)) return 0;
        if (cp.getDistance() < depth) {
            depth = cp.getDistance();
            // Bullet's normal points towards body 0.
            push = probeFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }

    const btCollisionObject& probe;
    const ColliderProxy& self;
    std::uint32_t mask;
    float depth = -1e-4f; // shallower overlaps are left alone
    btVector3 push{0, 0, 0};
};

} // namespace

CharacterMotor::CharacterMotor(btCollisionWorld& world, const ColliderProxy& self,
                               std::uint32_t layerMask, const CharacterController& settings)
    : world_(world), self_(self), layerMask_(layerMask),
      stepOffset_(std::max(settings.stepOffset, 0.0f)),
      minWalkableY_(std::cos(std::clamp(settings.slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad)) {
    const float skin = std::max(settings.skinWidth, 0.0f);
    const float radius = std::max(settings.radius.value(), 1e-3f);
    const float cylinder = std::max(settings.height - 2.0f * radius, 0.0f);
    shape_ = std::make_unique<btCapsuleShape>(radius + skin, cylinder);
    halfHeight_ = cylinder * 0.5f + radius + skin;
}

CharacterMotor::~CharacterMotor() = default;

CharacterMotor::Hit CharacterMotor::Sweep(const Vector3& from, const Vector3& direction,
                                          float distance) const {
    Hit out;
    if (distance <= 1e-6f) return out;
    const btVector3 dir = ToBullet(direction);
    SweepCallback callback(self_, layerMask_, dir);
    const btTransform start(btQuaternion::getIdentity(), ToBullet(from));
    const btTransform end(btQuaternion::getIdentity(), ToBullet(from + direction * distance));
    world_.convexSweepTest(shape_.get(), start, end, callback);
    if (!callback.hit) {
        out.travel = distance;
        return out;
    }
    out.hit = true;
    out.travel = std::max(callback.m_closestHitFraction * distance - BackOff, 0.0f);
    out.normal = FromBullet(callback.normal);
    out.point = FromBullet(callback.point);
    return out;
}

Vector3 CharacterMotor::Depenetrate(Vector3 position) const {
    btCollisionObject probe;
    probe.setCollisionShape(shape_.get());
    for (int i = 0; i < 4; ++i) {
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(position)));
        PenetrationCallback callback(probe, self_, layerMask_);
        world_.contactTest(&probe, callback);
        if (callback.push.isZero()) break;
        position += FromBullet(callback.push) * (-callback.depth + BackOff);
    }
    return position;
}

Vector3 CharacterMotor::Slide(Vector3 position, const Vector3& motion,
                              CollisionFlags& flags) const {
    Vector3 remaining = motion;
    for (int i = 0; i < 4 && remaining.sqrMagnitude() > 1e-12f; ++i) {
        const float length = remaining.magnitude();
        const Vector3 direction = remaining / length;
        const Hit hit = Sweep(position, direction, length);
        position += direction * hit.travel;
        if (!hit.hit) break;
        Vector3 normal = hit.normal;
        if (normal.y < minWalkableY_) {
            flags |= normal.y < CeilingY ? CollisionFlags::Above : CollisionFlags::Sides;
            // Too steep to walk: slide along it as along a wall, never up it.
            normal.y = 0.0f;
            normal = normal.normalized();
            if (normal == Vector3::zero) break;
        }
        remaining = direction * (length - hit.travel);
        remaining -= normal * Vector3::Dot(remaining, normal);
        if (Vector3::Dot(remaining, motion) <= 0.0f) break; // wedged in a corner
    }
    return position;
}

// Whether the surface under a landing is walkable. On an edge the contact normal leans
// with the curve of the capsule, so the surface itself is probed just past the contact,
// away from the capsule's axis: the top of a step reads as flat, a steep ramp as steep.
bool CharacterMotor::StandsOn(const Vector3& center, const Hit& ground) const {
    Vector3 out(ground.point.x - center.x, 0.0f, ground.point.z - center.z);
    out = out.normalized();
    if (out == Vector3::zero) return ground.normal.y >= minWalkableY_;
    const Vector3 at = ground.point + out * 0.02f;
    const btVector3 from = ToBullet(at + Vector3::up * 0.05f);
    const btVector3 to = ToBullet(at + Vector3::down * 0.05f);
    ProbeCallback probe(self_, layerMask_);
    world_.rayTest(from, to, probe);
    const float y = probe.hasHit() ? probe.normal.normalized().y() : ground.normal.y;
    return y >= minWalkableY_;
}

CharacterMotor::Attempt CharacterMotor::Try(const Vector3& start, const Vector3& motion,
                                            float step) const {
    Attempt attempt;
    CollisionFlags& flags = attempt.result.flags;
    Vector3 position = start;
    const float up = std::max(motion.y, 0.0f);
    const float down = std::max(-motion.y, 0.0f);

    // Rise: the upward part of the motion, then room for a step.
    const Hit rise = Sweep(position, Vector3::up, up + step);
    position.y += rise.travel;
    if (rise.hit && rise.travel < up) flags |= CollisionFlags::Above;

    position = Slide(position, Vector3(motion.x, 0.0f, motion.z), flags);

    // Settle: give back the step height, then the downward part of the motion.
    const float stepTaken = std::max(rise.travel - up, 0.0f);
    const Hit fall = Sweep(position, Vector3::down, stepTaken + down);
    position.y -= fall.travel;
    if (fall.hit && fall.normal.y > 0.0f) flags |= CollisionFlags::Below;
    attempt.result.position = position;

    // A step counts only onto something no higher than the step offset that one can
    // stand on; otherwise the rise would ratchet the capsule up walls and steep ramps.
    if (stepTaken > 0.0f && fall.hit) {
        const float feet = start.y - halfHeight_;
        attempt.accepted = fall.point.y - feet <= step + 0.01f && StandsOn(position, fall);
    }
    return attempt;
}

CharacterMotor::Result CharacterMotor::Move(const Vector3& start, const Vector3& motion) {
    const Vector3 position = Depenetrate(start);
    const bool walking = motion.x * motion.x + motion.z * motion.z > 1e-12f;
    if (walking && stepOffset_ > 0.0f) {
        const Attempt stepped = Try(position, motion, stepOffset_);
        if (stepped.accepted) return stepped.result;
    }
    return Try(position, motion, 0.0f).result;
}

} // namespace engine
