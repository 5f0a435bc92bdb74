/*
 * Checks what an animator does to transforms, and how controllers are made and refused. The curve
 * tests share a small Customer/Body/Arm hierarchy and step it frame by frame; the expected poses
 * are worked out from the keys at 0.02 s a frame. Further tests blend two layers and build a
 * controller in code. The loading tests feed bad text through FromJson and LoadFile and look for
 * fragments of the LoadError's message, and one loads a good controller through the asset database
 * from files it has just written.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/anim/AnimComponents.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonFields.h"
#include "engine/assets/Resources.h"
#include "support/TempDir.h"

using namespace engine;
using namespace animtest;

namespace {

// ---- curves ------------------------------------------------------------------------------

// The arm swings down 90 degrees and forward over the 0.4 s pick; Idle has no curves, so
// it shows the arm as it was when the animator bound (tilted 10 degrees).
constexpr const char* armController = R"({
    "parameters": [{"name": "Pick", "type": "Trigger"}],
    "layers": [{"states": [
            {"name": "Idle", "clip": {"loop": true}},
            {"name": "Pick", "clip": {"length": 0.4, "curves": [{"path": "Body/Arm",
                "rotation": [{"time": 0.4, "value": [90, 0, 0]}, {"time": 0, "value": [0, 0, 0]}],
                "position": [{"time": 0, "value": [0.3, 1, 0]}, {"time": 0.4, "value": [0.3, 1, 0.4]}]}]}}],
        "transitions": [
            {"from": "Idle", "to": "Pick", "duration": 0, "conditions": [{"parameter": "Pick", "mode": "If"}]},
            {"from": "Pick", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.1}]}]
})";

// The harness comes first because root is created, as a member initialiser, in the world it sets
// up.
class AnimatorCurves : public ::testing::Test {
protected:
    TestHarness h;
    std::shared_ptr<AnimatorController> controller = Controller(armController);
    GameObject* root = GameObject::Create("Customer");
    Transform* arm = nullptr;
    Animator* animator = nullptr;

    // Builds the path Body/Arm that the curves name, counted from the animator's own object. The
    // arm is posed before the first step, since the pose found at binding becomes the rest pose.
    void SetUp() override {
        GameObject* body = GameObject::Create("Body");
        body->transform().SetParent(&root->transform());
        GameObject* armObject = GameObject::Create("Arm");
        arm = &armObject->transform();
        arm->SetParent(&body->transform());
        arm->SetLocalPosition({0.3f, 1, 0});
        // A tilt the curves do not contain, so the rest pose can be told from Pick's first key,
        // which has no rotation.
        arm->SetLocalRotation(Quaternion::Euler(0, 0, 10));
        animator = root->AddComponent<Animator>();
        animator->controller = controller.get();
    }
};

TEST_F(AnimatorCurves, ArmFollowsTheKeysAndReturnsToItsRestPose) {
    const Quaternion rest = arm->localRotation();
    h.Step(2);
    EXPECT_LT(Quaternion::Angle(arm->localRotation(), rest), 1e-3f); // Idle writes the rest pose

    animator->SetTrigger("Pick");
    h.Step();   // enters Pick at 0 s
    h.Step(10); // 0.2 s: halfway
    // Half of 0.4 s gives half of the 90 degrees and half of the 0.4 forward move, although the
    // controller lists the later rotation key first.
    EXPECT_NEAR(Quaternion::Angle(arm->localRotation(), Quaternion::Euler(45, 0, 0)), 0, 0.05f);
    EXPECT_NEAR(arm->localPosition().z, 0.2f, 1e-4f);

    h.Step(11); // 0.42 s: back in Idle, the 0.1 s cross-fade starting from the end pose
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_TRUE(animator->IsInTransition(0));
    // The fade starts near the 90 degrees of Pick's last key; a jump straight to Idle would have
    // the arm at rest already.
    const float angleAtStart = Quaternion::Angle(arm->localRotation(), rest);
    EXPECT_GT(angleAtStart, 45.0f);
    // The fade takes 0.1 / 0.02 = 5 frames: after four it is still running at 0.08 s, and the
    // fifth ends it.
    h.Step(4);
    EXPECT_TRUE(animator->IsInTransition(0));
    h.Step(); // 0.1 s after the transition
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_LT(Quaternion::Angle(arm->localRotation(), rest), 1e-3f);
    EXPECT_NEAR(arm->localPosition().z, 0.0f, 1e-5f);
}

TEST_F(AnimatorCurves, MissingPathWarnsOnceAndTheRestStillPlays) {
    // Renamed before the first step, so the path already fails when the animator binds.
    arm->gameObject().SetName("Hand"); // the curve's "Body/Arm" is gone
    h.Step(3);
    EXPECT_EQ(h.log.Count(LogType::Warning), 1u);
    EXPECT_TRUE(h.log.Contains("Body/Arm"));
    animator->SetTrigger("Pick");
    // Playing the state that owns the curve must add no second warning, and the state machine runs
    // on without the transform.
    h.Step(10);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Pick");
    EXPECT_EQ(h.log.Count(LogType::Warning), 1u);
}

TEST_F(AnimatorCurves, EditedControllerIsBoundAgainFromTheRestPose) {
    const Quaternion rest = arm->localRotation();
    animator->SetTrigger("Pick");
    h.Step(10);
    // Ten frames put Pick at 0.18 s, which is 0.18 / 0.4 x 90 = 40.5 degrees.
    EXPECT_GT(Quaternion::Angle(arm->localRotation(), rest), 10.0f);
    // Drop the curves: the arm goes back to its captured pose, which stays the rest pose.
    controller->layers[0].states[1].clip.curves.clear();
    // Prepare makes the edited fields take effect. No frame is stepped before the next two checks,
    // so the new binding has to show by the time the state is asked for: the animator is back in
    // its default state and the arm is at rest.
    controller->Prepare();
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_LT(Quaternion::Angle(arm->localRotation(), rest), 1e-3f);
    h.Step(3);
    // A null controller takes the layers away at the next step.
    animator->controller = nullptr;
    h.Step();
    EXPECT_EQ(animator->layerCount(), 0);
}

// Both layers rotate the animator's own object, which the empty path names. Neither layer sets a
// default state, so the one state it has is played.
TEST(AnimatorLayers, UpperLayerOverridesByItsWeight) {
    TestHarness h;
    const auto controller = Controller(R"({"layers": [
        {"states": [{"name": "Idle", "clip": {"curves": [{"path": "",
            "position": [{"time": 0, "value": [0, 0, 2]}],
            "rotation": [{"time": 0, "value": [0, 40, 0]}]}]}}]},
        {"name": "Gesture", "defaultWeight": 0.5, "states": [{"name": "Wave", "clip": {
            "curves": [{"path": "", "rotation": [{"time": 0, "value": [0, 80, 0]}]}]}}]}]})");
    AnimatedCustomer c(controller);
    h.Step();
    const Transform& t = c.object->transform();
    // At weight 0.5 the upper layer goes halfway from 40 to 80 degrees: 40 + 0.5 x 40 = 60.
    EXPECT_NEAR(Quaternion::Angle(t.localRotation(), Quaternion::Euler(0, 60, 0)), 0, 0.01f);
    EXPECT_NEAR(t.localPosition().z, 2, 1e-5f); // not animated by the upper layer
    EXPECT_EQ(c.animator->GetLayerIndex("Gesture"), 1);
    c.animator->SetLayerWeight(1, 1);
    h.Step();
    EXPECT_NEAR(Quaternion::Angle(t.localRotation(), Quaternion::Euler(0, 80, 0)), 0, 0.01f);
    EXPECT_EQ(c.animator->GetCurrentAnimatorStateInfo(1).name, "Wave");
}

TEST(AnimatorControllerCode, PreparedOnFirstUseAndABrokenOneLogsOnce) {
    TestHarness h;
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters.emplace_back().name = "Go"; // a bool by default
    // These references point into vectors, so adding another layer or transition could leave them
    // dangling; t is used again further down.
    AnimatorControllerLayer& layer = controller->layers.emplace_back();
    layer.states.emplace_back().name = "A";
    layer.states.emplace_back().name = "B";
    AnimatorStateTransition& t = layer.transitions.emplace_back();
    t.from = "A";
    t.to = "B";
    t.conditions.emplace_back().parameter = "Go"; // If
    AnimatedCustomer c(controller);
    // Nothing has called Prepare yet. The animator has to see to it by the end of the first frame,
    // and the value set here must count in that frame.
    c.animator->SetBool("Go", true);
    h.Step();
    EXPECT_TRUE(controller->IsPrepared());
    EXPECT_EQ(c.State(), "B");

    // The animator still holds this controller. After Prepare has thrown, the next five frames log
    // one error between them, and the state name is empty instead of a stale B.
    t.to = "C";
    EXPECT_THROW(controller->Prepare(), LoadError);
    h.Step(5);
    EXPECT_EQ(h.log.Count(LogType::Error), 1u);
    EXPECT_TRUE(h.log.ContainsError("unknown destination"));
    EXPECT_EQ(c.State(), "");
}

// ---- loading -----------------------------------------------------------------------------

struct BadController {
    const char* json;
    const char* message; // a fragment the error must contain
};

class AnimatorControllerErrors : public ::testing::TestWithParam<BadController> {};

TEST_P(AnimatorControllerErrors, AreLoadErrorsNamingTheProblem) {
    const BadController& k = GetParam();
    try {
        AnimatorController::FromJson(MakeJsonDocument(Json::parse(k.json)));
        // Reached when nothing was thrown, which means the bad text was accepted.
        ADD_FAILURE() << "loaded: " << k.json;
    } catch (const LoadError& e) {
        // Other exception types are not caught here, so they fail the test as well.
        EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
    }
}

// The fragment has to point at the right check, so a case avoids a second fault where it can: the
// unknown destination comes with an exit time, which keeps the rule on conditions out of it. Where
// two faults meet, the order of the checks shows: a wrong asset type or parameter type is reported
// although the layer list is empty too. Event times are fractions of the clip, so 1.5 lies past
// its end.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorControllerErrors,
    ::testing::Values(
        BadController{R"({"layers": []})", "at least one layer"},
        BadController{R"({"layers": [{"states": []}]})", "at least one state"},
        BadController{R"({"type": "Product", "layers": []})", "type"},
        BadController{R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})", "twice"},
        BadController{R"({"layers": [{"defaultState": "B", "states": [{"name": "A"}]}]})",
                      "default state \"B\""},
        BadController{R"({"layers": [{"states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]}]})",
                      "unknown destination"},
        BadController{R"({"layers": [{"states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A"}]}]})",
                      "condition or an exit time"},
        BadController{R"({"layers": [{"states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "P"}]}]}]})",
                      "unknown parameter \"P\""},
        BadController{
            R"({"parameters": [{"name": "P", "type": "Float"}], "layers": [{"states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "P", "mode": "Equals"}]}]}]})",
            "Equals does not apply to Float"},
        BadController{R"({"parameters": [{"name": "P", "type": "Switch"}], "layers": []})",
                      "\"Trigger\""},
        BadController{R"({"layers": [{"states": [{"name": "A", "clip": {"length": 0}}]}]})",
                      "length"},
        BadController{R"({"layers": [{"states": [{"name": "A",
            "clip": {"events": [{"time": 1.5, "function": "F"}]}}]}]})",
                      "outside the clip"},
        BadController{R"({"layers": [{"states": [{"name": "A", "colour": 1}]}]})",
                      "unknown field \"colour\""}));

// Through the asset database: a template's animator references the controller file.
TEST(AnimatorControllerAsset, LoadsThroughTheDatabaseAndPlays) {
    // The template names its component type as text, so the type has to be registered before the
    // template is loaded.
    RegisterAnimComponents();
    const testsupport::TempDir folder;
    const std::filesystem::path& root = folder.Path();
    std::filesystem::create_directories(root / "Resources/Anim");
    std::filesystem::create_directories(root / "Templates");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the database looks at it.
    std::ofstream(root / "Resources/Anim/Customer.json") << R"({"type": "AnimatorController",
        "parameters": [{"name": "Walking", "type": "Bool"}],
        "layers": [{"states": [{"name": "Idle"}, {"name": "Walk"}],
            "transitions": [{"from": "Idle", "to": "Walk",
                             "conditions": [{"parameter": "Walking", "mode": "If"}]}]}]})";
    std::ofstream(root / "Templates/Customer.json") << R"({"template": {"components": [
        {"type": "Animator", "controller": {"asset": "Resources/Anim/Customer"}, "speed": 1.5}]}})";

    {
        TestHarness h;
        AssetDatabase database(h.world, root);
        // Makes this database the one that Resources reads from while the scope lasts.
        ScopedAssetDatabase scope(database);
        // A Resources path starts inside the Resources folder, whereas the reference in the
        // template starts at the root; both leave out the extension.
        AnimatorController* controller = Resources::Load<AnimatorController>("Anim/Customer");
        ASSERT_NE(controller, nullptr);
        GameObject* customer = Instantiate(*database.LoadTemplate("Templates/Customer"));
        Animator* animator = customer->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        // Both ways must end at the same object, so the asset is shared and not loaded a second
        // time.
        EXPECT_EQ(animator->controller.Get(), controller);
        EXPECT_FLOAT_EQ(animator->speed, 1.5f);
        animator->SetBool("Walking", true);
        h.Step();
        EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Walk");
    }
}

TEST(AnimatorControllerAsset, LoadFileNamesTheFileInErrors) {
    const testsupport::TempDir folder;
    const std::filesystem::path file = folder.Path() / "bad-controller.json";
    std::ofstream(file)
        << R"({"layers": [{"states": [{"name": "A"}], "transitions": [{"from": "X", "to": "A", "hasExitTime": true}]}]})";
    try {
        AnimatorController::LoadFile(file);
        ADD_FAILURE();
    } catch (const LoadError& e) {
        // The message has to carry both the file and the fault, so that whoever reads it knows
        // which controller to open and what to look for in it.
        EXPECT_NE(std::string(e.what()).find(file.filename().string()), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("unknown source state"), std::string::npos);
    }
}

TEST(AnimatorControllerAsset, HostileFilesAreLoadErrorsNamingTheFileAndTheMember) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> fragments;
    };
    // 1e400 is past the largest double, about 1.8e308, so it already fails as bad JSON. -1e39 fits
    // a double but not a float, whose limit is about 3.4e38, so the range of the field has to be
    // checked as well. The 100,000 brackets run into the limit of 128 levels, and the fragment
    // gives just the start of the path.
    const Case cases[] = {
        {"number past double",
         R"({"layers": [{"states": [{"name": "A", "speed": 1e400}]}]})",
         {"bad JSON", "number overflow", "layers[0].states[0].speed"}},
        {"number past float",
         R"({"layers": [{"states": [{"name": "A", "speed": -1e39}]}]})",
         {"speed: ", "within the range of a float"}},
        {"nested 100,000 deep",
         R"({"parameters": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         {"bad JSON", "nested deeper than 128 levels", "parameters[0][0]"}},
        {"not JSON", "layers: none", {"bad JSON", "line 1"}},
    };
    const testsupport::TempDir folder;
    const std::filesystem::path file = folder.Path() / "hostile-controller.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one path, so truncating drops the text of the previous one, and the
        // temporary stream is closed before LoadFile opens the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        try {
            AnimatorController::LoadFile(file);
            ADD_FAILURE() << "loaded";
        } catch (const LoadError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(file.filename().string()), std::string::npos) << message;
            for (const std::string& fragment : c.fragments)
                EXPECT_NE(message.find(fragment), std::string::npos) << message;
        }
    }
    std::filesystem::remove(file);
    // A folder now stands under the name of the file: the path exists but cannot be read as text,
    // and that too must come out as a LoadError.
    std::filesystem::create_directory(file);
    EXPECT_THROW(AnimatorController::LoadFile(file), LoadError) << "a folder";
}

} // namespace
