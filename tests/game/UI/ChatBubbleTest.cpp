/*
 * Checks speech bubbles from the UI manager down to the customer and the dialogue lines that feed
 * them. A bubble is placed each frame at the screen position of a point 2 m above its speaker,
 * hides while that point is behind the camera, and is destroyed after five seconds. A customer
 * keeps to one live bubble and drops further lines until it is gone.
 */
#include <gtest/gtest.h>

#include "engine/platform/TestHarness.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/Customer/Customer.h"
#include "game/Customer/Dialogue.h"
#include "game/Store/StoreManager.h"
#include "game/UI/ChatBubble.h"
#include "game/UI/UIManager.h"
#include "tests/support/StoreFixture.h"

namespace {

using namespace Veltrane::Marlowick;
using engine::Vector3;

class ChatBubbleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene.LoadStore());
        // A few frames run before the UI manager and the camera are looked up.
        scene.harness.Step(5);
        ui = UIManager::TryInstance();
        camera = engine::Camera::main();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(camera, nullptr);
        // The speaker is a bare object, which shows that a bubble needs only a transform to
        // follow.
        speaker = &scene.harness.world.CreateObject("Speaker")->transform();
        PutSpeaker(4);
    }
    // `ahead` metres along the camera's view, feet 2 m below the eye.
    void PutSpeaker(float ahead) {
        const engine::Transform& eye = camera->transform();
        speaker->SetPosition(eye.position() + eye.forward() * ahead - Vector3::up * 2.0f);
    }
    // Requires both the background image and the label, so hiding either one already counts as not
    // visible.
    bool Visible(const ChatBubble& bubble) const {
        return bubble.GetComponent<engine::Image>()->enabled() &&
               bubble.GetComponentInChildren<engine::Label>(true)->enabled();
    }

    testsupport::StoreFixture scene;
    UIManager* ui = nullptr;
    engine::Camera* camera = nullptr;
    engine::Transform* speaker = nullptr;
};

TEST_F(ChatBubbleTest, FloatsOverTheHeadHidesBehindTheCameraAndGoesAfterItsTime) {
    // The handle turns false when the bubble is destroyed, which is how its lifetime is observed.
    engine::Handle<ChatBubble> bubble(ui->ShowChatBubble("Too dear!", *speaker));
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->Text(), "Too dear!");
    scene.harness.Step();
    const Vector3 head = camera->WorldToScreenPoint(speaker->position() + Vector3::up * 2.0f);
    const engine::Vector2 at = bubble->GetComponent<engine::RectTransform>()->position();
    EXPECT_NEAR(at.x, head.x, 1.0f);
    EXPECT_NEAR(at.y, head.y, 1.0f);
    EXPECT_TRUE(Visible(*bubble));

    PutSpeaker(-4);
    scene.harness.StepSeconds(1);
    EXPECT_FALSE(Visible(*bubble)) << "behind the camera";
    PutSpeaker(3);
    scene.harness.StepSeconds(1);
    EXPECT_TRUE(Visible(*bubble)) << "in front again";

    const engine::Vector2 last = bubble->GetComponent<engine::RectTransform>()->position();
    engine::Destroy(&speaker->gameObject());
    // About 4.5 s have passed after this wait, so the bubble is still within its five seconds; the
    // 0.6 s further down takes it past them.
    scene.harness.StepSeconds(2.5);
    ASSERT_TRUE(bubble) << "the speaker gone, the bubble stays its time";
    EXPECT_EQ(bubble->GetComponent<engine::RectTransform>()->position(), last);
    scene.harness.StepSeconds(0.6);
    EXPECT_FALSE(bubble) << "five seconds after it was shown";
}

TEST_F(ChatBubbleTest, ACustomerSaysOneLineAtATime) {
    const StoreManager* store = StoreManager::TryInstance();
    ASSERT_NE(store, nullptr);
    Customer* customer = engine::Instantiate(*store->customerTemplates.front(), {0, 0, -20},
                                             engine::Quaternion::identity);
    // Disabled so that its own behaviour does not interfere; UpdateChatBubble still works when
    // called directly.
    customer->SetEnabled(false);
    customer->UpdateChatBubble("first");
    engine::Handle<ChatBubble> first(customer->chatBubble());
    ASSERT_TRUE(first);
    customer->UpdateChatBubble("second");
    EXPECT_EQ(customer->chatBubble(), first.Get());
    EXPECT_EQ(first->Text(), "first") << "the second line is dropped";
    scene.harness.StepSeconds(5.1);
    EXPECT_FALSE(first);
    // The second line was dropped and not queued: with the first bubble gone, the next text shown
    // is this one.
    customer->UpdateChatBubble("third");
    ASSERT_NE(customer->chatBubble(), nullptr);
    EXPECT_EQ(customer->chatBubble()->Text(), "third");
}

TEST(DialogueTest, AnEmptyListSaysNothingAndWarnsEachTime) {
    engine::TestHarness harness;
    const Dialogue empty;
    // An empty list is a valid state that yields an empty string, with one warning for each of the
    // two calls.
    EXPECT_EQ(empty.GetRandomLine(), "");
    EXPECT_EQ(empty.GetRandomLine(), "");
    EXPECT_EQ(harness.log.Count(engine::LogType::Warning), 2u);
    Dialogue one;
    one.lines.push_back({"Hello"});
    EXPECT_EQ(one.GetRandomLine(), "Hello");
}

} // namespace
