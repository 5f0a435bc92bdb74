/*
 * Answers ray casts, sphere sweeps and overlap tests against the current physics world, and passes
 * global settings through to it. A query gets its world from SyncedWorld and builds a QueryFilter
 * from the layer mask and trigger choice. Rays then go through the engine's own box tree, where
 * Walk picks the leaves and RayQuery tests them and keeps the hits; sweeps and overlaps go through
 * Bullet, with a callback object gathering results. Both routes find ColliderProxy pointers, which
 * are turned into hits or colliders at the end.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayShapes.h"
#include "engine/physics/RayTree.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Layer and trigger checks read the collider as it is now, so a layer or trigger flag
// changed since the last step is already honoured.
struct QueryFilter {
    std::uint32_t mask;
    bool triggers;

    // Characters skip the trigger check, whatever their flag says. The layer check then looks at
    // one bit: a mask of 33 has bits 0 and 5 set, so it lets through layers 0 and 5.
    bool Accepts(const ColliderProxy& p) const {
        if (!triggers && p.kind != ShapeKind::Character && p.collider->isTrigger) return false;
        return ((mask >> p.collider->gameObject().layer()) & 1u) != 0;
    }
    // The coarse check Bullet makes per object before it compares shapes. An object with a proxy
    // of its own is settled here; a body passes as a whole, so the callbacks must run the other
    // Accepts on the collider they find.
    bool Accepts(const btBroadphaseProxy* proxy) const {
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (const ColliderProxy* p = OwnProxyOf(object)) return Accepts(*p);
        return object.getUserIndex() == BodyObject; // its colliders are checked one by one
    }
};

// Queries take their world from here rather than from Current(), so that SyncBeforeQuery has run
// before the tree or Bullet's objects are read.
PhysicsWorld& SyncedWorld() {
    PhysicsWorld& world = PhysicsWorld::Current();
    world.SyncBeforeQuery();
    return world;
}

QueryFilter FilterFor(const PhysicsWorld& world, int layerMask, QueryTriggerInteraction triggers) {
    // UseGlobal reads the world's setting at the time of the call. Otherwise the argument decides,
    // and a value other than Collide leaves triggers out.
    const bool hit = triggers == QueryTriggerInteraction::UseGlobal
                         ? world.settings().queriesHitTriggers
                         : triggers == QueryTriggerInteraction::Collide;
    return {std::uint32_t(layerMask), hit};
}

// Bullet takes rays as segments. An endless ray is cut where it leaves everything there
// is, so the hit distance keeps the precision of the scene's size.
float ReachOf(PhysicsWorld& world, const Vector3& origin, float maxDistance) {
    btCollisionWorld& bullet = world.bullet();
    // Written as a negation so that a NaN distance also ends here. A reach of 0 tells the callers
    // that there is nothing to cast.
    if (bullet.getNumCollisionObjects() == 0 || !(maxDistance > 0.0f)) return 0.0f;
    btVector3 lo, hi;
    bullet.getBroadphase()->getBroadphaseAabb(lo, hi);
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // Per axis this is the distance to the farther face, so the root of the sum reaches the
        // farthest corner of the world's box. From the centre of a box spanning -10 to 10 on each
        // axis that is sqrt(300), about 17.3, and 18.3 with the margin; an infinite maxDistance is
        // cut to that, while 5 stays 5.
        const float d = std::max(std::fabs(origin[i] - lo[i]), std::fabs(origin[i] - hi[i]));
        sum += d * d;
    }
    return std::min(maxDistance, std::sqrt(sum) + 1.0f);
}

RaycastHit MakeHit(const ColliderProxy& p, const Vector3& origin, const Vector3& direction,
                   float distance, const btVector3& normal) {
    RaycastHit hit;
    hit.distance = distance;
    // The direction must have unit length, or the point would not lie at the stated distance.
    hit.point = origin + direction * distance;
    hit.normal = FromBullet(normal).normalized();
    hit.collider = p.collider;
    hit.rigidbody = p.attached ? p.attached->rigidbody : nullptr;
    // A collider that belongs to a body reports the body's transform, which may be that of an
    // ancestor object.
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &p.collider->transform();
    return hit;
}

// One ray through the flat box tree (see RayTree.h): the exact test runs on each leaf
// whose box the segment meets, with the segment cut at the nearest hit so far.
struct RayQuery {
    struct Found {
        const ColliderProxy* proxy;
        float fraction;
        btVector3 normal;
    };

    RayQuery(QueryFilter filter_, bool all_, const btVector3& from_, const btVector3& to_)
        : filter(filter_), all(all_), from(from_), delta(to_ - from_) {
        for (int i = 0; i < 3; ++i) {
            start[i] = from[i];
            // Parallel to the axis: the slab's bounds land far behind or far ahead, or
            // either side of the start when it lies between them.
            inverse[i] = std::fabs(delta[i]) < 1e-12f ? 1e30f : 1.0f / delta[i];
        }
    }

    void Test(const RayLeaf& leaf) {
        const ColliderProxy& p = *leaf.proxy;
        RayShapeHit hit;
        // The filter runs first because it is cheaper than the exact test. The limit handed to
        // RayShape is the full segment when all hits are wanted, so a near hit does not hide those
        // behind it.
        if (!filter.Accepts(p) || !RayShape(leaf.target, from, delta, all ? 1.0f : closest, hit))
            return;
        if (all) {
            found.push_back({&p, hit.fraction, hit.normal});
            return;
        }
        // Two colliders met at the very same distance: the one registered first, whatever
        // order the walk came to them in.
        if (nearest.proxy && hit.fraction == closest && nearest.proxy->id < p.id) return;
        // Lowering closest also shortens the segment for Enters and lets Walk drop waiting boxes.
        // On a tie between ids 3 and 7, 3 stays if it came first and takes over if it came second.
        closest = hit.fraction;
        nearest = {&p, hit.fraction, hit.normal};
    }

    // Where the segment, cut at the nearest hit so far, enters each child's box: past where
    // it leaves for a child it misses. Without branches, so the four go side by side.
    void Enters(const RayNode& node, float (&enter)[RayNode::Width],
                float (&leave)[RayNode::Width]) const {
        const float limit = all ? 1.0f : closest;
        for (int c = 0; c < RayNode::Width; ++c) {
            // Starting at 0 rather than at the first plane covers a ray that begins inside the
            // box, and keeps boxes behind the start from being met.
            enter[c] = 0.0f;
            leave[c] = limit;
        }
        for (int a = 0; a < 3; ++a)
            for (int c = 0; c < RayNode::Width; ++c) {
                // The planes are crossed in either order, depending on the ray's direction, hence
                // the min and max below. The box is met where the spans of the three axes overlap.
                // For a segment from x = 0 to x = 10 and a box from 2 to 4, inverse is 0.1, so the
                // x span runs from 0.2 to 0.4.
                const float t0 = (node.lo[a][c] - start[a]) * inverse[a];
                const float t1 = (node.hi[a][c] - start[a]) * inverse[a];
                enter[c] = std::max(enter[c], std::min(t0, t1));
                leave[c] = std::min(leave[c], std::max(t0, t1));
            }
    }

    QueryFilter filter;
    bool all;
    btVector3 from, delta;
    float start[3];
    // The box tests run per node: multiplying by these is much cheaper than dividing.
    float inverse[3];
    // The fraction of the segment still of interest: 1 is its full length, and it shrinks with
    // each nearer hit.
    float closest = 1.0f;
    Found nearest{nullptr, 1.0f, {0, 0, 0}}; // unless all
    std::vector<Found> found;                // if all
};

// A node or leaf (~leaf) a ray still has to visit, and where the ray enters its box.
struct RayWalkEntry {
    std::int32_t node;
    float enter;
};

// Going to the nearer children first, a ray after the nearest hit can pass over every box
// that starts beyond the hit found so far, which in a full store is most of them.
void Walk(const RayTree& tree, RayQuery& ray) {
    const std::vector<RayNode>& nodes = tree.nodes();
    if (nodes.empty()) return;
    // Each level down leaves at most three siblings waiting.
    std::array<RayWalkEntry, 3 * RayTree::MaxDepth + RayNode::Width> stack;
    std::size_t size = 0;
    stack[size++] = {0, 0.0f};
    while (size > 0) {
        const RayWalkEntry top = stack[--size];
        // Checked again on leaving the stack, as a hit may have been found since the entry was
        // pushed. An entry at exactly the closest distance is still visited, because it may hold a
        // collider with a lower id that wins the tie.
        if (!ray.all && top.enter > ray.closest) continue;
        // Leaf 0 is stored as -1 and leaf 7 as -8, so the sign alone tells a leaf from a node, and
        // ~ gives the index back.
        if (top.node < 0) {
            ray.Test(tree.leaves()[std::size_t(~top.node)]);
            continue;
        }
        const RayNode& node = nodes[std::size_t(top.node)];
        float enter[RayNode::Width], leave[RayNode::Width];
        ray.Enters(node, enter, leave);
        // The children met go on the stack farthest first, so the nearest is taken next.
        const std::size_t base = size;
        for (int c = 0; c < node.count; ++c) {
            // Equality counts as a hit, since a box that is flat along the ray is entered and left
            // at the same fraction.
            if (!(enter[c] <= leave[c])) continue;
            // An insertion sort over this node's children; base keeps it off the entries waiting
            // from higher levels. With 0.5 and 0.2 stacked, a child at 0.3 moves 0.2 up and lands
            // between them, and 0.2 is taken next.
            std::size_t k = size++;
            for (; k > base && stack[k - 1].enter < enter[c]; --k) stack[k] = stack[k - 1];
            stack[k] = {node.child[c], enter[c]};
        }
    }
}

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    explicit SweepCallback(QueryFilter filter_) : filter(filter_) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        // For a compound shape Bullet passes the child's index in m_triangleIndex. Without shape
        // info there is no child, which -1 stands for.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderProxy* p = ProxyOf(r.m_hitCollisionObject->getCollisionShape(), child);
        // Returning the unchanged fraction keeps Bullet sweeping to the old limit, so a rejected
        // collider does not hide an accepted one behind it.
        if (!p || !filter.Accepts(*p) || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        proxy = p;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Despite the field's name, Bullet gives this point in world space for convex sweeps, so
        // it needs no transform, unlike the normal above.
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }

    QueryFilter filter;
    const ColliderProxy* proxy = nullptr;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject& probe_, QueryFilter filter_)
        : probe(probe_), filter(filter_) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may hand over the probe as either of the two objects, so the other one and its
        // index are picked by comparing addresses.
        const bool probeFirst = w0->getCollisionObject() == &probe;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        const ColliderProxy* p = ProxyOf(other->getCollisionShape(), probeFirst ? index1 : index0);
        // Bullet calls this per contact point, and one collider can give several; the search keeps
        // it to a single entry.
        if (p && filter.Accepts(*p) && std::find(found.begin(), found.end(), p) == found.end())
            found.push_back(p);
        return 0;
    }

    const btCollisionObject& probe;
    QueryFilter filter;
    std::vector<const ColliderProxy*> found;
};

std::vector<const ColliderProxy*> Overlap(PhysicsWorld& world, btCollisionShape& shape,
                                          const btTransform& pose, QueryFilter filter) {
    // The probe is not added to the world: contactTest takes it from outside, so it can live on
    // the stack together with its shape.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCallback callback(probe, filter);
    world.bullet().contactTest(&probe, callback);
    // Bullet reports in the order of its own structures; sorting by id gives callers registration
    // order.
    std::sort(callback.found.begin(), callback.found.end(),
              [](const ColliderProxy* a, const ColliderProxy* b) { return a->id < b->id; });
    // A member of a local object is not moved on return by itself, so without the move the list
    // would be copied.
    return std::move(callback.found);
}

std::vector<Collider*> CollidersOf(const std::vector<const ColliderProxy*>& proxies) {
    std::vector<Collider*> out;
    out.reserve(proxies.size());
    for (const ColliderProxy* p : proxies) out.push_back(p->collider);
    return out;
}

btBoxShape BoxProbe(const Vector3& halfExtents) {
    // Negative extents are taken by size, and a floor keeps the box from being flat: (-2, 0, 1)
    // becomes (2, 0.0001, 1).
    return btBoxShape(btVector3(std::max(std::fabs(halfExtents.x), 1e-4f),
                                std::max(std::fabs(halfExtents.y), 1e-4f),
                                std::max(std::fabs(halfExtents.z), 1e-4f)));
}

std::vector<const ColliderProxy*> OverlapBoxProxies(const Vector3& center,
                                                    const Vector3& halfExtents,
                                                    const Quaternion& orientation, int layerMask,
                                                    QueryTriggerInteraction triggers) {
    PhysicsWorld& world = SyncedWorld();
    btBoxShape box = BoxProbe(halfExtents);
    // Normalized because Bullet expects a unit quaternion for a rotation; a scaled one from the
    // caller would not be one.
    const btTransform pose(ToBullet(orientation.normalized()), ToBullet(center));
    return Overlap(world, box, pose, FilterFor(world, layerMask, triggers));
}

std::vector<const ColliderProxy*> OverlapSphereProxies(const Vector3& position, float radius,
                                                       int layerMask,
                                                       QueryTriggerInteraction triggers) {
    PhysicsWorld& world = SyncedWorld();
    // A zero or negative radius becomes a tiny sphere, so the query acts much like a point test.
    btSphereShape sphere(std::max(radius, 1e-4f));
    const btTransform pose(btQuaternion::getIdentity(), ToBullet(position));
    return Overlap(world, sphere, pose, FilterFor(world, layerMask, triggers));
}

// The ray as cast: its query holds what it found, as fractions of `reach`.
struct Cast {
    // Members are initialized in the order declared, and each needs the ones before it: reach
    // reads origin and dir, and ray reads all three. Reordering these declarations would use
    // values not yet set.
    Vector3 origin, dir;
    float reach = 0.0f;
    RayQuery ray;

    Cast(const Vector3& origin_, const Vector3& direction, float maxDistance, int layerMask,
         QueryTriggerInteraction triggers, bool all, PhysicsWorld& world = SyncedWorld())
        : origin(origin_), dir(direction.normalized()),
          reach(dir == Vector3::zero ? 0.0f : ReachOf(world, origin, maxDistance)),
          ray(FilterFor(world, layerMask, triggers), all, ToBullet(origin),
              ToBullet(origin + dir * reach)) {
        // With a zero direction, a distance of zero or an empty world the walk is skipped, and the
        // untouched query reads as a miss.
        if (reach > 0.0f) Walk(world.rayTree(), ray);
    }

    RaycastHit HitOf(const RayQuery::Found& f) const {
        // Turns a fraction back into a distance: 0.25 of a reach of 40 is 10 units from the
        // origin.
        return MakeHit(*f.proxy, origin, dir, f.fraction * reach, f.normal);
    }
};

} // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    const Cast cast(origin, direction, maxDistance, layerMask, triggers, false);
    // On a miss the caller's hit is left as it was.
    if (!cast.ray.nearest.proxy) return false;
    hit = cast.HitOf(cast.ray.nearest);
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    // Asking for all hits fills found and leaves nearest empty, the reverse of Raycast.
    Cast cast(origin, direction, maxDistance, layerMask, triggers, true);
    // Hits at the same distance in registration order, whatever order the walk found them in.
    std::sort(cast.ray.found.begin(), cast.ray.found.end(),
              [](const RayQuery::Found& a, const RayQuery::Found& b) {
                  return a.fraction != b.fraction ? a.fraction < b.fraction
                                                  : a.proxy->id < b.proxy->id;
              });
    std::vector<RaycastHit> hits;
    hits.reserve(cast.ray.found.size());
    for (const auto& f : cast.ray.found) hits.push_back(cast.HitOf(f));
    return hits;
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    PhysicsWorld& world = SyncedWorld();
    const Vector3 dir = direction.normalized();
    const float reach = dir == Vector3::zero ? 0.0f : ReachOf(world, origin, maxDistance);
    // No direction, no distance or no objects counts as a miss, and hit is not written.
    if (reach <= 0.0f) return false;
    btSphereShape sphere(std::max(radius, 1e-4f));
    SweepCallback callback(FilterFor(world, layerMask, triggers));
    const btTransform from(btQuaternion::getIdentity(), ToBullet(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBullet(origin + dir * reach));
    world.bullet().convexSweepTest(&sphere, from, to, callback);
    if (!callback.proxy) return false;
    // The distance is how far the sphere's centre travels before contact. MakeHit would therefore
    // give the centre as the point, so the line below replaces it with the place of contact.
    hit = MakeHit(*callback.proxy, origin, dir, callback.m_closestHitFraction * reach,
                  callback.normal);
    hit.point = FromBullet(callback.point);
    return true;
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    return CollidersOf(OverlapBoxProxies(center, halfExtents, orientation, layerMask, triggers));
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    return CollidersOf(OverlapSphereProxies(position, radius, layerMask, triggers));
}

bool Physics::CheckBox(const Vector3& center, const Vector3& halfExtents,
                       const Quaternion& orientation, int layerMask,
                       QueryTriggerInteraction triggers) {
    // Runs the whole overlap and asks whether it is empty, so it costs about as much as
    // OverlapBox; the sphere check works the same way.
    return !OverlapBoxProxies(center, halfExtents, orientation, layerMask, triggers).empty();
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    return !OverlapSphereProxies(position, radius, layerMask, triggers).empty();
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Current().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsWorld::Current().GetIgnoreLayerCollision(layer1, layer2);
}

Vector3 Physics::gravity() {
    return PhysicsWorld::Current().settings().gravity;
}
void Physics::SetGravity(const Vector3& gravity) {
    // Written straight into the current world's settings, with no copy kept here; the other
    // setters do the same.
    PhysicsWorld::Current().settings().gravity = gravity;
}
bool Physics::queriesHitTriggers() {
    return PhysicsWorld::Current().settings().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
    PhysicsWorld::Current().settings().queriesHitTriggers = hit;
}
bool Physics::autoSyncTransforms() {
    return PhysicsWorld::Current().settings().autoSyncTransforms;
}
void Physics::SetAutoSyncTransforms(bool sync) {
    PhysicsWorld::Current().settings().autoSyncTransforms = sync;
}
void Physics::SyncTransforms() {
    // Calls the world's sync directly, whereas the queries go through SyncBeforeQuery.
    PhysicsWorld::Current().SyncTransforms();
}

} // namespace engine
