// tests/engine/math/Matrix4x4Test.cpp
#include "engine/math/Matrix4x4.h"

#include "MathTestSupport.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;
using mathtest::Near;
using mathtest::SameRotation;

namespace {

// A non-uniform, rotated, translated transform: catches order mistakes that identity hides.
class Matrix4x4Test : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so trs must stay below the three
    // values it is built from.
    const Vector3 position{3, -2, 7};
    const Quaternion rotation = Quaternion::Euler(20, 130, -35);
    const Vector3 scale{2, 0.5f, 3};
    const Matrix4x4 trs = Matrix4x4::TRS(position, rotation, scale);
};

TEST_F(Matrix4x4Test, TrsScalesThenRotatesThenTranslates) {
    const Vector3 p(1, 2, 3);
    // Scaling comes first, along the object's own axes; rotating first would stretch it along the
    // wrong ones. The expected value comes from the quaternion alone, so it does not lean on the
    // matrix code.
    const Vector3 expected = rotation * Vector3::Scale(p, scale) + position;
    EXPECT_TRUE(Near(trs.MultiplyPoint3x4(p), expected));
    EXPECT_TRUE(Near(trs.MultiplyPoint(p), expected));
    // A vector has no place in space, so the translation drops out.
    EXPECT_TRUE(Near(trs.MultiplyVector(p), rotation * Vector3::Scale(p, scale)));
    EXPECT_TRUE(Near(Vector4(trs * Vector4(p, 1.0f)).xyz(), expected));
    // A positive turn about x tips forward downwards, which fixes the sign convention.
    EXPECT_TRUE(
        Near(Matrix4x4::Rotate(Quaternion::Euler(90, 0, 0)).MultiplyVector(Vector3::forward),
             Vector3::down));
}

TEST_F(Matrix4x4Test, InverseRoundTripsAndDecomposes) {
    const Matrix4x4 inv = trs.inverse();
    const Vector3 p(-4, 5, 0.25f);
    EXPECT_TRUE(Near(inv.MultiplyPoint3x4(trs.MultiplyPoint3x4(p)), p));
    const Matrix4x4 product = trs * inv;
    for (int r = 0; r < 4; ++r) {
        // Looks at all 16 entries, so an error that happens to cancel for the single point above
        // still shows.
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(product(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
    }
    EXPECT_TRUE(Near(trs.GetPosition(), position));
    EXPECT_TRUE(SameRotation(trs.rotation(), rotation));
    // The fixture's scales are all positive; from the matrix alone, two negative scales could not
    // be told from a half turn.
    EXPECT_TRUE(Near(trs.lossyScale(), scale));
}

TEST_F(Matrix4x4Test, ProductComposesRightToLeft) {
    const Matrix4x4 parent = Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), Vector3::one);
    const Vector3 p(1, 2, 3);
    // The right-hand matrix acts first: p passes through trs and then through the parent.
    EXPECT_TRUE(
        Near((parent * trs).MultiplyPoint3x4(p), parent.MultiplyPoint3x4(trs.MultiplyPoint3x4(p))));
}

TEST(Matrix4x4Layout, ColumnMajorWithTranslationInLastColumn) {
    const Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t(2, 3), 3.0f);
    // Columns are stored one after another, so column 3, row 0 is at 3 * 4 + 0 = 12.
    EXPECT_EQ(t.data()[12], 1.0f);
    EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
    EXPECT_TRUE(Matrix4x4().isIdentity());
    EXPECT_TRUE(Matrix4x4::identity.isIdentity());
    EXPECT_EQ(Matrix4x4::zero.determinant(), 0.0f);
}

TEST(Matrix4x4Projection, PerspectiveMapsFrustumToGlClipCube) {
    const float fov = 60.0f, aspect = 2.0f, zNear = 0.5f, zFar = 100.0f;
    const Matrix4x4 proj = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
    // The field of view is vertical: at depth z the view reaches z * halfHeight upwards and aspect
    // times that sideways.
    const float halfHeight = std::tan(fov * 0.5f * engine::Mathf::Deg2Rad);
    // View space looks down +z.
    EXPECT_TRUE(Near(proj.MultiplyPoint({0, 0, zNear}), {0, 0, -1}));
    EXPECT_TRUE(Near(proj.MultiplyPoint({0, 0, zFar}), {0, 0, 1}));
    const float z = 10.0f;
    const Vector3 corner = proj.MultiplyPoint({z * halfHeight * aspect, z * halfHeight, z});
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
    // Positive w in front of the camera, so clipping keeps what is ahead.
    EXPECT_GT((proj * Vector4(0, 0, z, 1)).w, 0.0f);
}

TEST(Matrix4x4LookAt, PlacementAndViewAreInverses) {
    const Vector3 eye(2, 3, -4), target(5, 1, 6);
    const Matrix4x4 placement = Matrix4x4::LookAt(eye, target, Vector3::up);
    // The placement takes local space to the world: its origin goes to the eye and its +z points
    // at the target.
    EXPECT_TRUE(Near(placement.MultiplyPoint3x4(Vector3::zero), eye));
    EXPECT_TRUE(Near(placement.MultiplyVector(Vector3::forward), (target - eye).normalized()));

    const Matrix4x4 view = Matrix4x4::LookAtView(eye, target, Vector3::up);
    // The target lands straight ahead on the view axis at its distance.
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(target), {0, 0, Vector3::Distance(eye, target)}));
    // The view undoes the placement, so a point sent through both comes back unchanged.
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(placement.MultiplyPoint3x4({1, 2, 3})), {1, 2, 3}));
    // Straight down is the forward-parallel-to-up case; must stay finite.
    const Matrix4x4 down = Matrix4x4::LookAtView({0, 10, 0}, Vector3::zero, Vector3::up);
    // The turn about the view axis is a free choice here, so the check uses a point on that axis,
    // 10 units ahead.
    EXPECT_TRUE(Near(down.MultiplyPoint3x4(Vector3::zero), {0, 0, 10}));
}

} // namespace
