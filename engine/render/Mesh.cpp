/*
 * Builds and edits triangle geometry on the CPU. The primitive generators feed a MeshBuilder,
 * mostly by mapping a unit (u, v) grid onto a surface, and the builder orients each triangle by
 * its normals. Append joins posed parts into one mesh and records their index ranges. Both routes
 * end in MarkChanged, because bounds and version are cached and do not follow edits to the arrays.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

SubMesh Mesh::GetSubMesh(std::size_t index) const {
    // With no ranges listed, any index gets the whole index buffer; otherwise an index past the
    // end throws.
    if (subMeshes.empty()) return {0, std::uint32_t(indices.size())};
    return subMeshes.at(index);
}

void Mesh::MarkChanged() {
    if (vertices.empty()) {
        bounds_ = Bounds();
    } else {
        // Starts from a real vertex, not from zero, so a mesh lying away from the origin does not
        // get a box stretched to reach it.
        Vector3 lo = vertices.front(), hi = vertices.front();
        for (const Vector3& v : vertices) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        bounds_ = Bounds::FromMinMax(lo, hi);
    }
    ++version_;
}

void Mesh::Append(const Mesh& part, const Matrix4x4& pose, bool mergeIntoLast) {
    // An empty list stands for one range over everything. That range is written down before
    // another is added, or the existing triangles would belong to no sub-mesh once the list has an
    // entry.
    if (subMeshes.empty() && !indices.empty())
        subMeshes.push_back({0, std::uint32_t(indices.size())});
    // A part's indices count from its own first vertex: after 100 existing vertices its index 3
    // becomes 103.
    const auto base = std::uint32_t(vertices.size());
    // Normals go through the inverse transpose so a squashed part still lights correctly.
    const Matrix4x4 normalMatrix = pose.inverse().transpose();
    for (std::size_t i = 0; i < part.vertices.size(); ++i) {
        vertices.push_back(pose.MultiplyPoint3x4(part.vertices[i]));
        normals.push_back(i < part.normals.size()
                              ? normalMatrix.MultiplyVector(part.normals[i]).normalized()
                              : Vector3::up);
        uv.push_back(i < part.uv.size() ? part.uv[i] : Vector2::zero);
        if (!colors.empty() || !part.colors.empty()) {
            // Colours are optional, so the first coloured part may follow uncoloured vertices,
            // which are padded with white to keep the arrays parallel. The current vertex is
            // already pushed, hence the minus one: after 8 plain vertices the size is 9, the
            // padding fills 8 and the next line adds the ninth.
            colors.resize(vertices.size() - 1, Color32(255, 255, 255, 255));
            colors.push_back(i < part.colors.size() ? part.colors[i] : Color32(255, 255, 255, 255));
        }
    }
    const auto first = std::uint32_t(indices.size());
    for (const std::uint32_t index : part.indices) indices.push_back(base + index);
    // A mirroring pose turns the winding inside out; flip it back.
    if (pose.determinant() < 0)
        for (std::size_t t = first; t + 2 < indices.size(); t += 3)
            std::swap(indices[t + 1], indices[t + 2]);
    const auto count = std::uint32_t(indices.size()) - first;
    // Extending the last range relies on it ending where the new indices begin: {0, 36} with 36
    // more becomes {0, 72}.
    if (mergeIntoLast && !subMeshes.empty())
        subMeshes.back().indexCount += count;
    else
        subMeshes.push_back({first, count});
    MarkChanged();
}

Bounds TransformBounds(const Bounds& local, const Matrix4x4& m) {
    // The box around a transformed box: the centre moves, the extents spread over the
    // absolute values of the matrix's axes.
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    Vector3 e;
    // Absolute values stop opposite signs from cancelling. A unit cube turned 45 degrees about y
    // gets 0.707 * 0.5 + 0.707 * 0.5 = 0.707 as its x and z extents, up from 0.5.
    for (int row = 0; row < 3; ++row)
        e[row] = std::fabs(m(row, 0)) * local.extents.x + std::fabs(m(row, 1)) * local.extents.y +
                 std::fabs(m(row, 2)) * local.extents.z;
    Bounds out;
    out.center = c;
    out.extents = e;
    return out;
}

namespace {

// In PrimitiveType's order, because names and enum values are converted by index in both
// directions.
constexpr std::array<std::string_view, 6> primitiveNames = {"Cube",     "Plane",  "Quad",
                                                            "Cylinder", "Sphere", "Capsule"};

// Grows a single mesh vertex by vertex. Finish moves the mesh out and leaves the builder without
// one, so it has to be the last call.
class MeshBuilder {
public:
    std::uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& t) {
        mesh_->vertices.push_back(p);
        mesh_->normals.push_back(n);
        mesh_->uv.push_back(t);
        return std::uint32_t(mesh_->vertices.size() - 1);
    }
    // Winds the triangle so it faces along its vertices' normals; generators then need
    // not track the orientation of every strip by hand.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& v = mesh_->vertices;
        const auto& n = mesh_->normals;
        const Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        if (face.sqrMagnitude() < 1e-14f)
            return; // degenerate (a pole of a sphere): nothing to draw
        // Summing the three normals judges a curved patch by its average direction, so no single
        // corner decides.
        if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
    }
    // Takes the corners in order around the edge. Where two neighbours coincide, as at a pole, one
    // of the two triangles is dropped and the other still closes the surface.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A grid of (columns + 1) x (rows + 1) vertices from `point(u, v)`, u and v in 0..1.
    template <class F>
    void Grid(int columns, int rows, F&& point) {
        const auto base = std::uint32_t(mesh_->vertices.size());
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c) {
                const float u = float(c) / float(columns), v = float(r) / float(rows);
                const auto [p, n] = point(u, v);
                Vertex(p, n, {u, v});
            }
        // Each row has one more vertex than it has cells. With 24 columns the stride is 25, so the
        // cell at row 1, column 2 starts at base + 27. On a closed shape the first and last
        // columns share positions but keep u = 0 and u = 1, so a texture does not run backwards
        // across the seam.
        const auto stride = std::uint32_t(columns + 1);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                const std::uint32_t i = base + std::uint32_t(r) * stride + std::uint32_t(c);
                Quad(i, i + 1, i + 1 + stride, i + stride);
            }
    }
    void Disc(float y, float radius, int segments, const Vector3& normal) {
        const std::uint32_t centre = Vertex({0, y, 0}, normal, {0.5f, 0.5f});
        const auto base = std::uint32_t(mesh_->vertices.size());
        // The rim's first point is repeated at the end, so the last triangle can use s + 1 without
        // wrapping round.
        for (int s = 0; s <= segments; ++s) {
            const float a = Mathf::PI * 2.0f * float(s) / float(segments);
            const float x = std::cos(a), z = std::sin(a);
            Vertex({x * radius, y, z * radius}, normal, {0.5f + x * 0.5f, 0.5f + z * 0.5f});
        }
        for (int s = 0; s < segments; ++s)
            Triangle(centre, base + std::uint32_t(s), base + std::uint32_t(s) + 1);
    }
    std::shared_ptr<Mesh> Finish() {
        mesh_->MarkChanged();
        return std::move(mesh_);
    }

private:
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
};

struct PointNormal {
    Vector3 p, n;
};

// v runs from pole to pole: 0 gives phi = -90 degrees at the bottom, 0.5 the equator and 1 the
// top. The normal is the unit direction from the centre, so the radius and offset affect only the
// position.
PointNormal OnSphere(float u, float v, float radius, float yOffset) {
    const float theta = u * Mathf::PI * 2.0f, phi = (v - 0.5f) * Mathf::PI;
    const Vector3 n{std::cos(phi) * std::cos(theta), std::sin(phi),
                    std::cos(phi) * std::sin(theta)};
    return {n * radius + Vector3{0, yOffset, 0}, n};
}

std::shared_ptr<Mesh> BuildCube() {
    MeshBuilder b;
    const Vector3 axes[3] = {Vector3::right, Vector3::up, Vector3::forward};
    // Each face gets four vertices of its own, 24 in all, because a cube corner needs a different
    // normal for each face it touches.
    for (int axis = 0; axis < 3; ++axis)
        for (const float sign : {1.0f, -1.0f}) {
            const Vector3 n = axes[axis] * sign;
            // The other two axes span the face: for axis 1 (up), s lies along forward and t along
            // right.
            const Vector3 s = axes[(axis + 1) % 3] * 0.5f, t = axes[(axis + 2) % 3] * 0.5f;
            const Vector3 c = n * 0.5f;
            const std::uint32_t a = b.Vertex(c - s - t, n, {0, 0});
            const std::uint32_t bb = b.Vertex(c + s - t, n, {1, 0});
            const std::uint32_t cc = b.Vertex(c + s + t, n, {1, 1});
            const std::uint32_t d = b.Vertex(c - s + t, n, {0, 1});
            b.Quad(a, bb, cc, d);
        }
    return b.Finish();
}

std::shared_ptr<Mesh> BuildCylinder(int segments) {
    MeshBuilder b;
    b.Grid(segments, 1, [](float u, float v) {
        const float a = u * Mathf::PI * 2.0f;
        const Vector3 n{std::cos(a), 0, std::sin(a)};
        return PointNormal{n * 0.5f + Vector3{0, v * 2.0f - 1.0f, 0}, n};
    });
    // The discs bring their own rim vertices with vertical normals; sharing the wall's would
    // smooth the shading over the hard edge.
    b.Disc(1.0f, 0.5f, segments, Vector3::up);
    b.Disc(-1.0f, 0.5f, segments, Vector3::down);
    return b.Finish();
}

std::shared_ptr<Mesh> BuildCapsule(int segments, int capRows) {
    MeshBuilder b;
    // Lower cap, straight wall, upper cap: the caps are half spheres around y = -0.5 and 0.5.
    b.Grid(segments, capRows, [](float u, float v) { return OnSphere(u, v * 0.5f, 0.5f, -0.5f); });
    // The wall's normals are horizontal, as are the caps' at their equators, so the doubled rings
    // at the joints leave no shading edge.
    b.Grid(segments, 1, [](float u, float v) {
        const float a = u * Mathf::PI * 2.0f;
        const Vector3 n{std::cos(a), 0, std::sin(a)};
        return PointNormal{n * 0.5f + Vector3{0, v - 0.5f, 0}, n};
    });
    b.Grid(segments, capRows,
           [](float u, float v) { return OnSphere(u, 0.5f + v * 0.5f, 0.5f, 0.5f); });
    return b.Finish();
}

} // namespace

// On an unknown name `out` is left untouched, so a default put there beforehand survives.
bool ParsePrimitiveType(std::string_view name, PrimitiveType& out) {
    for (std::size_t i = 0; i < primitiveNames.size(); ++i)
        if (primitiveNames[i] == name) {
            out = PrimitiveType(i);
            return true;
        }
    return false;
}

std::string_view PrimitiveTypeName(PrimitiveType type) {
    return primitiveNames.at(std::size_t(type));
}

std::shared_ptr<Mesh> CreatePrimitiveMesh(PrimitiveType type, MeshDetail detail) {
    const bool low = detail == MeshDetail::Low;
    switch (type) {
    case PrimitiveType::Cube:
        return BuildCube();
    case PrimitiveType::Plane: {
        MeshBuilder b;
        b.Grid(10, 10, [](float u, float v) {
            return PointNormal{{(u - 0.5f) * 10.0f, 0, (v - 0.5f) * 10.0f}, Vector3::up};
        });
        return b.Finish();
    }
    case PrimitiveType::Quad: {
        MeshBuilder b;
        b.Grid(1, 1, [](float u, float v) {
            return PointNormal{{u - 0.5f, v - 0.5f, 0}, Vector3::back};
        });
        return b.Finish();
    }
    case PrimitiveType::Cylinder:
        return BuildCylinder(low ? 12 : 24);
    case PrimitiveType::Sphere: {
        MeshBuilder b;
        // Low detail makes 13 x 7 = 91 vertices against 25 x 17 = 425.
        b.Grid(low ? 12 : 24, low ? 6 : 16,
               [](float u, float v) { return OnSphere(u, v, 0.5f, 0.0f); });
        return b.Finish();
    }
    case PrimitiveType::Capsule:
        return low ? BuildCapsule(12, 3) : BuildCapsule(24, 8);
    }
    return BuildCube();
}

const std::shared_ptr<const Mesh>& SharedPrimitiveMesh(PrimitiveType type, MeshDetail detail) {
    // Built once and never written again, so sharing them between worlds is safe.
    constexpr std::size_t count = primitiveNames.size();
    // The first call builds every shape in both details, whichever one was asked for. High detail
    // fills slots 0 to 5 and low detail 6 to 11, so the low Sphere (4) is at 10. The array is
    // static, so returned references stay valid after the call.
    static const std::array<std::shared_ptr<const Mesh>, count* 2> meshes = [] {
        std::array<std::shared_ptr<const Mesh>, count * 2> out;
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = CreatePrimitiveMesh(PrimitiveType(i), MeshDetail::High);
            out[count + i] = CreatePrimitiveMesh(PrimitiveType(i), MeshDetail::Low);
        }
        return out;
    }();
    return meshes.at(std::size_t(type) + (detail == MeshDetail::Low ? count : 0));
}

} // namespace engine
