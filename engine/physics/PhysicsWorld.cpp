/*
 * Mirrors colliders and rigid bodies into a Bullet world through proxies and runs the fixed step.
 * Solid colliders of a registered body join its compound; triggers, characters and unattached
 * colliders get a collision object of their own. Moved transforms, assigned shape fields and
 * bodies marked for rebuild are applied in a light pass before queries, while the step runs a full
 * pass that also compares layers, trigger state and body settings. Simulated poses are then
 * written back to the transforms, and contact messages go out last because they run game code.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/ProxyShapes.h"
#include "engine/physics/RayTree.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Keeps Bullet from pairing objects that can neither touch nor report: two static or
// kinematic solids, a trigger with nothing that moves, colliders of one body.
struct PairFilter final : btOverlapFilterCallback {
    // Group and mask must agree both ways, then the roles decide. A dynamic crate on a static
    // floor passes; a static trigger against a static wall does not, while the same trigger
    // against a character controller does, since the controller is a carrier.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto& a = *static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto& b = *static_cast<const btCollisionObject*>(p1->m_clientObject);
        const BodyProxy* bodyA = BodyOf(a);
        // The null check matters: two unattached colliders both give null and would otherwise
        // count as parts of one body.
        if (bodyA && bodyA == BodyOf(b)) return false;
        const ObjectRole ra = RoleOf(a), rb = RoleOf(b);
        if (ra.dynamic || rb.dynamic) return true;
        if (ra.trigger || rb.trigger) return ra.carrier || rb.carrier;
        return false;
    }

    static const BodyProxy* BodyOf(const btCollisionObject& o) {
        if (o.getUserIndex() == BodyObject)
            return static_cast<const BodyProxy*>(o.getUserPointer());
        const ColliderProxy* p = OwnProxyOf(o);
        return p ? p->attached : nullptr;
    }
};

} // namespace

// Member order matters: the dispatcher and the world keep pointers to the members above them, and
// destruction in reverse order takes the world down before what it points at.
struct PhysicsBackend {
    PairFilter filter;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Told of every object added, removed or moved below.
    RayTree rays;

    PhysicsBackend() {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Moved objects refresh their own boxes; the rest stay put.
        world.setForceUpdateAllAabbs(false);
    }
};

PhysicsWorld::PhysicsWorld()
    : backend_(std::make_unique<PhysicsBackend>()), contacts_(std::make_unique<ContactTracker>()) {
    // All bits set: every layer collides with every other until IgnoreLayerCollision clears a bit.
    layerMasks_.fill(~0u);
    backend_->world.setGravity(ToBullet(settings_.gravity));
}

PhysicsWorld::~PhysicsWorld() {
    // The Bullet world lets go of the objects first; the proxies own them.
    contacts_.reset();
    backend_.reset();
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
    return world.GetOrAddSystem<PhysicsWorld>();
}
PhysicsWorld& PhysicsWorld::Current() {
    return Of(World::Current());
}

btCollisionWorld& PhysicsWorld::bullet() {
    return backend_->world;
}
const btCollisionWorld& PhysicsWorld::bullet() const {
    return backend_->world;
}

// Updates the tree against the Bullet world but does not sync transforms, so moves not yet synced
// are missing from it.
const RayTree& PhysicsWorld::rayTree() {
    backend_->rays.Update(backend_->world);
    return backend_->rays;
}

// Writes both directions because PairFilter needs both masks to agree: ignoring 3 and 5 clears bit
// 5 of layer 3 and bit 3 of layer 5. Layers outside 0 to 31 change nothing.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto set = [&](int from, int to) {
        std::uint32_t& m = layerMasks_[std::size_t(from)];
        m = ignore ? m & ~(1u << to) : m | (1u << to);
    };
    set(a, b);
    set(b, a);
    // Objects already in Bullet keep the masks they were added with until the next full sync
    // notices this counter.
    ++matrixVersion_;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    // Wrapping b keeps the shift defined; 33 is answered as 1.
    return (CollisionMaskOf(a) & (1u << (b & 31))) == 0;
}

// ---- registration ------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& collider) {
    if (collider.proxy_) return;
    auto owned = std::make_unique<ColliderProxy>();
    ColliderProxy& p = *owned;
    // Ids count up and stay with the collider, unlike its index, which changes when a removal
    // moves it to another slot.
    p.id = nextId_++;
    p.collider = &collider;
    p.transform = &collider.transform();
    p.kind = KindOf(collider);
    p.index = proxies_.size();
    // The shape below is built from these values. Recording them also lets the next sync find no
    // difference and leave the collider alone.
    p.pose = ReadPose(*p.transform);
    p.params = ReadParams(p);
    p.isTrigger = IsTriggerNow(p);
    p.layer = collider.gameObject().layer();
    p.parent = p.transform->parent();
    collider.proxy_ = &p;
    proxies_.push_back(std::move(owned));
    p.shape = MakeShape(p.params, p.kind, p.pose.scale);
    // ProxyOf gets from a hit shape back to its collider through this pointer, so each newly made
    // shape needs it set.
    p.shape->setUserPointer(&p);
    // The body may not be registered yet. The collider then stands alone until
    // Register(Rigidbody&) marks attachments dirty and the next sync resolves them.
    if (Rigidbody* rb = collider.attachedRigidbody()) p.attached = rb->proxy_;
    Place(p);
    world_ = &collider.gameObject().world();
    Watch(*p.transform, &p, nullptr);
}

void PhysicsWorld::Unregister(Collider& collider) {
    ColliderProxy* p = collider.proxy_;
    if (!p) return;
    Unplace(*p);
    Unwatch(*p->transform, p, nullptr);
    if (p->reshaped) std::erase(reshaped_, p);
    // Copied out because the swap or the pop below destroys the proxy.
    const std::uint32_t id = p->id;
    const std::size_t index = p->index;
    collider.proxy_ = nullptr;
    // The last proxy fills the gap and must learn its new index: removing slot 1 of 4 moves slot 3
    // into slot 1.
    if (index + 1 != proxies_.size()) {
        proxies_[index] = std::move(proxies_.back());
        proxies_[index]->index = index;
    }
    proxies_.pop_back();
    // Last: the messages run game code, which may register or unregister more.
    contacts_->Forget(id);
    contacts_->Dispatch();
}

void PhysicsWorld::Register(Rigidbody& rb) {
    if (rb.proxy_) return;
    auto owned = std::make_unique<BodyProxy>();
    owned->rigidbody = &rb;
    owned->transform = &rb.transform();
    owned->index = bodies_.size();
    rb.proxy_ = owned.get();
    world_ = &rb.gameObject().world();
    Watch(*owned->transform, nullptr, owned.get());
    bodies_.push_back(std::move(owned));
    // No Bullet body exists yet. This flag sends the next sync through SyncProxies, which visits
    // every body and builds this one; it is not in rebuilds_, although its rebuild flag starts out
    // true.
    attachmentsDirty_ = true;
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b) return;
    // Kept in the component so that RebuildBody can hand the velocities on if the body is
    // registered again.
    if (b->body) {
        rb.velocity_ = FromBullet(b->body->getLinearVelocity());
        rb.angularVelocity_ = FromBullet(b->body->getAngularVelocity());
    }
    for (auto& p : proxies_) {
        if (p->attached != b) continue;
        // Unplace needs the old attachment to leave the compound; only with it cleared does Place
        // give the collider its own object.
        Unplace(*p);
        p->attached = nullptr;
        Place(*p);
    }
    if (b->body && b->body->isInWorld()) backend_->world.removeRigidBody(b->body.get());
    backend_->rays.MarkStale();
    Unwatch(*b->transform, nullptr, b);
    // Unplacing the members may have listed this body for a rebuild, and the list must not keep a
    // pointer to a destroyed proxy.
    std::erase(rebuilds_, b);
    const std::size_t index = b->index;
    rb.proxy_ = nullptr;
    if (index + 1 != bodies_.size()) {
        bodies_[index] = std::move(bodies_.back());
        bodies_[index]->index = index;
    }
    bodies_.pop_back();
    attachmentsDirty_ = true; // an outer body may take the colliders over
}

// ---- placing colliders in Bullet ---------------------------------------------------------

void PhysicsWorld::Place(ColliderProxy& p) {
    // Bullet's no-contact-response flag applies to a whole object, so a trigger under a body stays
    // out of the compound and the body remains solid.
    p.member = p.attached && !p.isTrigger && p.kind != ShapeKind::Character;
    if (p.member) {
        p.attached->members.push_back(&p);
        MarkRebuild(*p.attached);
    } else {
        PlaceOwnObject(p);
    }
}

// Undoes Place and leaves the proxy neither member nor owner of an object. It reads p.attached, so
// callers change that only afterwards.
void PhysicsWorld::Unplace(ColliderProxy& p) {
    backend_->rays.MarkStale();
    if (p.member) {
        BodyProxy& b = *p.attached;
        std::erase(b.members, &p);
        // Neither the compound nor the body may outlive the shape they point at.
        if (b.compound) b.compound->removeChildShape(p.shape.get());
        // A body with one centred collider uses that shape directly (see RebuildBody). It falls
        // back to its emptied compound and stays out of the world until it is rebuilt.
        if (b.body && b.body->getCollisionShape() == p.shape.get()) {
            if (b.body->isInWorld()) backend_->world.removeRigidBody(b.body.get());
            b.body->setCollisionShape(b.compound.get());
        } else if (b.body && b.body->isInWorld()) {
            // The compound has just lost a child and the world does not refresh all boxes by
            // itself.
            backend_->world.updateSingleAabb(b.body.get());
        }
        MarkRebuild(b);
        p.member = false;
    } else if (p.object) {
        backend_->world.removeCollisionObject(p.object.get());
        p.object.reset();
    }
}

void PhysicsWorld::PlaceOwnObject(ColliderProxy& p) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(p.shape.get());
    object->setUserPointer(&p);
    object->setUserIndex(ColliderObject);
    const bool character = p.kind == ShapeKind::Character;
    // Kinematic rather than static for whatever is expected to move: triggers, parts of a body,
    // characters and colliders already seen moving.
    const bool follows = p.isTrigger || p.attached || character || p.moved;
    int flags =
        follows ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (p.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    // Moving things stay awake so their pairs are looked at every step; still ones sleep
    // and cost nothing per step.
    object->forceActivationState(follows ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    object->setWorldTransform(ShapeTransform(p));
    // Set before the object is added, because adding it can already make the broadphase ask
    // PairFilter, which reads the role.
    p.role = {false, p.isTrigger, p.attached != nullptr || character};
    ++addedSinceOptimized_;
    backend_->rays.MarkStale();
    backend_->world.addCollisionObject(object.get(), int(1u << p.layer),
                                       int(CollisionMaskOf(p.layer)));
    p.object = std::move(object);
}

// The old shape must be out of Bullet before the assignment below destroys it. A proxy that was
// not placed stays unplaced.
void PhysicsWorld::RebuildShape(ColliderProxy& p) {
    const bool placed = p.member || p.object;
    if (placed) Unplace(p);
    p.shape = MakeShape(p.params, p.kind, p.pose.scale);
    p.shape->setUserPointer(&p);
    if (placed) Place(p);
}

void PhysicsWorld::ResolveAttachment(ColliderProxy& p) {
    // Stored even when the body turns out to be the same, or each full sync would see a reparent
    // again.
    p.parent = p.transform->parent();
    Rigidbody* rb = p.collider->attachedRigidbody();
    BodyProxy* b = rb ? rb->proxy_ : nullptr;
    if (b == p.attached) return;
    Unplace(p);
    p.attached = b;
    Place(p);
}

// ---- change tracking ---------------------------------------------------------------------

void PhysicsWorld::Watch(Transform& transform, ColliderProxy* collider, BodyProxy* body) {
    // One transform can carry several colliders and a body, so users are grouped by transform.
    // Each call also watches the transform once, matched by one Unwatch.
    TransformUsers& users = users_[&transform];
    if (collider) users.colliders.push_back(collider);
    if (body) users.bodies.push_back(body);
    transform.Watch();
}

void PhysicsWorld::Unwatch(Transform& transform, ColliderProxy* collider, BodyProxy* body) {
    const auto it = users_.find(&transform);
    if (it == users_.end()) return;
    // Null pointers are not stored, so whichever argument is null erases nothing.
    std::erase(it->second.colliders, collider);
    std::erase(it->second.bodies, body);
    if (it->second.colliders.empty() && it->second.bodies.empty()) users_.erase(it);
    transform.Unwatch();
}

void PhysicsWorld::NoteReshaped(ColliderProxy& proxy) {
    if (proxy.reshaped) return;
    proxy.reshaped = true;
    reshaped_.push_back(&proxy);
}

// A body whose compound changed is rebuilt before the next query, not only at the step.
void PhysicsWorld::MarkRebuild(BodyProxy& body) {
    // The flag also keeps a body from being listed twice. A body whose flag was set elsewhere is
    // not listed, which works because SyncProxies visits all bodies.
    if (body.rebuild) return;
    body.rebuild = true;
    rebuilds_.push_back(&body);
}

// A full sync reads everything: what was listed as changed is up to date after it.
void PhysicsWorld::ForgetChanges() {
    // Taken only to be dropped, so that the next light sync does not go through these moves again.
    if (world_) world_->TakeMovedTransforms(moved_);
    moved_.clear();
    for (ColliderProxy* p : reshaped_) p->reshaped = false;
    reshaped_.clear();
}

// Only what changed since the last sync: the colliders and bodies on moved transforms,
// the colliders whose shape fields were assigned, and the bodies those changes reshaped.
void PhysicsWorld::SyncChanged() {
    if (world_) world_->TakeMovedTransforms(moved_);
    for (Transform* t : moved_) {
        const auto it = users_.find(t);
        if (it == users_.end()) continue;
        // Colliders go first: one that changed may mark its body, which is then rebuilt right here
        // if it sits on the same transform.
        for (ColliderProxy* p : it->second.colliders) SyncProxy(*p, false);
        for (BodyProxy* b : it->second.bodies) SyncBody(*b, false);
    }
    moved_.clear();
    for (ColliderProxy* p : reshaped_) {
        p->reshaped = false;
        SyncProxy(*p, false);
    }
    reshaped_.clear();
    SyncRebuilds();
}

void PhysicsWorld::SyncRebuilds() {
    // A body may have been rebuilt earlier in this sync and still be listed; its cleared flag
    // keeps it from being rebuilt twice.
    for (std::size_t i = 0; i < rebuilds_.size(); ++i)
        if (rebuilds_[i]->rebuild) SyncBody(*rebuilds_[i], false);
    rebuilds_.clear();
}

// ---- syncing -----------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    // After a body comes or goes, a collider that did not move may have a new owner, so the list
    // of changes is not enough.
    if (attachmentsDirty_)
        SyncProxies(false);
    else
        SyncChanged();
    OptimizeGrownBroadphase();
}

void PhysicsWorld::SyncBeforeQuery() {
    if (settings_.autoSyncTransforms) SyncTransforms();
}

// Bullet's box trees grow one insertion at a time and come out lopsided: a ray then walks
// many more boxes than it crosses. Rebuilt whole once they have grown by a fair share, they
// stay balanced for the moves that follow (those refit in place).
void PhysicsWorld::OptimizeGrownBroadphase() {
    const std::size_t objects = proxies_.size() + bodies_.size();
    // At least 16 additions and a quarter of all objects: 40 objects need 16, 100 need 25.
    // Re-adding a rebuilt body counts too.
    if (addedSinceOptimized_ < 16 || addedSinceOptimized_ * 4 < objects) return;
    addedSinceOptimized_ = 0;
    backend_->broadphase.optimize();
}

// The order matters: colliders come before bodies because their changes mark bodies for rebuild,
// and the body loop then works off all marks, so the list can be cleared.
void PhysicsWorld::SyncProxies(bool full) {
    ForgetChanges();
    // Bullet keeps the group and mask given when an object is added, so a changed matrix means
    // adding everything again.
    if (full && matrixVersion_ != matrixSynced_) {
        matrixSynced_ = matrixVersion_;
        for (auto& p : proxies_)
            if (p->object) {
                Unplace(*p);
                Place(*p);
            }
        for (auto& b : bodies_) b->rebuild = true;
    }
    if (attachmentsDirty_) {
        attachmentsDirty_ = false;
        for (std::size_t i = 0; i < proxies_.size(); ++i) ResolveAttachment(*proxies_[i]);
    }
    for (std::size_t i = 0; i < proxies_.size(); ++i) SyncProxy(*proxies_[i], full);
    for (std::size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i], full);
    rebuilds_.clear();
}

void PhysicsWorld::SyncProxy(ColliderProxy& p, bool full) {
    if (full) {
        if (p.transform->parent() != p.parent) ResolveAttachment(p);
        const bool trigger = IsTriggerNow(p);
        const int layer = p.collider->gameObject().layer();
        if (trigger != p.isTrigger || layer != p.layer) {
            // Placed anew because both values decide where it goes: a solid member that becomes a
            // trigger leaves the compound for its own object.
            Unplace(p);
            p.isTrigger = trigger;
            p.layer = layer;
            Place(p);
        }
    }
    const Pose pose = ReadPose(*p.transform);
    const ShapeParams params = ReadParams(p);
    const bool moved = !SamePose(pose, p.pose);
    const bool reshaped = !(params == p.params);
    if (!moved && !reshaped) return;
    // Scale is built into the shape, so a new scale needs a new shape, while a plain move only
    // needs a new transform.
    const bool rescaled = pose.scale.x != p.pose.scale.x || pose.scale.y != p.pose.scale.y ||
                          pose.scale.z != p.pose.scale.z;
    // Stored before RebuildShape, which builds from these recorded values.
    p.pose = pose;
    p.params = params;
    if (reshaped || rescaled) {
        RebuildShape(p);
        return;
    }
    if (p.member) {
        // Moving with its body keeps the offset; anything else changes the compound.
        if (p.transform != p.attached->transform) MarkRebuild(*p.attached);
        return;
    }
    if (!p.object) return;
    if (!p.moved && p.object->isStaticObject()) {
        // A collider that moves once (a door, a lift) probably moves again: make it
        // kinematic so bodies it touches wake up.
        p.moved = true;
        p.object->setCollisionFlags(
            (p.object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
            btCollisionObject::CF_KINEMATIC_OBJECT);
        p.object->forceActivationState(DISABLE_DEACTIVATION);
    }
    p.object->setWorldTransform(ShapeTransform(p));
    // Only this object's box is refreshed, since the forced update of all boxes is switched off.
    backend_->world.updateSingleAabb(p.object.get());
    backend_->rays.NoteMoved(*p.object);
}

void PhysicsWorld::SyncBody(BodyProxy& b, bool full) {
    const Rigidbody& rb = *b.rigidbody;
    if (full && b.body && !b.rebuild) {
        // Bullet filters a body as one object, so it carries the layers of all its parts: a body
        // on layer 0 with a collider on layer 3 gets group 1 | 8 = 9.
        int group = int(1u << rb.gameObject().layer()),
            mask = int(CollisionMaskOf(rb.gameObject().layer()));
        for (const ColliderProxy* m : b.members) {
            group |= int(1u << m->layer);
            mask |= int(CollisionMaskOf(m->layer));
        }
        b.rebuild = rb.isKinematic != b.kinematic || rb.mass != b.mass ||
                    rb.constraints != b.constraints || group != b.group || mask != b.mask;
        // Gravity alone can be changed in place, without taking the body out of the world.
        if (!b.rebuild && (rb.useGravity != b.useGravity || !(settings_.gravity == b.gravity))) {
            b.useGravity = rb.useGravity;
            b.gravity = settings_.gravity;
            b.body->setGravity(ToBullet(rb.useGravity ? settings_.gravity : Vector3::zero));
        }
    }
    // The flag starts true and only RebuildBody, which creates the Bullet body, clears it. Past
    // this point b.body is therefore never null.
    if (b.rebuild) {
        RebuildBody(b);
        return;
    }
    const Pose pose = ReadPose(*b.transform);
    if (SamePose(pose, b.pose)) return;
    b.pose = pose;
    const btTransform t = BodyTransform(pose);
    b.body->setWorldTransform(t);
    // A kinematic body keeps its old interpolation pose, since Bullet derives its velocity from
    // the distance between the two.
    if (!b.kinematic) {
        // Teleported: no sweep from the old place, and it should react where it landed.
        b.body->setInterpolationWorldTransform(t);
        b.body->activate(true);
    }
    backend_->world.updateSingleAabb(b.body.get());
    backend_->rays.NoteMoved(*b.body);
}

void PhysicsWorld::RebuildBody(BodyProxy& b) {
    btDiscreteDynamicsWorld& world = backend_->world;
    Rigidbody& rb = *b.rigidbody;
    // Shape, mass and filter are changed with the body outside the world; it is added again at the
    // end.
    if (b.body && b.body->isInWorld()) world.removeRigidBody(b.body.get());
    backend_->rays.MarkStale();
    b.pose = ReadPose(*b.transform);
    const btTransform bodyT = BodyTransform(b.pose);
    const btTransform toLocal = bodyT.inverse();

    auto compound = std::make_unique<btCompoundShape>(true, int(b.members.size()));
    b.group = int(1u << rb.gameObject().layer());
    b.mask = int(CollisionMaskOf(rb.gameObject().layer()));
    // Ends up as the last child's offset and matters only with a single member. The limit is on a
    // squared length, so 1e-12 means a millionth of a unit; w may be near 1 or -1, both meaning no
    // rotation.
    btTransform only = btTransform::getIdentity();
    for (ColliderProxy* m : b.members) {
        m->pose = ReadPose(*m->transform);
        only = toLocal * ShapeTransform(*m);
        compound->addChildShape(only, m->shape.get());
        b.group |= int(1u << m->layer);
        b.mask |= int(CollisionMaskOf(m->layer));
    }
    // One collider centred on the body is used as it is: Bullet's continuous collision
    // (below) only works for convex shapes, and this is the common crate or can.
    const bool centred =
        only.getOrigin().length2() < 1e-12f && std::fabs(only.getRotation().getW()) > 1.0f - 1e-7f;
    btCollisionShape* shape = compound.get();
    if (b.members.size() == 1 && centred) shape = b.members.front()->shape.get();

    // Must be worked out before the next line overwrites the old kinematic state.
    const bool wakes = b.body && b.kinematic && !rb.isKinematic;
    b.kinematic = rb.isKinematic;
    b.mass = rb.mass;
    b.constraints = rb.constraints;
    b.useGravity = rb.useGravity;
    b.gravity = settings_.gravity;
    // Bullet reads zero mass as immovable, so a simulated body gets at least a tiny one.
    const float mass = b.kinematic ? 0.0f : std::max(rb.mass, 1e-6f);
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) {
        // Without shapes there is nothing to compute inertia from, and Bullet takes zero as unable
        // to turn. A mass of 2 gets 0.2 per axis instead.
        if (compound->getNumChildShapes() > 0)
            shape->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
    }

    // Created once and reused by later rebuilds, so a simulated body keeps its velocity through
    // them. Velocities set before that wait in the component and are cleared once handed over.
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(BodyObject);
        b.body->setLinearVelocity(ToBullet(rb.velocity_));
        b.body->setAngularVelocity(ToBullet(rb.angularVelocity_));
        rb.velocity_ = rb.angularVelocity_ = Vector3::zero;
    } else {
        b.body->setCollisionShape(shape);
        b.body->setMassProps(mass, inertia);
    }
    // A body let go by code starts with what was pushed into it since (a throw's impulse).
    if (wakes) {
        b.body->setLinearVelocity(ToBullet(rb.velocity_));
        b.body->setAngularVelocity(ToBullet(rb.angularVelocity_));
        rb.velocity_ = rb.angularVelocity_ = Vector3::zero;
    }
    // Fast small bodies would step through thin floors and shelves: sweep a sphere that
    // fits inside the body whenever one step moves it further than that sphere is wide.
    if (!b.kinematic && shape->isConvex()) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size = hi - lo;
        // The thinnest side decides: bounds of 2 by 0.4 by 1 give a threshold of 0.2 and a sphere
        // radius of 0.18.
        const float inner = std::min({size.x(), size.y(), size.z()}) * 0.5f;
        b.body->setCcdMotionThreshold(inner);
        b.body->setCcdSweptSphereRadius(inner * 0.9f);
    } else {
        // Zero turns the sweep off, which a reused body may still have on from an earlier convex
        // shape.
        b.body->setCcdMotionThreshold(0.0f);
    }
    // Destroys the previous compound, so it has to come after the body was given its new shape.
    b.compound = std::move(compound);
    b.body->updateInertiaTensor();
    b.body->setWorldTransform(bodyT);
    b.body->setInterpolationWorldTransform(bodyT);
    // Replaces all flags, including the static one Bullet sets for zero mass, so a kinematic body
    // is not static as well.
    b.body->setCollisionFlags(b.kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0);
    b.body->forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b.body->setDeactivationTime(0);
    b.body->setFlags(b.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);

    // Gives the factor for one axis: 0 when frozen, 1 when free. FreezeRotation yields (0, 0, 0),
    // and the body cannot be turned by contacts.
    auto frozen = [&](RigidbodyConstraints c) { return HasAny(b.constraints, c) ? 0.0f : 1.0f; };
    b.body->setLinearFactor({frozen(RigidbodyConstraints::FreezePositionX),
                             frozen(RigidbodyConstraints::FreezePositionY),
                             frozen(RigidbodyConstraints::FreezePositionZ)});
    b.body->setAngularFactor({frozen(RigidbodyConstraints::FreezeRotationX),
                              frozen(RigidbodyConstraints::FreezeRotationY),
                              frozen(RigidbodyConstraints::FreezeRotationZ)});

    // A kinematic body is not dynamic but still a carrier, so triggers report it. As with
    // colliders, the role must be set before adding.
    b.role = {!b.kinematic, false, true};
    ++addedSinceOptimized_;
    world.addRigidBody(b.body.get(), b.group, b.mask);
    // Adding a body can give it the world's gravity, which is refreshed only at the start of a
    // step, so the current setting is applied afterwards.
    b.body->setGravity(ToBullet(b.useGravity ? settings_.gravity : Vector3::zero));
    b.rebuild = false;
}

// ---- the step ----------------------------------------------------------------------------

void PhysicsWorld::FixedStep(float dt) {
    if (dt <= 0.0f) return;
    backend_->world.setGravity(ToBullet(settings_.gravity));
    // The full pass also guarantees that every body has its Bullet body, which the loop below
    // dereferences unchecked.
    SyncProxies(true);
    OptimizeGrownBroadphase();
    for (auto& b : bodies_) {
        btRigidBody& body = *b->body;
        if (!b->kinematic && body.isActive()) {
            const Rigidbody& rb = *b->rigidbody;
            // Dividing keeps the velocity from changing sign however strong the drag: with dt
            // 0.02, drag 1 leaves about 98 percent and drag 100 leaves a third.
            if (rb.drag > 0.0f)
                body.setLinearVelocity(body.getLinearVelocity() * (1.0f / (1.0f + dt * rb.drag)));
            if (rb.angularDrag > 0.0f)
                body.setAngularVelocity(body.getAngularVelocity() *
                                        (1.0f / (1.0f + dt * rb.angularDrag)));
        }
        // Recorded before the step because the solver changes velocities on impact.
        b->preStepVelocity = FromBullet(body.getLinearVelocity());
        // Falling asleep in this step does not keep it from moving in it.
        if (!b->kinematic && body.isActive()) backend_->rays.NoteMoved(body);
    }
    // With zero substeps Bullet advances by exactly dt in one go, without accumulating time or
    // interpolating.
    backend_->world.stepSimulation(dt, 0);
    // Poses are written back first so that message handlers see where things ended up.
    WriteBack();
    contacts_->Collect(backend_->dispatcher);
    contacts_->Dispatch();
}

void PhysicsWorld::WriteBack() {
    for (auto& b : bodies_) {
        // Kinematic bodies follow their transform, not the other way round, and sleeping ones have
        // not moved.
        if (b->kinematic || !b->body->isActive()) continue;
        // Woken in the step by what hit it, so it may have moved.
        backend_->rays.NoteMoved(*b->body);
        const btTransform& t = b->body->getWorldTransform();
        b->transform->SetPositionAndRotation(FromBullet(t.getOrigin()),
                                             FromBullet(t.getRotation()));
        // Read back instead of copied from Bullet: SamePose is exact, and any rounding in the
        // transform would look like a teleport at the next sync. Members are refreshed for the
        // same reason, or they would mark the body for rebuild.
        b->pose = ReadPose(*b->transform);
        for (ColliderProxy* m : b->members) m->pose = ReadPose(*m->transform);
    }
}

CollisionFlags PhysicsWorld::MoveCharacter(CharacterController& controller, const Vector3& motion) {
    SyncBeforeQuery();
    ColliderProxy* p = controller.proxy_;
    Transform& t = controller.transform();
    // An unregistered controller has nothing to collide with and simply moves the whole way.
    if (!p) {
        t.SetPosition(t.position() + motion);
        return CollisionFlags::None;
    }
    CharacterMotor motor(backend_->world, *p, CollisionMaskOf(p->layer), controller);
    // The motor works from the capsule's centre: with center (0, 1, 0), a controller at (3, 0, 0)
    // starts from (3, 1, 0), and the offset is taken off again afterwards.
    const CharacterMotor::Result result = motor.Move(t.position() + controller.center, motion);
    t.SetPosition(result.position - controller.center);
    // Synced at once, so later queries and other characters meet it at its new place even with
    // autoSyncTransforms off.
    SyncProxy(*p, false);
    return result.flags;
}

} // namespace engine
