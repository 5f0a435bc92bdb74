// engine/render/Mesh.h
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// A range of the index buffer drawn with one material.
struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// Triangle geometry in the object's local space. Plain CPU data: the renderer uploads it
// on first use and again whenever `version` changes. Front faces wind clockwise as seen
// from outside, which is what the renderer culls by.
class Mesh final {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color32> colors; // optional; white when empty
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes; // empty: one sub-mesh over every index

    const Bounds& bounds() const { return bounds_; }
    std::size_t subMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    SubMesh GetSubMesh(std::size_t index) const;
    std::uint32_t version() const { return version_; }

    // Recomputes the bounds and bumps the version; call after editing the arrays.
    void MarkChanged();

    // Appends another mesh transformed by `pose` as a new sub-mesh, or into the last one
    // when `mergeIntoLast` is set (parts that share a material draw as one range).
    void Append(const Mesh& part, const Matrix4x4& pose, bool mergeIntoLast);

private:
    Bounds bounds_;
    std::uint32_t version_ = 0;
};

// The world box around a local box carried by a pose (exact for the box, not the mesh).
Bounds TransformBounds(const Bounds& local, const Matrix4x4& localToWorld);

enum class PrimitiveType { Cube, Plane, Quad, Cylinder, Sphere, Capsule };

// Parses "Cube", "Plane", ... (case-sensitive, as written in asset files).
bool ParsePrimitiveType(std::string_view name, PrimitiveType& out);
std::string_view PrimitiveTypeName(PrimitiveType type);

// How finely round shapes are divided. Low is for objects a few dozen pixels tall: a
// software rasteriser spends most of a crowded frame on the vertices of distant spheres.
enum class MeshDetail { High, Low };

// The built-in shapes, sized like the usual editor primitives: a unit cube, a 10x10 plane
// facing up, a unit quad facing -z, a cylinder and capsule 2 tall with radius 0.5, a
// sphere of radius 0.5, all centred on the origin.
std::shared_ptr<Mesh> CreatePrimitiveMesh(PrimitiveType type, MeshDetail detail = MeshDetail::High);
// One immutable shared copy of each shape and detail, built on first use.
const std::shared_ptr<const Mesh>& SharedPrimitiveMesh(PrimitiveType type,
                                                       MeshDetail detail = MeshDetail::High);

} // namespace engine
