// tests/engine/math/QuaternionTest.cpp
#include "engine/math/Quaternion.h"

#include <cmath>
#include <random>

#include "MathTestSupport.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;
using mathtest::Near;
using mathtest::SameAngles;
using mathtest::SameRotation;

namespace {

// The frame every camera, transform and input number in the game relies on.
struct RotateCase {
    // Goes into the failure trace through SCOPED_TRACE, so a failing row can be told from the
    // others.
    const char* name;
    // Degrees about x, y and z in that order: pitch, yaw, roll.
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

// Together the rows fix the sign of each axis: positive pitch tips forward down, positive yaw
// swings it to the right, positive roll lifts right to up. In the last row the 90 roll first takes
// up to left, then the 90 yaw takes left to forward; with the yaw first, up would stay put and end
// at left.
const RotateCase kRotateCases[] = {
    {"pitch down", {90, 0, 0}, Vector3::forward, Vector3::down},
    {"pitch up", {-90, 0, 0}, Vector3::forward, Vector3::up},
    {"yaw right", {0, 90, 0}, Vector3::forward, Vector3::right},
    {"yaw left", {0, -90, 0}, Vector3::forward, Vector3::left},
    {"roll right to up", {0, 0, 90}, Vector3::right, Vector3::up},
    {"half turn", {0, 180, 0}, Vector3::forward, Vector3::back},
    // Z first: the roll leaves forward alone, then the pitch and yaw act on it.
    {"roll then pitch then yaw", {90, 90, 90}, Vector3::forward, Vector3::down},
    {"roll then yaw carries up to forward", {0, 90, 90}, Vector3::up, Vector3::forward},
};

TEST(QuaternionConventions, EulerRotatesTheAxesOfThisFrame) {
    for (const RotateCase& c : kRotateCases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected));
    }
}

// Euler takes its angles as x, y, z, but the product lists them as y, x, z. The rightmost factor
// acts first, so the vector is rolled by 60, pitched by 30 and then yawed by 45.
TEST(QuaternionConventions, EulerAppliesZThenXThenY) {
    const Quaternion composed = Quaternion::AngleAxis(45, Vector3::up) *
                                Quaternion::AngleAxis(30, Vector3::right) *
                                Quaternion::AngleAxis(60, Vector3::forward);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(30, 45, 60), composed));

    // Any other order gives a visibly different rotation, so the test above is not vacuous.
    const Quaternion xyz = Quaternion::AngleAxis(60, Vector3::forward) *
                           Quaternion::AngleAxis(45, Vector3::up) *
                           Quaternion::AngleAxis(30, Vector3::right);
    // The explicit tolerance of 1 means the two orders have to differ by far more than rounding
    // noise.
    EXPECT_FALSE(SameRotation(Quaternion::Euler(30, 45, 60), xyz, 1.0f));
}

// Both products use the same two quarter turns and differ only in operand order. Their results lie
// on different axes, so a swapped multiplication cannot pass.
TEST(QuaternionConventions, ProductAppliesRightOperandFirst) {
    const Quaternion yaw = Quaternion::Euler(0, 90, 0);
    const Quaternion pitch = Quaternion::Euler(90, 0, 0);
    // Pitch first turns forward to down; yaw leaves down alone.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward, Vector3::down));
    // Yaw first turns forward to right; pitch about x leaves right alone.
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::forward, Vector3::right));
}

struct EulerCase {
    Vector3 input;
    Vector3 expected;
};

// Different angle triples can describe one orientation, and this table pins which one comes back.
// Components are wrapped separately when pitch allows it, as with -10, 370, 0 becoming 350, 10, 0.
// The rows at 89 and 271 sit one degree away from the poles, where yaw and roll must still come
// back separately.
TEST(QuaternionEulerAngles, ReturnsEquivalentAnglesInZeroTo360) {
    const EulerCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-10, 370, 0}, {350, 10, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{10, 200, 300}, {10, 200, 300}},
        {{-45, -45, -45}, {315, 315, 315}},
        {{89, 10, 20}, {89, 10, 20}},
        {{271, 0, 0}, {271, 0, 0}},
        // Pitch past 90 is re-expressed with yaw and roll flipped by 180.
        {{100, 0, 0}, {80, 180, 180}},
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.input));
        const Vector3 e = Quaternion::Euler(c.input).eulerAngles();
        EXPECT_TRUE(SameAngles(e, c.expected));
        // The range is half open: a component that rounds up to 360 has to be returned as 0.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
    }
}

TEST(QuaternionEulerAngles, RandomRotationsRoundTrip) {
    // The fixed seed repeats the same sequence from run to run, so a failure can be reproduced.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> angle(-720.0f, 720.0f);
    for (int i = 0; i < 500; ++i) {
        // C++ does not specify which of the three draws becomes x, y or z. That is harmless here,
        // since the comparison below uses q itself and not the drawn angles.
        const Quaternion q = Quaternion::Euler(angle(rng), angle(rng), angle(rng));
        const Vector3 e = q.eulerAngles();
        // Compares orientations, not angles: inputs reach 720 degrees and pitch passes 90, so the
        // returned triple often differs from the drawn one while meaning the same rotation.
        ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.05f))
            << "euler " << e.x << " " << e.y << " " << e.z;
    }
}

// At a pitch of 90 or -90, yaw and roll turn about the same vertical line, so only their
// combination can be recovered. The convention tested here puts all of it in yaw and returns a
// roll of exactly 0.
TEST(QuaternionEulerAngles, GimbalLockKeepsTheRotation) {
    for (const Vector3 input :
         {Vector3(90, 30, 20), Vector3(-90, 30, 20), Vector3(90, 0, 0), Vector3(270, -40, 75)}) {
        SCOPED_TRACE(::testing::PrintToString(input));
        const Quaternion q = Quaternion::Euler(input);
        const Vector3 e = q.eulerAngles();
        EXPECT_FALSE(std::isnan(e.x) || std::isnan(e.y) || std::isnan(e.z));
        EXPECT_EQ(e.z, 0.0f);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 0.05f));
    }
    // Looking straight down, a roll works against the yaw, so 30 - 20 leaves a yaw of 10. Looking
    // straight up the two would add instead.
    EXPECT_TRUE(SameAngles(Quaternion::Euler(90, 30, 20).eulerAngles(), {90, 10, 0}));
}

TEST(QuaternionLookRotation, FacesTheGivenDirection) {
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::right) == Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::forward) == Quaternion::identity);
    // A half turn has w equal to 0, so q and -q are equally natural results. SameRotation accepts
    // both, while == would tell them apart.
    EXPECT_TRUE(
        SameRotation(Quaternion::LookRotation(Vector3::back), Quaternion::Euler(0, 180, 0)));
    // A vertical direction says nothing about yaw. These two lines pin it to 0 with no roll,
    // leaving a pitch of 90 for down and 270 for up.
    EXPECT_TRUE(SameAngles(Quaternion::LookRotation(Vector3::down).eulerAngles(), {90, 0, 0}));
    EXPECT_TRUE(SameAngles(Quaternion::LookRotation(Vector3::up).eulerAngles(), {270, 0, 0}));

    // The direction and the requested up are deliberately not perpendicular, so local up cannot
    // equal the requested one and has to be tilted to fit.
    const Vector3 dir = Vector3(3, -2, 5).normalized();
    const Vector3 up = Vector3(0.3f, 1, 0).normalized();
    const Quaternion q = Quaternion::LookRotation(dir, up);
    EXPECT_TRUE(Near(q * Vector3::forward, dir));
    // Local up stays in the plane of forward and the requested up, on its side.
    const Vector3 localUp = q * Vector3::up;
    // The cross product is the normal of the plane through dir and up, so a zero dot product puts
    // local up inside that plane. The next check rules out the upside-down solution, which lies in
    // the same plane.
    EXPECT_NEAR(Vector3::Dot(localUp, Vector3::Cross(dir, up).normalized()), 0.0f, 1e-5f);
    EXPECT_GT(Vector3::Dot(localUp, up), 0.0f);
}

TEST(QuaternionLookRotation, DegenerateInputsStayFinite) {
    // With no direction to face, the result is identity and not a quaternion of NaNs.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero) == Quaternion::identity);
    // Forward parallel to up: still faces forward, no NaN.
    const Quaternion q = Quaternion::LookRotation(Vector3(0, -3, 0), Vector3::down);
    EXPECT_TRUE(Near(q * Vector3::forward, Vector3::down));
    EXPECT_FALSE(std::isnan(q.x) || std::isnan(q.w));
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::back, Vector3::zero) * Vector3::forward,
                     Vector3::back));
}

TEST(QuaternionFromTo, MapsFromOntoTo) {
    const Vector3 pairs[][2] = {
        {Vector3::forward, Vector3::right}, {Vector3(1, 2, 3), Vector3(-2, 0.5f, 1)},
        {Vector3::forward, Vector3::back}, // antiparallel: any half turn will do
        {Vector3::up, Vector3::down},       {Vector3::right, Vector3::right * 4.0f},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(::testing::PrintToString(p[0]) + " -> " + ::testing::PrintToString(p[1]));
        // A rotation keeps length, so both sides are normalized before comparing. The pair right
        // and four times right therefore needs no turn at all.
        EXPECT_TRUE(
            Near(Quaternion::FromToRotation(p[0], p[1]) * p[0].normalized(), p[1].normalized()));
    }
    // A horizontal about-turn is a yaw, not a flip onto the head.
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::forward, Vector3::back) * Vector3::up,
                     Vector3::up));
}

TEST(QuaternionInterpolation, SlerpTakesTheShortArcAtConstantSpeed) {
    const Quaternion a = Quaternion::identity;
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    // This is the constant speed check: a quarter of 90 degrees is 22.5, whereas a normalized
    // linear blend would reach only about 21.6. At the midpoint both methods agree, so 0.5 alone
    // would not tell them apart.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    // Slerp clamps t to 1 and stops at b, while the unclamped form below carries on at the same
    // rate to 180 degrees.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    // b given with the opposite sign: still the 45 degree midpoint, not the 135 degree one.
    const Quaternion negB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 45, 0)));
    // Nearly identical inputs must not divide by sin(0).
    const Quaternion c = Quaternion::Euler(0, 0.001f, 0);
    const Quaternion mid = Quaternion::Slerp(a, c, 0.5f);
    EXPECT_FALSE(std::isnan(mid.w));
}

TEST(QuaternionInterpolation, RotateTowardsStepsByDegreesAndStops) {
    const Quaternion from = Quaternion::identity;
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(
        SameRotation(Quaternion::RotateTowards(from, to, 30.0f), Quaternion::Euler(0, 30, 0)));
    // The 90 degrees left are less than the step, so the target itself comes back with no
    // overshoot; == also checks that its sign is kept.
    EXPECT_TRUE(Quaternion::RotateTowards(from, to, 500.0f) == to);
}

TEST(QuaternionAngle, DegreesBetweenOrientations) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(10, 0, 0), Quaternion::Euler(-20, 0, 0)), 30.0f,
                1e-3f);
    // A yaw of 270 is 90 degrees the short way round, and that shorter angle is the one reported.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 270, 0)), 90.0f,
                1e-3f);
    // The zero must be exact. If rounding left the dot product one float step below 1, an arc
    // cosine would turn that into about 0.04 degrees.
    EXPECT_EQ(Quaternion::Angle(Quaternion::Euler(30, 40, 50), Quaternion::Euler(30, 40, 50)),
              0.0f);
    // Sign does not matter for the angle, though it does for ==.
    const Quaternion q = Quaternion::Euler(30, 40, 50);
    const Quaternion negQ{-q.x, -q.y, -q.z, -q.w};
    EXPECT_EQ(Quaternion::Angle(q, negQ), 0.0f);
    EXPECT_FALSE(q == negQ);
}

TEST(QuaternionAlgebra, InverseUndoesAndAngleAxisRoundTrips) {
    const Quaternion q = Quaternion::Euler(25, -70, 140);
    const Vector3 v(1, 2, 3);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity));

    float degrees = 0;
    Vector3 axis;
    // The axis is passed in with length 1.414 and comes back as a unit vector, so callers need not
    // normalize it first.
    Quaternion::AngleAxis(75, Vector3(1, 1, 0)).ToAngleAxis(degrees, axis);
    EXPECT_NEAR(degrees, 75.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3(1, 1, 0).normalized()));

    // A zero axis and a zero quaternion hold no direction to normalize; both fall back to identity
    // instead of dividing by zero.
    EXPECT_TRUE(Quaternion::AngleAxis(45, Vector3::zero) == Quaternion::identity);
    EXPECT_TRUE(Quaternion::Normalize({0, 0, 0, 0}) == Quaternion::identity);
    // The length here is the square root of 8, so normalizing gives about 0.707 for y and w.
    const Quaternion n = Quaternion{0, 2, 0, 2}.normalized();
    EXPECT_NEAR(Quaternion::Dot(n, n), 1.0f, 1e-6f);
}

TEST(QuaternionGlm, ConversionKeepsComponentsAndRotation) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    const glm::quat g = q.ToGlm();
    // Comparing named members catches a conversion that shifts the components, an easy slip
    // because quaternion constructors differ in whether w comes first or last.
    EXPECT_EQ(g.x, q.x);
    EXPECT_EQ(g.w, q.w);
    // glm's own product must turn the vector the same way as the engine's, so the two can be mixed
    // without a change of handedness.
    EXPECT_TRUE(Near(Vector3::FromGlm(g * glm::vec3(1, 2, 3)), q * Vector3(1, 2, 3)));
    EXPECT_TRUE(Quaternion::FromGlm(g) == q);
}

} // namespace
