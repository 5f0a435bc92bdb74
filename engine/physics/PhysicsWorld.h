// engine/physics/PhysicsWorld.h
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionWorld;
class btDiscreteDynamicsWorld;

namespace engine {

class CharacterController;
class Collider;
class ContactTracker;
class Rigidbody;
class Transform;
class World;
struct BodyProxy;
struct ColliderProxy;
struct PhysicsBackend;
class RayTree;

struct PhysicsSettings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    // Each query first picks up transforms moved since the last one. Turn off around a
    // batch of queries over a scene nobody moves, then call SyncTransforms yourself.
    bool autoSyncTransforms = true;
};

// One world's simulation: owns the Bullet world, the colliders and bodies registered in
// it, and raises the trigger and collision messages.
//
// Transforms stay the authority for everything but dynamic bodies: before each step and
// each query (and each character move) every collider whose world pose or shape fields
// changed is moved in Bullet. A query learns what changed from the world's list of moved
// transforms and the colliders' shape fields, so it costs nothing when nothing did. A dynamic body
// simulates in world space and writes its world pose back after each step; a change of its world
// pose from outside (code, a tween, a moving parent) teleports it, keeping its velocity, so a body
// meant to ride on something should be kinematic. Kinematic bodies follow their transform and push
// dynamic ones.
//
// Triggers report a pair only when at least one side belongs to a rigid body (kinematic or
// not) or is a character controller; two static colliders never do. Pairs are tracked per
// step. A trigger pair ends (OnTriggerExit) when the shapes part, or at once when either
// collider is disabled, its object deactivated or destroyed; the message goes to each side
// whose object is still active and not being destroyed. Messages reach every Behaviour of
// the collider's object and, if different, of its rigid body's object.
class PhysicsWorld final : public WorldSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Of(World& world);
    static PhysicsWorld& Current();

    PhysicsSettings& settings() { return settings_; }
    const PhysicsSettings& settings() const { return settings_; }
    LayerNames& layerNames() { return layerNames_; }
    const LayerNames& layerNames() const { return layerNames_; }

    // The layer collision matrix; symmetric, everything collides by default.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    std::uint32_t CollisionMaskOf(int layer) const { return layerMasks_[std::size_t(layer & 31)]; }

    // Brings Bullet up to date with the transforms and collider fields.
    void SyncTransforms();
    void SyncBeforeQuery();

    void FixedStep(float dt) override;

    std::size_t ColliderCount() const { return proxies_.size(); }
    std::size_t BodyCount() const { return bodies_.size(); }

    // ---- for the physics components and queries ----
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    CollisionFlags MoveCharacter(CharacterController& controller, const Vector3& motion);
    void NoteReshaped(ColliderProxy& proxy);
    btCollisionWorld& bullet();
    const btCollisionWorld& bullet() const;
    // What rays walk, brought up to date with Bullet first.
    const RayTree& rayTree();

private:
    // What reads one watched transform's pose.
    struct TransformUsers {
        std::vector<ColliderProxy*> colliders;
        std::vector<BodyProxy*> bodies;
    };

    void Watch(Transform& transform, ColliderProxy* collider, BodyProxy* body);
    void Unwatch(Transform& transform, ColliderProxy* collider, BodyProxy* body);
    void SyncChanged();
    void SyncRebuilds();
    void MarkRebuild(BodyProxy& body);
    void ForgetChanges();
    void SyncProxies(bool full);
    void OptimizeGrownBroadphase();
    void SyncProxy(ColliderProxy& proxy, bool full);
    void SyncBody(BodyProxy& body, bool full);
    void ResolveAttachment(ColliderProxy& proxy);
    void Place(ColliderProxy& proxy);
    void Unplace(ColliderProxy& proxy);
    void RebuildShape(ColliderProxy& proxy);
    void PlaceOwnObject(ColliderProxy& proxy);
    void RebuildBody(BodyProxy& body);
    void WriteBack();

    PhysicsSettings settings_;
    LayerNames layerNames_;
    std::array<std::uint32_t, 32> layerMasks_;
    std::uint32_t matrixVersion_ = 0, matrixSynced_ = 0;
    std::size_t addedSinceOptimized_ = 0;

    World* world_ = nullptr; // where the registered colliders and bodies live
    std::unordered_map<const Transform*, TransformUsers> users_;
    std::vector<Transform*> moved_;        // taken from the world before each query
    std::vector<ColliderProxy*> reshaped_; // shape fields assigned since the last sync
    std::vector<BodyProxy*> rebuilds_;     // compounds changed since the last sync

    std::unique_ptr<PhysicsBackend> backend_;
    std::unique_ptr<ContactTracker> contacts_;
    std::vector<std::unique_ptr<ColliderProxy>> proxies_;
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    std::uint32_t nextId_ = 1;
    bool attachmentsDirty_ = false;
};

} // namespace engine
