/*
 * Moves an object along a navigation mesh towards a destination, using a Detour path corridor.
 * SetDestination only records the goal and marks a search as pending; Tick then makes sure the
 * agent is on a mesh, runs the search and steers along the corridor's corners. The corridor is the
 * agent's position on the mesh, and the transform is set from it, baseOffset higher. The
 * remembered feet position tells moves made from outside from the agent's own. A changed surface
 * version makes the binding invalid, after which the agent is placed again and a journey under way
 * is searched anew.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourNode.h>
#include <recastnavigation/DetourPathCorridor.h>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"

namespace engine {

namespace {

constexpr int MaxPathPolys = 1024;
constexpr int SteerCorners = 16;
// Also the size of the polygon buffer in Corners, which caps every corner request.
constexpr int ReportCorners = 256;
// Closer than this to where it should stop, the agent is there.
constexpr float ArriveSlack = 1e-3f;
// A move of the object bigger than float noise from parent transforms (1 mm).
constexpr float OutsideMoveSqr = 1e-6f;
// How far off the mesh an agent is still put onto it, nearest reach first.
constexpr float PlaceReach[] = {0.5f, 2.0f};
// How far from a destination the mesh is searched for the point to head for.
constexpr float DestinationReach[] = {1.0f, 4.0f, 16.0f};

static_assert(sizeof(Vector3) == 3 * sizeof(float), "Detour reads a Vector3 as float[3]");
Vector3 FromArray(const float* p) {
    return {p[0], p[1], p[2]};
}
const float* AsArray(const Vector3& v) {
    return &v.x;
}

bool Project(const NavMeshData& mesh, const Vector3& point, std::span<const float> reaches,
             NavPoint& out) {
    const float up = mesh.settings().agentHeight;
    // The first reach that finds anything wins, so a wide search runs only when the narrow ones
    // fail. The box is one agent height up and down whatever the reach.
    for (const float r : reaches)
        if (mesh.FindNearest(point, {r, up, r}, out)) return true;
    return false;
}

bool EndsPath(const unsigned char* flags, int count) {
    // Detour sets the end flag on the last corner only when the list reaches the target; a list
    // cut short by the buffer lacks it.
    return count > 0 && (flags[count - 1] & DT_STRAIGHTPATH_END);
}

// Length of the way from `from` through the corners to the target (straight to it when
// the corners stop short of the end).
float WayLength(const Vector3& from, const float* verts, const unsigned char* flags, int count,
                const Vector3& target) {
    float total = 0;
    Vector3 previous = from;
    for (int i = 0; i < count; ++i) {
        const Vector3 c = FromArray(verts + i * 3);
        total += Vector3::Distance(previous, c);
        previous = c;
    }
    if (!EndsPath(flags, count)) total += Vector3::Distance(previous, target);
    return total;
}

Vector3 PointAlong(const Vector3& from, const float* verts, const unsigned char* flags, int count,
                   const Vector3& target, float distance) {
    // Follows the same line WayLength measures. On the x axis with corners at 3 and 8, a distance
    // of 5 uses up 3, then goes 2 / 5 of the next segment and stops at 5.
    Vector3 previous = from;
    // Returns true once the wanted point lies on this segment, with the point left in previous;
    // otherwise takes the segment's length off the distance and goes on.
    auto advance = [&](const Vector3& next) {
        const float segment = Vector3::Distance(previous, next);
        if (segment >= distance) {
            // A zero-length segment met with no distance left would divide 0 by 0, so its end is
            // taken as it is.
            previous =
                segment > 0 ? Vector3::LerpUnclamped(previous, next, distance / segment) : next;
            return true;
        }
        distance -= segment;
        previous = next;
        return false;
    };
    for (int i = 0; i < count; ++i)
        if (advance(FromArray(verts + i * 3))) return previous;
    if (!EndsPath(flags, count)) advance(target);
    // A distance longer than the whole way ends on the last point.
    return previous;
}

// Out of reach, Detour ends the path on the explored polygon whose entry looked best to
// its heuristic, which can be a side of an enclosure far from the goal. Every polygon the
// search touched is reachable, so pick the one with the point nearest the goal and follow
// the search's parent links back to the start.
int NearestReachable(const NavMeshData& mesh, const Vector3& goal, dtPolyRef* path, int count,
                     Vector3& target) {
    const dtNavMeshQuery& query = mesh.query();
    // The pool holds the nodes of the latest search, so this must run right after findPath, before
    // another search on the same query replaces them.
    const dtNodePool& pool = *query.getNodePool();
    const dtNode* best = nullptr;
    float bestSqr = Mathf::Infinity;
    // Detour numbers nodes from 1. Index 0 means none and yields null, which is also what ends the
    // walks along the parent links below.
    for (int i = 1; i <= pool.getNodeCount(); ++i) {
        const dtNode* node = pool.getNodeAtIdx(static_cast<unsigned>(i));
        float closest[3];
        if (!node->id ||
            dtStatusFailed(query.closestPointOnPoly(node->id, AsArray(goal), closest, nullptr)))
            continue;
        const float sqr = (FromArray(closest) - goal).sqrMagnitude();
        if (sqr < bestSqr) {
            bestSqr = sqr;
            best = node;
            target = FromArray(closest);
        }
    }
    int length = 0;
    // Counts the chain first, since the path must fit the caller's buffer of MaxPathPolys entries.
    for (const dtNode* n = best; n; n = pool.getNodeAtIdx(n->pidx)) ++length;
    if (!best || length > MaxPathPolys) {
        // Too far to keep whole: Detour's own end will do.
        float closest[3];
        if (dtStatusSucceed(
                query.closestPointOnPoly(path[count - 1], AsArray(goal), closest, nullptr)))
            target = FromArray(closest);
        return count;
    }
    // The links lead from the best polygon back to the start, so the array is filled from its end
    // to put the start first.
    const dtNode* n = best;
    for (int i = length - 1; i >= 0; --i, n = pool.getNodeAtIdx(n->pidx)) path[i] = n->id;
    return length;
}

} // namespace

NavMeshAgent::NavMeshAgent() = default;
// Destroying the corridor needs the full dtPathCorridor type, which is included here.
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::Reflect(FieldVisitor& v) {
    // Only the settings are visited after the base class; the route, the velocity and the mesh
    // binding are not.
    Behaviour::Reflect(v);
    v("speed", speed);
    v("angularSpeed", angularSpeed);
    v("acceleration", acceleration);
    v("stoppingDistance", stoppingDistance);
    v("baseOffset", baseOffset);
    v("autoBraking", autoBraking);
    v("updateRotation", updateRotation);
}

void NavMeshAgent::Awake() {
    // Registration lasts from Awake to OnDestroy. Disabling drops the route and the binding but
    // does not remove the agent from the system.
    NavigationSystem::Of(gameObject().world()).Add(*this);
}

void NavMeshAgent::OnDisable() {
    ResetPath();
    Unbind();
}

void NavMeshAgent::OnDestroy() {
    NavigationSystem::Of(gameObject().world()).Remove(*this);
}

// ---- placing on the mesh -----------------------------------------------------------------

const NavMeshData* NavMeshAgent::Mesh() const {
    // The binding holds only while the surface exists, is active and still has the version the
    // agent was bound to. Otherwise polygon references in the corridor may be stale, and callers
    // get null.
    const NavMeshSurface* s = surface_.Get();
    if (!s || !corridor_ || !s->isActiveAndEnabled() || s->version() != meshVersion_)
        return nullptr;
    return s->data();
}

bool NavMeshAgent::isOnNavMesh() const {
    return Mesh() != nullptr;
}

Vector3 NavMeshAgent::Feet() const {
    // The mesh point under the object: with the object at height 1 and baseOffset 1, the feet are
    // at 0.
    return transform().position() - Vector3::up * baseOffset;
}

void NavMeshAgent::PlaceFeet(const Vector3& feet) {
    transform().SetPosition(feet + Vector3::up * baseOffset);
    placedFeet_ = Feet(); // read back: a parent's transform may round it
}

NavMeshSurface* NavMeshAgent::LocateNear(const Vector3& point, NavPoint& out) const {
    const NavigationSystem& system = NavigationSystem::Of(gameObject().world());
    for (const float reach : PlaceReach)
        if (NavMeshSurface* s = system.Locate(point, reach, out)) return s;
    return nullptr;
}

void NavMeshAgent::BindTo(NavMeshSurface& surface, const NavPoint& point) {
    // Created on the first binding and reused afterwards, with room for the longest path a search
    // may return.
    if (!corridor_) {
        corridor_ = std::make_unique<dtPathCorridor>();
        corridor_->init(MaxPathPolys);
    }
    surface_ = &surface;
    meshVersion_ = surface.version();
    corridor_->reset(point.poly, AsArray(point.position));
    // Snaps the object onto the mesh, so binding can shift it by up to the search reach.
    PlaceFeet(point.position);
    hasPath_ = false;
    // A new mesh or a jump: the old corridor means nothing here, search again.
    pathPending_ = following_;
}

// following_ is left alone on purpose: when the agent finds a mesh again, BindTo turns it into a
// new search. The corridor object is kept, but Mesh() returns null without a surface.
void NavMeshAgent::Unbind() {
    surface_.Reset();
    hasPath_ = false;
    velocity_ = Vector3::zero;
}

bool NavMeshAgent::EnsureOnMesh() {
    const Vector3 feet = Feet();
    if (const NavMeshData* mesh = Mesh()) {
        // Not moved by anyone else since PlaceFeet, so the corridor is still right and nothing
        // needs doing.
        if ((feet - placedFeet_).sqrMagnitude() <= OutsideMoveSqr) return true;
        // Moved from outside by a short way: slide the corridor along and keep the route.
        corridor_->movePosition(AsArray(feet), &mesh->query(), &mesh->filter());
        const Vector3 reached = FromArray(corridor_->getPos());
        // Accepts the slide if it ended within 1 cm of the feet, measured flat because height is
        // corrected below. If an edge held the corridor back further than that, the agent is
        // located afresh instead.
        if (Vector3(reached.x - feet.x, 0, reached.z - feet.z).sqrMagnitude() < 1e-4f) {
            Vector3 p = reached;
            float h;
            if (mesh->HeightAt(corridor_->getFirstPoly(), p, h)) p.y = h;
            PlaceFeet(p);
            return true;
        }
    }
    NavPoint point;
    if (NavMeshSurface* s = LocateNear(feet, point)) {
        BindTo(*s, point);
        return true;
    }
    Unbind();
    return false;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    NavPoint point;
    NavMeshSurface* s = LocateNear(position, point);
    // A failed warp leaves the position and the current route as they were.
    if (!s) return false;
    // Must come before BindTo, which would otherwise see following_ still set and search again for
    // the old destination.
    ResetPath();
    BindTo(*s, point);
    return true;
}

// ---- paths -------------------------------------------------------------------------------

bool NavMeshAgent::SetDestination(const Vector3& target) {
    destination_ = target;
    if (!isActiveAndEnabled()) {
        Debug::LogWarningFormat("SetDestination on the disabled agent of \"{}\"", GetName());
        return false;
    }
    if (!EnsureOnMesh()) {
        Debug::LogWarningFormat("SetDestination: \"{}\" is not on a navigation mesh", GetName());
        return false;
    }
    NavPoint end;
    // Fails when no mesh lies within the widest reach of the target; a route already under way is
    // not cancelled by that.
    if (!Project(*Mesh(), target, DestinationReach, end)) return false;
    following_ = true;
    // The search waits for the next Tick, so several calls before it cost a single search, for the
    // last destination.
    pathPending_ = true;
    return true;
}

// Ends the journey but keeps the agent on its mesh, so a later SetDestination can start at once.
void NavMeshAgent::FailPath() {
    status_ = NavMeshPathStatus::Invalid;
    following_ = false;
    hasPath_ = false;
    velocity_ = Vector3::zero;
    remaining_ = 0;
}

void NavMeshAgent::ComputePath() {
    // Cleared before anything can fail, so a failed search is not repeated every tick.
    pathPending_ = false;
    const NavMeshData& mesh = *Mesh();
    NavPoint end;
    // Projected again because the mesh may have been rebuilt since SetDestination, which makes its
    // polygon reference unusable.
    if (!Project(mesh, destination_, DestinationReach, end)) return FailPath();
    dtPolyRef path[MaxPathPolys];
    int count = 0;
    const dtStatus status =
        mesh.query().findPath(corridor_->getFirstPoly(), end.poly, corridor_->getPos(),
                              AsArray(end.position), &mesh.filter(), path, &count, MaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return FailPath();
    Vector3 target = end.position;
    // When the goal can't be reached, Detour still succeeds but its path ends on another polygon.
    const bool partial = path[count - 1] != end.poly;
    if (partial) count = NearestReachable(mesh, end.position, path, count, target);
    corridor_->setCorridor(AsArray(target), path, count);
    status_ = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    pathEnd_ = target;
    hasPath_ = true;
    following_ = true;

    float verts[SteerCorners * 3];
    unsigned char flags[SteerCorners];
    const int n = Corners(verts, flags, SteerCorners);
    // Makes the remaining distance available before the first step. Past the sixteenth corner it
    // counts a straight line to the target, so on a winding route it can be too short.
    remaining_ = WayLength(FromArray(corridor_->getPos()), verts, flags, n, target);
}

int NavMeshAgent::Corners(float* verts, unsigned char* flags, int max) const {
    const NavMeshData* mesh = Mesh();
    if (!mesh) return 0;
    // Detour writes one polygon per corner here, hence the cap on max below.
    dtPolyRef polys[ReportCorners];
    return corridor_->findCorners(verts, flags, polys, std::min(max, ReportCorners), &mesh->query(),
                                  &mesh->filter());
}

std::vector<Vector3> NavMeshAgent::PathCorners() const {
    std::vector<Vector3> out;
    if (!hasPath_ || !Mesh()) return out;
    std::vector<float> verts(ReportCorners * 3);
    std::vector<unsigned char> flags(ReportCorners);
    const int n = Corners(verts.data(), flags.data(), ReportCorners);
    // The list starts at the agent and, if the corners were cut short, ends with the target.
    out.push_back(FromArray(corridor_->getPos()));
    for (int i = 0; i < n; ++i) out.push_back(FromArray(&verts[static_cast<std::size_t>(i) * 3]));
    if (!EndsPath(flags.data(), n)) out.push_back(FromArray(corridor_->getTarget()));
    return out;
}

void NavMeshAgent::ResetPath() {
    following_ = false;
    pathPending_ = false;
    hasPath_ = false;
    velocity_ = Vector3::zero;
    remaining_ = 0;
    // Shrinks the corridor to the polygon the agent stands on and keeps its position. One that has
    // never been placed has no polygon to keep, so it is skipped.
    if (corridor_ && corridor_->getPathCount() > 0)
        corridor_->reset(corridor_->getFirstPoly(), corridor_->getPos());
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    // The route stays, so clearing the flag resumes it, accelerating from rest.
    isStopped_ = stopped;
    if (stopped) velocity_ = Vector3::zero;
}

// ---- moving ------------------------------------------------------------------------------

void NavMeshAgent::Tick(float dt) {
    if (!EnsureOnMesh()) {
        velocity_ = Vector3::zero;
        return;
    }
    // Before steering, so a new destination takes effect in the same tick and the old route gets
    // no extra step.
    if (pathPending_) ComputePath();
    if (hasPath_)
        Steer(dt);
    else
        velocity_ = Vector3::zero;
}

void NavMeshAgent::Steer(float dt) {
    const NavMeshData& mesh = *Mesh();
    float verts[SteerCorners * 3];
    unsigned char flags[SteerCorners];
    const int n = Corners(verts, flags, SteerCorners);
    const Vector3 position = FromArray(corridor_->getPos());
    const Vector3 target = FromArray(corridor_->getTarget());
    const float remaining = WayLength(position, verts, flags, n, target);
    // Negative when the agent is already inside the stopping distance.
    const float toStop = remaining - stoppingDistance;

    // Stopped or without time passing, the agent stays put, but the remaining distance is still
    // refreshed.
    if (isStopped_ || (dt <= 0.0f && toStop > ArriveSlack)) {
        velocity_ = Vector3::zero;
        remaining_ = remaining;
        return;
    }
    // Within the slack the last sliver is covered at once, so the agent ends on the point.
    float current = 0;
    float step = std::max(toStop, 0.0f);
    if (toStop > ArriveSlack) {
        // Braking caps the speed at what can still be shed in the distance left, v = sqrt(2ad):
        // with acceleration 8 and 4 units to go that is sqrt(64) = 8, with 1 unit to go only 4.
        float desired = speed;
        if (autoBraking && acceleration > 0.0f)
            desired = std::min(desired, std::sqrt(2.0f * acceleration * toStop));
        // Speed changes by at most acceleration * dt: from rest with 8 and dt 0.1 it reaches 0.8,
        // a step of 0.08. An acceleration of 0 or less means the desired speed at once.
        current = acceleration > 0.0f
                      ? Mathf::MoveTowards(velocity_.magnitude(), desired, acceleration * dt)
                      : desired;
        step = current * dt;
    }
    const bool arriving = step >= toStop;
    // Cuts an overshooting step to the stopping point: with 0.3 to go, a step of 0.5 becomes 0.3.
    if (arriving) step = std::max(toStop, 0.0f);

    // Points at the next corner and only gives the velocity its direction; the step itself follows
    // the line and may go round that corner.
    const Vector3 heading = (n > 0 ? FromArray(verts) : target) - position;
    MoveTo(mesh, PointAlong(position, verts, flags, n, target, step));
    if (arriving) {
        // Normally reports the stopping distance. An agent that began closer, say 1 unit away with
        // a stopping distance of 2, reports 1.
        Arrive(std::min(remaining, stoppingDistance));
        return;
    }
    velocity_ = heading.normalized() * current;
    remaining_ = remaining - step;
    Turn(dt);
}

void NavMeshAgent::MoveTo(const NavMeshData& mesh, const Vector3& goal) {
    corridor_->movePosition(AsArray(goal), &mesh.query(), &mesh.filter());
    // Read back because Detour keeps the move on the walkable surface, so the agent may end short
    // of the goal. If HeightAt fails, the corridor's own height is used.
    Vector3 p = FromArray(corridor_->getPos());
    float h;
    if (mesh.HeightAt(corridor_->getFirstPoly(), p, h)) p.y = h;
    PlaceFeet(p);
}

void NavMeshAgent::Arrive(float remaining) {
    velocity_ = Vector3::zero;
    remaining_ = remaining;
    hasPath_ = false;
    // Without this, a later rebinding would start a new search for a place already reached.
    following_ = false;
    corridor_->reset(corridor_->getFirstPoly(), corridor_->getPos());
}

void NavMeshAgent::Turn(float dt) {
    // Height is left out so that the agent turns only about the vertical and does not tilt on
    // slopes.
    const Vector3 flat(velocity_.x, 0.0f, velocity_.z);
    // Below 1e-4 units per second there is no usable direction to face, so the rotation stays.
    if (!updateRotation || flat.sqrMagnitude() < 1e-8f) return;
    Transform& t = transform();
    t.SetRotation(
        Quaternion::RotateTowards(t.rotation(), Quaternion::LookRotation(flat), angularSpeed * dt));
}

} // namespace engine
