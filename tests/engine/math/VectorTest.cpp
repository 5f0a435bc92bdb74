// tests/engine/math/VectorTest.cpp
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

#include "MathTestSupport.h"

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using mathtest::Near;

namespace {

// The three cyclic products fix the handedness of the frame, and the swapped pair shows that
// reversing the operands negates the result. The numeric row guards the component formula: x is
// 2*6 - 3*5 = -3.
TEST(Vector3Frame, CrossOfRightAndUpIsForward) {
    EXPECT_EQ(Vector3::Cross(Vector3::right, Vector3::up), Vector3::forward);
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::forward), Vector3::right);
    EXPECT_EQ(Vector3::Cross(Vector3::forward, Vector3::right), Vector3::up);
    EXPECT_EQ(Vector3::Cross(Vector3::up, Vector3::right), Vector3::back);
    EXPECT_EQ(Vector3::Cross(Vector3(1, 2, 3), Vector3(4, 5, 6)), Vector3(-3, 6, -3));
}

// The tolerance lies between 5e-6 and 2e-5 per component. EXPECT_EQ on vectors goes through this
// ==, so the vector comparisons in these tests are approximate, while those on plain floats are
// exact.
TEST(Vector3Equality, ToleratesFloatNoiseOnly) {
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3 + 5e-6f));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3 + 2e-5f));
    EXPECT_TRUE(Vector2(1, 2) != Vector2(1, 2.001f));
    EXPECT_TRUE(Vector4(1, 2, 3, 4) == Vector4(1, 2, 3, 4 + 5e-6f));
}

// The cut-off lies between 5e-6 and 2e-5: below it the direction is taken as noise and zero is
// returned, above it the vector is scaled to full unit length.
TEST(Vector3Normalize, ShortVectorsBecomeZero) {
    EXPECT_EQ(Vector3(0, 3, 4).normalized(), Vector3(0, 0.6f, 0.8f));
    EXPECT_EQ(Vector3(0, 0, 5e-6f).normalized(), Vector3::zero);
    EXPECT_EQ(Vector3(0, 0, 2e-5f).normalized(), Vector3::forward);
    Vector3 v(10, 0, 0);
    // Normalize changes the vector in place, whereas normalized returns the result and leaves its
    // source alone.
    v.Normalize();
    EXPECT_EQ(v, Vector3::right);
    EXPECT_EQ(Vector2(3, 4).magnitude(), 5.0f);
    EXPECT_EQ(Vector2(1e-6f, 0).normalized(), Vector2::zero);
}

struct AngleCase {
    Vector3 from;
    Vector3 to;
    float angle;
    // Positive when the turn about up goes the way of a positive yaw, from forward to right.
    float signedAboutUp;
};

TEST(Vector3Angle, UnsignedAndSignedAboutAnAxis) {
    // Two rows have no natural sign. Opposite vectors have a zero cross product and must still
    // give +180, not 0; a zero vector has no direction and gives 0 for both angles.
    const AngleCase cases[] = {
        {Vector3::forward, Vector3::right, 90.0f, 90.0f},
        {Vector3::forward, Vector3::left, 90.0f, -90.0f},
        {Vector3::forward, Vector3::back, 180.0f, 180.0f},
        {Vector3::forward, Vector3(1, 0, 1), 45.0f, 45.0f},
        {Vector3::forward, Vector3::forward * 3.0f, 0.0f, 0.0f},
        {Vector3::zero, Vector3::right, 0.0f, 0.0f},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.to));
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::up), c.signedAboutUp, 1e-3f);
    }
    // In two dimensions there is no axis to pass: counterclockwise, from right to up, is positive.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right, Vector2::down), -90.0f, 1e-3f);
}

TEST(Vector3Projection, OntoNormalAndPlane) {
    const Vector3 v(3, 4, 5);
    // The normal need not be a unit vector. The dot product is 40 and the squared length 100, so
    // 0.4 times the normal gives 4 on y.
    EXPECT_EQ(Vector3::Project(v, Vector3(0, 10, 0)), Vector3(0, 4, 0));
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3(0, 10, 0)), Vector3(3, 0, 5));
    // A zero normal projects to nothing, and the plane version then returns the vector unchanged
    // instead of dividing by zero.
    EXPECT_EQ(Vector3::Project(v, Vector3::zero), Vector3::zero);
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::zero), v);
    EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up), Vector3(1, 1, 0));
}

TEST(Vector3Movement, LerpMoveTowardsClamp) {
    const Vector3 a(0, 0, 0), b(10, 0, 0);
    EXPECT_EQ(Vector3::Lerp(a, b, 0.25f), Vector3(2.5f, 0, 0));
    EXPECT_EQ(Vector3::Lerp(a, b, 1.5f), b);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 1.5f), Vector3(15, 0, 0));
    // The third argument is a distance, not a fraction: 4 units along the way gives x = 4. A step
    // longer than the gap ends on the target.
    EXPECT_EQ(Vector3::MoveTowards(a, b, 4.0f), Vector3(4, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards(a, b, 40.0f), b);
    // A negative step moves away from the target, so it is not clamped to 0.
    EXPECT_EQ(Vector3::MoveTowards(a, b, -1.0f), Vector3(-1, 0, 0));
    // The length of 50 is scaled down to 5 with the direction kept; the next vector is only 3 long
    // and stays as it is.
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 30, 40), 5.0f), Vector3(0, 3, 4));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 3, 0), 5.0f), Vector3(0, 3, 0));
    EXPECT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
    EXPECT_EQ(Vector3::Min(Vector3(1, 5, -2), Vector3(3, 2, -4)), Vector3(1, 2, -4));
    EXPECT_EQ(Vector3::Max(Vector3(1, 5, -2), Vector3(3, 2, -4)), Vector3(3, 5, -2));
    EXPECT_EQ(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 0, -1)), Vector3(2, 0, -3));
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero, Vector2(0, 10), 2.0f), Vector2(0, 2));
}

TEST(VectorConversions, IndexGlmAndDimensionChanges) {
    Vector3 v(1, 2, 3);
    // The index operator returns a writable reference, so this replaces z and the sum becomes 1 +
    // 2 + 7.
    v[2] = 7;
    EXPECT_EQ(v[0] + v[1] + v[2], 10.0f);
    EXPECT_EQ(Vector3::FromGlm(v.ToGlm()), v);
    EXPECT_EQ(Vector2::FromGlm(glm::vec2(4, 5)), Vector2(4, 5));
    EXPECT_EQ(Vector4::FromGlm(glm::vec4(1, 2, 3, 4))[3], 4.0f);
    // Widening fills z with 0 and narrowing drops it, so a trip through Vector2 loses depth.
    EXPECT_EQ(engine::ToVector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(engine::ToVector2(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1.0f), Vector4(1, 2, 3, 1));
    EXPECT_EQ(Vector4(1, 2, 3, 4).xyz(), Vector3(1, 2, 3));
    EXPECT_EQ(-Vector3(1, -2, 3) * 2.0f / 4.0f, Vector3(-0.5f, 1, -1.5f));
}

} // namespace
