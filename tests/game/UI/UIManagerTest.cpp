/*
 * Builds a heads-up canvas by hand in a minimal scene and checks how UIManager drives it. The
 * fixture wires the widgets under an inactive root and activates it last; a test then steps the
 * world so that the manager's start-up has run before it acts. Button presses and direct calls go
 * in, and the results are read back from the widgets, the paid money in the data manager, the
 * computer's skip flag and the shared game configuration. The interstitial test works differently:
 * it samples the ad panel frame by frame over simulated minutes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/GameConfig.h"
#include "game/Products/Product.h"
#include "game/Store/PC.h"
#include "game/UI/UIManager.h"
#include "support/MinimalScene.h"

using namespace Veltrane::Marlowick;

namespace {

// The heads-up canvas as the store scene builds it, every control shown to begin with.
class HudTest : public ::testing::Test {
protected:
    HudTest() {
        pc = h.world.CreateObject("Computer")->AddComponent<PC>();
        root = h.world.CreateObject("HUD");
        // While the root is inactive the components below it don't start, so the manager can't run
        // with half of its references still null. Anything new the manager needs at start-up has
        // to be wired before the root is activated.
        root->SetActive(false);
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>();
        hub = root->AddComponent<UIManager>();
        hub->crosshair = Widget<engine::Image>("Crosshair");
        hub->interactButton = Widget<engine::Button>("Interact");
        hub->Furniture_interactButton = Widget<engine::Button>("PickUp");
        hub->boxInfo = Widget<BoxInfo>("BoxInfo");
        engine::GameObject* toast = Child("Toast");
        toast->AddComponent<engine::CanvasGroup>();
        // No label is handed to the Message, so the text has to sit beneath it in the hierarchy.
        Widget<engine::Label>("ToastText")->transform().SetParent(&toast->transform());
        hub->message = toast->AddComponent<Message>();
        hub->Skip_AdDeliveryButton = Widget<engine::Button>("SkipAd");
        hub->Skip_PaidDeliveryTimer = Widget<engine::Button>("SkipPaid");
        hub->DeliveryButton = Widget<engine::Button>("Deliveries");
        engine::GameObject* timerPanel = Child("DeliveryTimer");
        hub->deliveryTimerText = Widget<engine::Label>("DeliveryTimerText");
        // The manager gets no reference to the timer's panel. It shows and hides the parent of
        // this label, so the label needs a parent of its own; directly under the root, the whole
        // HUD would be switched instead.
        hub->deliveryTimerText->transform().SetParent(&timerPanel->transform());
        hub->DeliverySkipText = Widget<engine::Label>("SkipText");
        hub->holdProgressImage = Widget<engine::Image>("Hold1");
        hub->holdProgressImage2 = Widget<engine::Image>("Hold2");
        hub->throwButton = Widget<engine::Button>("Throw");
        hub->openButton = Widget<engine::Button>("Open");
        hub->closeButton = Widget<engine::Button>("Close");
        hub->placeButton = Widget<HoldButton>("Place");
        hub->takeButton = Widget<HoldButton>("Take");
        hub->setPriceButton = Widget<engine::Button>("SetPrice");
        hub->returnButton = Widget<engine::Button>("Return");
        hub->LeftRotateButton = Widget<engine::Button>("Left");
        hub->RightRotateButton = Widget<engine::Button>("Right");
        hub->Boost_CustomerText = Widget<engine::Label>("Boost");
        // Both the price of one boost and the number at the end of the boost label. The amounts in
        // the boost test are built on it.
        hub->Boost_CustomerValue = 50;
        hub->StackDeliveryUI = Child("DeliveryList");
        // This list and the shop and ad panels begin hidden, so that a test can see them being
        // opened.
        hub->StackDeliveryUI->SetActive(false);
        hub->ShopPanel = Child("Shop");
        hub->ShopPanel->SetActive(false);
        hub->ShopeButtons = {Widget<engine::Button>("ShopA"), Widget<engine::Button>("ShopB")};
        hub->Shop_ClossButton = Widget<engine::Button>("ShopClose");
        hub->AdPanel = Child("AdPanel");
        hub->AdPanel->SetActive(false);
        hub->AdLoadingText = Widget<engine::Label>("AdText");
        hub->AdLoadingText->transform().SetParent(&hub->AdPanel->transform());
        root->SetActive(true);
    }

    // Uses whatever `root` points to at the time, so a test that replaces the root can build a
    // second HUD with the same helpers.
    engine::GameObject* Child(const char* name) {
        engine::GameObject* go = h.world.CreateObject(name);
        go->transform().SetParent(&root->transform(), false);
        return go;
    }
    template <class T>
    T* Widget(const char* name) {
        return Child(name)->AddComponent<T>();
    }
    // Looks at the object's own switch and not at its parents. A label in a hidden panel still
    // counts as shown, which is why the timer tests ask the panel itself.
    static bool Shown(const engine::Component* c) { return c->gameObject().activeSelf(); }
    std::string Toast() const { return hub->Message()->messageText()->text(); }

    // Has to stay declared ahead of `h` and `data`: members are initialised in order of
    // declaration, and both of those refer into this scene.
    testsupport::MinimalScene store{testsupport::FixtureAssets()};
    engine::TestHarness& h = store.harness;
    DataManager& data = store.AddDataManager();
    PC* pc = nullptr;
    engine::GameObject* root = nullptr;
    UIManager* hub = nullptr;
};

TEST_F(HudTest, SceneStartHidesTheContextualControlsOnly) {
    h.Step();
    for (const engine::Component* c : std::vector<const engine::Component*>{
             hub->interactButton.Get(), hub->throwButton.Get(), hub->openButton.Get(),
             hub->closeButton.Get(), hub->placeButton.Get(), hub->takeButton.Get(),
             hub->setPriceButton.Get(), hub->LeftRotateButton.Get(), hub->RightRotateButton.Get(),
             hub->boxInfo.Get(), hub->holdProgressImage.Get(), hub->holdProgressImage2.Get()})
        EXPECT_FALSE(Shown(c)) << c->GetName();
    // The timer is hidden through its panel; the label inside keeps its own state.
    EXPECT_FALSE(hub->deliveryTimerText->transform().parent()->gameObject().activeSelf());
    EXPECT_TRUE(Shown(hub->crosshair.Get()));
    EXPECT_TRUE(Shown(hub->Furniture_interactButton.Get()));
    EXPECT_TRUE(Shown(hub->returnButton.Get())) << "nothing drives the return button";
    // The value is appended straight to the caption, with no space between them.
    EXPECT_EQ(hub->Boost_CustomerText->text(), "Boost Customer Rate50");
    EXPECT_EQ(hub->canvas(), root->GetComponent<engine::Canvas>());
    EXPECT_EQ(UIManager::TryInstance(), hub);
}

TEST_F(HudTest, EachToggleReplacesTheButtonsListener) {
    h.Step();
    using Toggle = void (UIManager::*)(bool, UIManager::Action);
    // One row per toggle that shares the same signature, called through a member pointer. The
    // rotate and return toggles behave differently and are checked after the loop.
    struct Case {
        Toggle toggle;
        engine::Button* button;
        HoldButton* held; // also bound to repeat while held
    };
    const Case cases[] = {
        {&UIManager::ToggleThrowButton, hub->throwButton.Get(), nullptr},
        {&UIManager::ToggleOpenButton, hub->openButton.Get(), nullptr},
        {&UIManager::ToggleCloseButton, hub->closeButton.Get(), nullptr},
        {&UIManager::ToggleSetPriceButton, hub->setPriceButton.Get(), nullptr},
        {&UIManager::TogglePlaceButton, hub->placeButton.Get(), hub->placeButton.Get()},
        {&UIManager::ToggleTakeButton, hub->takeButton.Get(), hub->takeButton.Get()},
    };
    for (const Case& c : cases) {
        int first = 0, second = 0;
        (hub->*c.toggle)(true, [&] { ++first; });
        EXPECT_TRUE(Shown(c.button)) << c.button->GetName();
        (hub->*c.toggle)(true, [&] { ++second; });
        c.button->Press();
        if (c.held) c.held->onHold.Invoke();
        // A hold button has to run its action for the press and again for the hold event, which
        // makes 2; a plain button only has its press.
        const int presses = c.held ? 2 : 1;
        EXPECT_EQ(first, 0) << c.button->GetName() << ": the old action is gone";
        EXPECT_EQ(second, presses) << c.button->GetName();
        (hub->*c.toggle)(false, {});
        EXPECT_FALSE(Shown(c.button)) << c.button->GetName();
        // Hiding must also drop the listener. Otherwise a button made visible by something else
        // would still run the last action, perhaps on an object that is gone.
        c.button->gameObject().SetActive(true);
        c.button->Press(); // shown again by hand: a hidden-with-nothing button does nothing
        EXPECT_EQ(second, presses) << c.button->GetName();
    }

    int left = 0, right = 0;
    hub->ToggleRotateButton(
        true, [&] { ++left; }, [&] { ++right; });
    EXPECT_TRUE(Shown(hub->LeftRotateButton.Get()) && Shown(hub->RightRotateButton.Get()));
    hub->LeftRotateButton->Press();
    hub->RightRotateButton->Press();
    // Pressed twice so that the counts differ, 1 and 2; swapped actions would then show up.
    hub->RightRotateButton->Press();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 2);
    // The actions can be left out when hiding.
    hub->ToggleRotateButton(false);
    EXPECT_FALSE(Shown(hub->LeftRotateButton.Get()) || Shown(hub->RightRotateButton.Get()));

    int returned = 0;
    // Passing false leaves the button visible, and the action handed over is never run.
    hub->ToggleReturnButton(false, [&] { ++returned; });
    EXPECT_TRUE(Shown(hub->returnButton.Get()));
    hub->returnButton->Press();
    EXPECT_EQ(returned, 0) << "the return toggle binds nothing";
}

TEST_F(HudTest, HoldProgressAndDeliveryTimer) {
    h.Step();
    // `fill` is what the images hold after the call, which for a hidden case is left over from an
    // earlier one.
    struct Hold {
        float progress;
        bool shown;
        float fill;
    };
    // The order of the cases matters. 0.5 shows the images half full; 0.2 hides them and leaves
    // the fill at 0.5; 1.5 shows them again, clamped to 1; 0.21 is just enough to be shown; 0
    // hides them with 0.21 still in place. The limit lies above 0.2, and 0.2 itself counts as
    // hidden.
    for (const Hold c : {Hold{0.5f, true, 0.5f}, Hold{0.2f, false, 0.5f}, Hold{1.5f, true, 1.0f},
                         Hold{0.21f, true, 0.21f}, Hold{0.0f, false, 0.21f}}) {
        hub->UpdateHoldProgress(c.progress);
        EXPECT_EQ(Shown(hub->holdProgressImage.Get()), c.shown) << c.progress;
        EXPECT_EQ(Shown(hub->holdProgressImage2.Get()), c.shown) << c.progress;
        EXPECT_FLOAT_EQ(hub->holdProgressImage->fillAmount(), c.fill) << c.progress;
        EXPECT_FLOAT_EQ(hub->holdProgressImage2->fillAmount(), c.fill) << c.progress;
    }

    const engine::GameObject& panel = hub->deliveryTimerText->transform().parent()->gameObject();
    // Minutes are never turned into hours: 3700 s is 61 * 60 + 40 and reads 61:40. At 0 the text
    // is still written, but the panel is hidden.
    struct Timer {
        int seconds;
        const char* text;
        bool shown;
    };
    for (const Timer c :
         {Timer{75, "NEXT DELIVERY In:01:15", true}, Timer{3700, "NEXT DELIVERY In:61:40", true},
          Timer{1, "NEXT DELIVERY In:00:01", true}, Timer{0, "NEXT DELIVERY In:00:00", false}}) {
        hub->UpdateDeliveryTimer(c.seconds);
        EXPECT_EQ(hub->deliveryTimerText->text(), c.text);
        EXPECT_EQ(panel.activeSelf(), c.shown) << c.seconds;
    }
}

TEST_F(HudTest, DeliverySkipNeedsMorePremiumMoneyThanThePriceOrAWatchedAd) {
    h.Step();
    const engine::GameObject& panel = hub->deliveryTimerText->transform().parent()->gameObject();
    // Plenty of money, so only the lack of an order can be what stops both kinds of skip.
    data.SetPlayerPaidMoney(engine::Decimal(100));
    hub->SkipDelivery_Timer(false);
    hub->SkipDelivery_Timer(true);
    EXPECT_FALSE(pc->SkipLoop) << "no order waits";

    Product order;
    order.SkipAmount = 5;
    hub->UpdateSkipAmount(order);
    EXPECT_EQ(hub->DeliverySkipText->text(), "Skip:5");
    // The manager keeps the address of the product it was given and no copy, so `order` must
    // outlive the skips tried below.
    EXPECT_EQ(hub->CurrentObj(), &order);

    data.SetPlayerPaidMoney(engine::Decimal(5));
    hub->Skip_PaidDeliveryTimer->Press();
    EXPECT_FALSE(pc->SkipLoop) << "equal to the price is not enough";
    EXPECT_FALSE(panel.activeSelf());
    hub->Skip_AdDeliveryButton->Press();
    // Gives a reward a frame to arrive in before its absence is checked.
    h.Step();
    EXPECT_FALSE(pc->SkipLoop) << "no ad is available, so no reward";

    // One more than the price of 5, the smallest whole amount that passes. The money is only
    // compared with the price, so it is still 6 afterwards.
    data.SetPlayerPaidMoney(engine::Decimal(6));
    hub->Skip_PaidDeliveryTimer->Press();
    EXPECT_TRUE(pc->SkipLoop);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(data.PlayerPaidMoney(), engine::Decimal(6)) << "the skip charges nothing";

    // The flag is cleared by hand so that the next check can't pass on the value left by the paid
    // skip.
    pc->SkipLoop = false;
    // With no money at all, only a path that ignores the price can set the flag.
    data.SetPlayerPaidMoney(engine::Decimal(0));
    hub->SkipDelivery_Timer(true); // the rewarded ad's reward
    EXPECT_TRUE(pc->SkipLoop);
}

TEST_F(HudTest, TheBoostNeedsMoreThanItsPriceAndNeverPushesTheMaximumBelowTheMinimum) {
    h.Step();
    GameConfig& config = GameConfig::Instance();
    // The later numbers are counted from this starting value, so the test stops here if the shared
    // configuration doesn't hold it.
    ASSERT_EQ(config.CustomerMaximum_Value(), 15.0f);
    // Exactly the price, which is refused: the balance has to be above 50.
    data.SetPlayerPaidMoney(engine::Decimal(50));
    hub->IncressCustomer_Rate();
    EXPECT_EQ(Toast(), "<color=#FF0000FF>Don't Have Enough Money!");
    EXPECT_EQ(data.PlayerPaidMoney(), engine::Decimal(50));
    EXPECT_EQ(config.CustomerMinimum_Value(), 5.0f) << "a refusal changes nothing";

    // The smallest whole amount that pays for three boosts: 151, 101 and 51 are each above 50, and
    // 1 is left.
    data.SetPlayerPaidMoney(engine::Decimal(151));
    for (int i = 0; i < 3; ++i) {
        hub->IncressCustomer_Rate();
        EXPECT_EQ(Toast(), "<color=#00FF00FF>Successfully Increased Customers.");
    }
    EXPECT_EQ(data.PlayerPaidMoney(), engine::Decimal(1));
    EXPECT_EQ(config.CustomerMinimum_Value(), 1.0f);
    EXPECT_EQ(config.CustomerMaximum_Value(), 9.0f) << "three boosts: 1 s to 9 s";

    data.SetPlayerPaidMoney(engine::Decimal(10000));
    // The maximum has only 8 s left to fall, from 9 to 1, so the later boosts change nothing. They
    // are accepted and charged all the same: 10 * 50 = 500.
    for (int i = 0; i < 10; ++i) hub->IncressCustomer_Rate();
    EXPECT_EQ(config.CustomerMaximum_Value(), 1.0f) << "the maximum stops at the minimum";
    EXPECT_EQ(config.CustomerMinimum_Value(), 1.0f);
    EXPECT_EQ(data.PlayerPaidMoney(), engine::Decimal(10000 - 500)) << "each boost still costs";
}

TEST_F(HudTest, ShopAndDeliveryListButtons) {
    h.Step();
    // The second button is pressed to show that the whole list is wired, not just its first entry.
    hub->ShopeButtons[1]->Press();
    EXPECT_TRUE(hub->ShopPanel->activeSelf());
    hub->Shop_ClossButton->Press();
    EXPECT_FALSE(hub->ShopPanel->activeSelf());
    hub->DeliveryButton->Press();
    EXPECT_TRUE(hub->StackDeliveryUI->activeSelf());
}

TEST_F(HudTest, AChatBubbleIsDrawnBehindEveryOtherWidget) {
    engine::GameObject* templ = h.world.CreateTemplateObject("Bubble");
    templ->AddComponent<engine::RectTransform>();
    engine::GameObject* text = h.world.CreateTemplateObject("Text");
    text->transform().SetParent(&templ->transform());
    text->AddComponent<engine::Label>();
    // Set before the first step, so that the manager has its template when it starts.
    hub->chatBubbleTemplate = templ->AddComponent<ChatBubble>();
    h.Step();
    engine::GameObject* speaker = h.world.CreateObject("Customer");
    ChatBubble* bubble = hub->ShowChatBubble("Too expensive!", speaker->transform());
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->transform().parent(), &root->transform());
    // Siblings are drawn in order, so index 0 puts the bubble behind the widgets, although they
    // were created first.
    EXPECT_EQ(bubble->transform().GetSiblingIndex(), 0u);
    EXPECT_EQ(bubble->Text(), "Too expensive!");
    EXPECT_EQ(bubble->Speaker(), &speaker->transform());
}

// ---- the interstitial cycle -----------------------------------------------------------------

// When the ad panel showed and hid, and every countdown text it showed, over `seconds`.
struct AdTimeline {
    // Seconds since the recording began, taken after the frame in which the change was seen.
    std::vector<double> shown, hidden;
    std::vector<std::string> texts;
};

// Compares the panel's state after each frame with the state before it. A panel opened and closed
// within one frame would go unnoticed, and times are exact only to a frame, hence the tolerance of
// 0.05 s in the checks.
AdTimeline Record(engine::TestHarness& h, const UIManager& hub, double seconds) {
    AdTimeline t;
    bool was = hub.AdPanel->activeSelf();
    const double start = h.world.clock().time;
    // Adding 0.5 rounds to the nearest frame; a quotient of 11999.9 would otherwise lose its last
    // one.
    const int frames = int(seconds / h.FrameTime() + 0.5);
    for (int i = 0; i < frames; ++i) {
        h.Step();
        const double now = h.world.clock().time - start;
        const bool on = hub.AdPanel->activeSelf();
        if (on && !was) t.shown.push_back(now);
        if (!on && was) t.hidden.push_back(now);
        // A text is stored only when it differs from the last one stored, so one that stays up for
        // many frames counts once. The second countdown is still recorded in full, as its 00:04
        // follows the first one's 00:00.
        if (on && (t.texts.empty() || t.texts.back() != hub.AdLoadingText->text()))
            t.texts.push_back(hub.AdLoadingText->text());
        was = on;
    }
    return t;
}

TEST_F(HudTest, InterstitialsComeAfterTwentySecondsThenEveryHundredAndFive) {
    EXPECT_EQ(UIManager::DelyTimer(), 15) << "a new run starts at 15 s";
    // No step comes before this, so time 0 is the HUD's first frame. The panel shows at 15 s and
    // hides at 20, then shows 100 s later at 120 and hides at 125. The next round would begin at
    // 225, outside the 200 s recorded.
    const AdTimeline t = Record(h, *hub, 200);
    ASSERT_EQ(t.shown.size(), 2u);
    ASSERT_EQ(t.hidden.size(), 2u);
    EXPECT_NEAR(t.shown[0], 15.0, 0.05);
    EXPECT_NEAR(t.hidden[0], 20.0, 0.05) << "the first request";
    EXPECT_NEAR(t.shown[1], 120.0, 0.05);
    EXPECT_NEAR(t.hidden[1], 125.0, 0.05);
    const std::string countdown[] = {"00:04", "00:03", "00:02", "00:01", "00:00"};
    ASSERT_EQ(t.texts.size(), 10u) << "five texts per countdown";
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(t.texts[i], "Servin AD..<color=green>" + countdown[i % 5] + "</color>") << i;

    // The store scene loaded again in the same run: the wait stays at 100 s.
    h.world.DestroyImmediate(root);
    root = h.world.CreateObject("HUD again");
    root->SetActive(false);
    // Only the ad panel and its text are wired this time, since nothing else is looked at. `hub`
    // has to be replaced along with the root, as the old manager was destroyed with it.
    hub = root->AddComponent<UIManager>();
    hub->AdPanel = Child("AdPanel");
    hub->AdPanel->SetActive(false);
    hub->AdLoadingText = Widget<engine::Label>("AdText");
    root->SetActive(true);
    // 110 s are enough for one round and too short for a second. A wait of 15 s would show the
    // panel far earlier and fail the checks.
    const AdTimeline again = Record(h, *hub, 110);
    ASSERT_EQ(again.hidden.size(), 1u);
    EXPECT_NEAR(again.shown[0], 100.0, 0.05);
    EXPECT_NEAR(again.hidden[0], 105.0, 0.05);
}

} // namespace
