/*
 * Finds where a segment first enters a box, sphere or capsule by solving in the shape's own frame.
 * RayTargetOf copies the dimensions out of the Bullet shape once; RayShape then carries each
 * segment into local space, picks the solver by kind and rotates the normal back. Fractions need
 * no conversion, because a rigid pose does not change them. On a miss the caller's hit is left
 * untouched.
 */
#include "engine/physics/RayShapes.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Clips the segment against the three pairs of faces; the last pair to be entered gives the hit.
// With half extent 1, x from -3 and delta 4, the x pair spans 0.5 to 1, so the hit is at 0.5 with
// normal -x.
bool RayBox(const btVector3& half, const btVector3& from, const btVector3& delta, float maxFraction,
            RayShapeHit& hit) {
    float enter = 0.0f, leave = maxFraction;
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // Parallel to these faces: dividing would blow up, so the start alone decides whether the
        // segment can be between them.
        if (std::fabs(delta[i]) < 1e-12f) {
            if (from[i] < -half[i] || from[i] > half[i]) return false;
            continue;
        }
        float t0 = (-half[i] - from[i]) / delta[i], t1 = (half[i] - from[i]) / delta[i];
        float s = -1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.0f;
        }
        // Strictly greater than the initial 0, so a pair already entered at the start, or one
        // whose face the start lies on, never supplies the normal.
        if (t0 > enter) {
            enter = t0;
            axis = i;
            sign = s;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (axis < 0) return false; // starts inside
    hit.fraction = enter;
    hit.normal = btVector3(0, 0, 0);
    hit.normal[axis] = sign;
    return true;
}

// Nearest entry into the sphere, if the segment starts outside it.
bool RaySphere(const btVector3& center, float radius, const btVector3& from, const btVector3& delta,
               float maxFraction, RayShapeHit& hit) {
    // Solves a*t*t + 2*b*t + c = 0; keeping b halved removes the usual factors 2 and 4. From x -3
    // with delta 4 and radius 1: a 16, b -12, c 8, disc 16, so t is (12 - 4) / 16 = 0.5.
    const btVector3 m = from - center;
    const float c = m.dot(m) - radius * radius;
    if (c <= 0.0f) return false;
    const float a = delta.dot(delta);
    const float b = m.dot(delta);
    // Heading away or sideways from outside can never reach the sphere, and a zero delta would
    // divide by zero below.
    if (b >= 0.0f || a <= 0.0f) return false;
    const float disc = b * b - a * c;
    if (disc < 0.0f) return false;
    const float t = (-b - std::sqrt(disc)) / a;
    if (t < 0.0f || t > maxFraction) return false;
    hit.fraction = t;
    hit.normal = (m + delta * t).normalized();
    return true;
}

bool RayCapsule(int upAxis, float halfHeight, float radius, const btVector3& from,
                const btVector3& delta, float maxFraction, RayShapeHit& hit) {
    btVector3 top(0, 0, 0);
    top[upAxis] = halfHeight;
    const btVector3 bottom = -top;
    // Inside: closer to the axis segment than the radius.
    const float along = std::clamp(from[upAxis], -halfHeight, halfHeight);
    btVector3 nearest(0, 0, 0);
    nearest[upAxis] = along;
    if ((from - nearest).length2() <= radius * radius) return false;

    bool found = false;
    RayShapeHit best;
    best.fraction = maxFraction;
    // The side: the cylinder around the axis, between the ends.
    const int u = (upAxis + 1) % 3, v = (upAxis + 2) % 3;
    // Only motion across the axis can reach the side; with next to none, the end spheres decide
    // alone.
    const float a = delta[u] * delta[u] + delta[v] * delta[v];
    if (a > 1e-12f) {
        const float b = from[u] * delta[u] + from[v] * delta[v];
        const float c = from[u] * from[u] + from[v] * from[v] - radius * radius;
        const float disc = b * b - a * c;
        if (disc >= 0.0f) {
            const float t = (-b - std::sqrt(disc)) / a;
            const float h = from[upAxis] + delta[upAxis] * t;
            // The quadratic is for an endless cylinder, so a hit beyond the ends is dropped and
            // left to the spheres.
            if (t >= 0.0f && t <= best.fraction && h >= -halfHeight && h <= halfHeight) {
                best.fraction = t;
                best.normal = btVector3(0, 0, 0);
                best.normal[u] = from[u] + delta[u] * t;
                best.normal[v] = from[v] + delta[v] * t;
                best.normal.normalize();
                found = true;
            }
        }
    }
    RayShapeHit end;
    // Whole spheres are enough: their inner halves lie within the capsule, and the start is known
    // to be outside it, so the nearest entry is on the real surface. Passing best.fraction as the
    // limit keeps a farther sphere from replacing a nearer hit.
    for (const btVector3& center : {top, bottom})
        if (RaySphere(center, radius, from, delta, best.fraction, end)) {
            best = end;
            found = true;
        }
    if (found) hit = best;
    return found;
}

} // namespace

RayTarget RayTargetOf(const btCollisionShape& shape, const btTransform& pose) {
    RayTarget target;
    target.pose = pose;
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        target.kind = RayTarget::Kind::Box;
        // Bullet stores box extents shrunk by the collision margin; this getter adds it back,
        // giving the full size.
        target.size = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        break;
    case SPHERE_SHAPE_PROXYTYPE:
        target.kind = RayTarget::Kind::Sphere;
        target.size.setX(static_cast<const btSphereShape&>(shape).getRadius());
        break;
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        target.kind = RayTarget::Kind::Capsule;
        // The half height excludes the caps, as RayCapsule expects: it is the distance from the
        // middle to a cap centre.
        target.size = btVector3(capsule.getRadius(), capsule.getHalfHeight(), 0);
        target.upAxis = std::uint8_t(capsule.getUpAxis());
        break;
    }
    default:
        break;
    }
    return target;
}

bool RayShape(const RayTarget& target, const btVector3& from, const btVector3& delta,
              float maxFraction, RayShapeHit& hit) {
    const btTransform& pose = target.pose;
    const btVector3 localFrom = pose.invXform(from);
    // A direction takes the rotation only, not the translation; the transpose of a rotation is its
    // inverse.
    const btVector3 localDelta = pose.getBasis().transpose() * delta;
    bool found = false;
    switch (target.kind) {
    case RayTarget::Kind::Box:
        found = RayBox(target.size, localFrom, localDelta, maxFraction, hit);
        break;
    case RayTarget::Kind::Sphere:
        found =
            RaySphere(btVector3(0, 0, 0), target.size.x(), localFrom, localDelta, maxFraction, hit);
        break;
    case RayTarget::Kind::Capsule:
        found = RayCapsule(target.upAxis, target.size.y(), target.size.x(), localFrom, localDelta,
                           maxFraction, hit);
        break;
    case RayTarget::Kind::None:
        return false;
    }
    if (found) hit.normal = pose.getBasis() * hit.normal;
    return found;
}

} // namespace engine
