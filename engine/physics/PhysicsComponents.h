// engine/physics/PhysicsComponents.h
#pragma once

namespace engine {

// Names BoxCollider, SphereCollider, CapsuleCollider, Rigidbody and CharacterController
// for scene and template files.
void RegisterPhysicsComponents();

} // namespace engine
