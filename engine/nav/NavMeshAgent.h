// engine/nav/NavMeshAgent.h
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

class dtPathCorridor;

namespace engine {

class NavMeshData;
class NavMeshSurface;
struct NavPoint;
class NavigationSystem;

enum class NavMeshPathStatus { Complete, Partial, Invalid };

// Walks its object over a navigation mesh to a destination. The path is searched in
// the navigation system's next Update after SetDestination (the same frame when it is
// called from a component's Update), so pathPending reads true until then. The agent
// then follows the string-pulled corridor at `speed`, speeding up and braking at
// `acceleration`, and stops on the end point: there its velocity is exactly zero and
// the path is cleared. A destination it cannot reach sends it to the nearest reachable
// point (pathStatus Partial). No avoidance: agents pass through each other.
//
// The object's position is the agent's feet plus baseOffset along up; moving the object
// from outside puts the agent where it was moved (onto the mesh) and keeps its route.
class NavMeshAgent final : public Behaviour {
public:
    float speed = 3.5f;
    float angularSpeed = 120.0f; // degrees per second
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float baseOffset = 0.0f;
    bool autoBraking = true;
    bool updateRotation = true; // turns the object towards its motion

    NavMeshAgent();
    ~NavMeshAgent() override;

    // False when the agent is disabled, not on a mesh, or nothing of the mesh is near the
    // destination.
    bool SetDestination(const Vector3& target);
    Vector3 destination() const { return destination_; }

    bool pathPending() const { return pathPending_; }
    bool hasPath() const { return hasPath_; }
    NavMeshPathStatus pathStatus() const { return status_; }
    // Along the path, from the agent to the path's end; what was left when it stopped.
    float remainingDistance() const { return remaining_; }
    Vector3 pathEndPosition() const { return pathEnd_; }
    // The agent's position followed by the corners of the path to its end.
    std::vector<Vector3> PathCorners() const;

    Vector3 velocity() const { return velocity_; }
    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);
    bool isOnNavMesh() const;

    // Puts the agent on the mesh at the nearest point to `position` and drops its path.
    bool Warp(const Vector3& position);
    void ResetPath();

    void Reflect(FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class NavigationSystem;

    void Tick(float dt);
    const NavMeshData* Mesh() const;
    bool EnsureOnMesh();
    NavMeshSurface* LocateNear(const Vector3& point, NavPoint& out) const;
    void BindTo(NavMeshSurface& surface, const NavPoint& point);
    void Unbind();
    void ComputePath();
    void FailPath();
    void Steer(float dt);
    void MoveTo(const NavMeshData& mesh, const Vector3& goal);
    void Arrive(float remaining);
    void Turn(float dt);
    Vector3 Feet() const;
    void PlaceFeet(const Vector3& feet);
    int Corners(float* verts, unsigned char* flags, int max) const;

    std::unique_ptr<dtPathCorridor> corridor_;
    Handle<NavMeshSurface> surface_;
    std::uint32_t meshVersion_ = 0;
    Vector3 placedFeet_; // where the agent last put its feet, to notice outside moves

    Vector3 destination_;
    Vector3 pathEnd_;
    Vector3 velocity_;
    float remaining_ = 0;
    NavMeshPathStatus status_ = NavMeshPathStatus::Invalid;
    bool following_ = false; // a destination is set and not reached yet
    bool pathPending_ = false;
    bool hasPath_ = false;
    bool isStopped_ = false;
};

} // namespace engine
