/*
 * Checks mesh geometry without a renderer: the built-in primitives, appending one mesh to another,
 * and transforming bounds. Winding is tested by comparing each triangle's cross product with its
 * vertex normals, both for fresh primitives and for a mirrored copy. Sizes and index counts are
 * worked out from unit shapes, so a change to a primitive's dimensions also affects the append
 * tests.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

using namespace engine;

namespace {

// Size is the full extent at scale one, with 0 along the axis in which a flat shape has no
// thickness.
struct PrimitiveCase {
    PrimitiveType type;
    Vector3 size;
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, HasTheUsualSizeAndWellFormedTriangles) {
    // Both levels must fill the same box, so that swapping one for the other does not change an
    // object's size.
    for (const MeshDetail detail : {MeshDetail::High, MeshDetail::Low}) {
        SCOPED_TRACE(detail == MeshDetail::High ? "high detail" : "low detail");
        const auto mesh = CreatePrimitiveMesh(GetParam().type, detail);
        const Vector3 size = mesh->bounds().size();
        EXPECT_NEAR(size.x, GetParam().size.x, 1e-4f);
        EXPECT_NEAR(size.y, GetParam().size.y, 1e-4f);
        EXPECT_NEAR(size.z, GetParam().size.z, 1e-4f);
        EXPECT_TRUE(mesh->bounds().center == Vector3::zero);

        ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
        ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
        ASSERT_FALSE(mesh->indices.empty());
        ASSERT_EQ(mesh->indices.size() % 3, 0u);
        for (const Vector3& n : mesh->normals) ASSERT_NEAR(n.magnitude(), 1.0f, 1e-4f);
        // Culling keeps the faces wound clockwise from outside: the geometric normal by the
        // engine's (left-handed) cross product agrees with the vertex normals.
        for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
            const std::uint32_t a = mesh->indices[t], b = mesh->indices[t + 1],
                                c = mesh->indices[t + 2];
            // Stops the test before a bad index is used to read the vertex arrays below.
            ASSERT_LT(std::max({a, b, c}), mesh->vertices.size());
            const Vector3 face = Vector3::Cross(mesh->vertices[b] - mesh->vertices[a],
                                                mesh->vertices[c] - mesh->vertices[a]);
            // Vertex normals differ across a curved face, so their sum stands for its overall
            // direction. Only the sign of the dot product matters, but a triangle with no area
            // gives 0 and fails too.
            const Vector3 normal = mesh->normals[a] + mesh->normals[b] + mesh->normals[c];
            ASSERT_GT(Vector3::Dot(face, normal), 0.0f) << "triangle " << t / 3 << " faces inwards";
        }
    }
}

// Round shapes must save at least half of their indices at low detail. A cube has no curve to
// simplify, so its count must stay the same.
TEST(PrimitiveDetail, LowDetailIsCheaperOnlyWhereThereIsSomethingToSave) {
    for (const PrimitiveType type :
         {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder})
        EXPECT_LE(SharedPrimitiveMesh(type, MeshDetail::Low)->indices.size() * 2,
                  SharedPrimitiveMesh(type)->indices.size())
            << PrimitiveTypeName(type);
    EXPECT_EQ(SharedPrimitiveMesh(PrimitiveType::Cube, MeshDetail::Low)->indices.size(),
              SharedPrimitiveMesh(PrimitiveType::Cube)->indices.size());
}

// The last argument names each case after its shape, so a failure reads as Cube or Sphere and not
// as a number. Those names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveTest,
                         ::testing::Values(PrimitiveCase{PrimitiveType::Cube, {1, 1, 1}},
                                           PrimitiveCase{PrimitiveType::Plane, {10, 0, 10}},
                                           PrimitiveCase{PrimitiveType::Quad, {1, 1, 0}},
                                           PrimitiveCase{PrimitiveType::Cylinder, {1, 2, 1}},
                                           PrimitiveCase{PrimitiveType::Sphere, {1, 1, 1}},
                                           PrimitiveCase{PrimitiveType::Capsule, {1, 2, 1}}),
                         [](const auto& info) {
                             return std::string(PrimitiveTypeName(info.param.type));
                         });

TEST(PrimitiveNames, RoundTripAndRejectUnknown) {
    // Casts 0 to 5 to the enum, so the values have to stay contiguous from zero, and a new shape
    // needs a higher limit here.
    for (int i = 0; i < 6; ++i) {
        PrimitiveType parsed{};
        ASSERT_TRUE(ParsePrimitiveType(PrimitiveTypeName(PrimitiveType(i)), parsed));
        EXPECT_EQ(parsed, PrimitiveType(i));
    }
    // Matching is case-sensitive, and a failed parse must leave the caller's value as it was.
    PrimitiveType untouched = PrimitiveType::Sphere;
    EXPECT_FALSE(ParsePrimitiveType("cube", untouched));
    EXPECT_EQ(untouched, PrimitiveType::Sphere);
}

// The last argument of Append says whether the part joins the last sub-mesh. Cubes one and two end
// up in sub-mesh 0, and the third starts sub-mesh 1 right after their indices.
TEST(MeshAppend, PartsBecomeSubMeshesOrMergeIntoTheLast) {
    Mesh mesh;
    const Mesh& cube = *SharedPrimitiveMesh(PrimitiveType::Cube);
    mesh.Append(cube, Matrix4x4::Translate({2, 0, 0}), false);
    mesh.Append(cube, Matrix4x4::Translate({-2, 0, 0}), true);
    mesh.Append(cube, Matrix4x4::Translate({0, 3, 0}), false);
    ASSERT_EQ(mesh.subMeshCount(), 2u);
    EXPECT_EQ(mesh.GetSubMesh(0).firstIndex, 0u);
    EXPECT_EQ(mesh.GetSubMesh(0).indexCount, cube.indices.size() * 2);
    EXPECT_EQ(mesh.GetSubMesh(1).firstIndex, cube.indices.size() * 2);
    // Bounds cover all three unit cubes: x reaches 2 + 0.5 on both sides, and y runs from -0.5 to
    // 3 + 0.5.
    EXPECT_TRUE(mesh.bounds().min() == Vector3(-2.5f, -0.5f, -0.5f));
    EXPECT_TRUE(mesh.bounds().max() == Vector3(2.5f, 3.5f, 0.5f));
}

// A negative scale on one axis reverses the winding, so Append has to make up for it or culling
// would remove the outer faces.
TEST(MeshAppend, MirroredPartKeepsItsFacesOutwards) {
    Mesh mesh;
    mesh.Append(*SharedPrimitiveMesh(PrimitiveType::Cube), Matrix4x4::Scale({-1, 2, 1}), false);
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const Vector3& a = mesh.vertices[mesh.indices[t]];
        const Vector3 face = Vector3::Cross(mesh.vertices[mesh.indices[t + 1]] - a,
                                            mesh.vertices[mesh.indices[t + 2]] - a);
        ASSERT_GT(Vector3::Dot(face, mesh.normals[mesh.indices[t]]), 0.0f);
    }
}

TEST(TransformBounds, EnclosesARotatedScaledBox) {
    const Bounds local(Vector3::zero, {2, 1, 1});
    // Scale applies first and gives 2 x 3 x 1, then the quarter turn about y swaps x and z to 1 x
    // 3 x 2.
    const Matrix4x4 pose = Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), {1, 3, 1});
    const Bounds world = TransformBounds(local, pose);
    EXPECT_TRUE(world.center == Vector3(10, 0, 0));
    // The 2-long x side now runs along z; y is tripled.
    EXPECT_NEAR(world.size().x, 1.0f, 1e-4f);
    EXPECT_NEAR(world.size().y, 3.0f, 1e-4f);
    EXPECT_NEAR(world.size().z, 2.0f, 1e-4f);
}

} // namespace
