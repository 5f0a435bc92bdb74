// Trigger pairs: who hears about them, when they end, and game code changing the scene
// from inside a message.
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physicstest {
namespace {

using Journal = std::vector<std::string>;

// A static door trigger at the origin and a kinematic "cart" parked away from it.
class DoorTrigger : public PhysicsTest {
public:
    GameObject* door = nullptr;
    GameObject* cart = nullptr;

    // The door spans x = -1 to 1 and the cart 4.5 to 5.5. The step here lets the world see them
    // apart, so a later enter comes from the move and not from the set-up.
    void SetUp() override {
        door = Box("door", {0, 0, 0}, {2, 2, 2});
        door->GetComponent<BoxCollider>()->isTrigger = true;
        Record(door);
        cart = Box("cart", {5, 0, 0});
        cart->AddComponent<Rigidbody>()->isKinematic = true;
        Record(cart);
        h.Step();
    }
    // At x = 0.5 the cart spans 0 to 1, inside the door. Taking the journal also empties it, so a
    // test that starts with this sees only what follows.
    void Enter() {
        cart->transform().SetPosition({0.5f, 0, 0});
        h.Step();
        ASSERT_EQ(TakeJournal(), (Journal{"door enter cart", "cart enter door"}));
    }
};

TEST_F(DoorTrigger, EnterOnceWhileOverlappingAndExitWhenApart) {
    Enter();
    h.Step(3);
    // The cart now spans 0.4 to 1.4 and sticks out of the door but still overlaps it. Moving
    // within a pair must not raise a new enter.
    cart->transform().SetPosition({0.9f, 0, 0});
    h.Step();
    EXPECT_EQ(TakeJournal(), Journal{});
    cart->transform().SetPosition({5, 0, 0});
    h.Step();
    EXPECT_EQ(TakeJournal(), (Journal{"door exit cart", "cart exit door"}));
}

TEST_F(DoorTrigger, DisablingEitherColliderEndsThePairAtOnceForBothSides) {
    Enter();
    // No step follows before the journal is read: the exit is raised inside SetEnabled, not at the
    // next step.
    cart->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(TakeJournal(), (Journal{"door exit cart", "cart exit door"}));
    // The simulation finds the pair gone as well, and must not report its end a second time.
    h.Step(2);
    EXPECT_EQ(TakeJournal(), Journal{});
    // Coming back is different: the overlap has to be found by a step, and it counts as a new pair
    // with a new enter.
    cart->GetComponent<BoxCollider>()->SetEnabled(true);
    h.Step();
    EXPECT_EQ(TakeJournal(), (Journal{"door enter cart", "cart enter door"}));
    door->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(TakeJournal(), (Journal{"door exit cart", "cart exit door"}));
}

TEST_F(DoorTrigger, DeactivatingOrDestroyingTellsOnlyTheSurvivor) {
    Enter();
    // Unlike disabling the collider, this takes the cart's whole object out, so the cart hears
    // nothing and only the door is told.
    cart->SetActive(false);
    EXPECT_EQ(TakeJournal(), (Journal{"door exit cart"}));
    cart->SetActive(true);
    h.Step();
    EXPECT_EQ(TakeJournal(), (Journal{"door enter cart", "cart enter door"}));

    Destroy(cart); // at the end of this frame
    h.Step();
    EXPECT_EQ(TakeJournal(), (Journal{"door exit cart"}));
    // One more step shows the exit is raised once, not again after the object is gone.
    h.Step();
    EXPECT_EQ(TakeJournal(), Journal{});
}

TEST_F(DoorTrigger, DestroyingTheDoorImmediatelyTellsTheCart) {
    Enter();
    // The cart hears of it within the call, with no step in between.
    h.world.DestroyImmediate(door);
    EXPECT_EQ(TakeJournal(), (Journal{"cart exit door"}));
}

TEST_F(DoorTrigger, AStaticColliderInsideAStaticTriggerRaisesNothing) {
    // Neither the pillar nor the door has a body, and the cart is parked away, so any message here
    // could come only from the static pair.
    Record(Box("pillar", {0.5f, 0, 0}));
    h.Step(2);
    EXPECT_EQ(TakeJournal(), Journal{});
}

TEST_F(DoorTrigger, ACharacterControllerWalkingInIsReported) {
    GameObject* player = h.world.CreateObject("player");
    player->transform().SetPosition({-4, 0, 0});
    auto* controller = player->AddComponent<CharacterController>();
    controller->center = {0, 1, 0};
    Record(player);
    h.Step();
    // Thirty moves of 0.1 m bring the player from x = -4 to about -1, the door's near face, so the
    // leading half of its shape is inside. The steps spent overlapping still add up to one enter.
    for (int i = 0; i < 30; ++i) {
        controller->Move({0.1f, 0, 0});
        h.Step();
    }
    EXPECT_EQ(TakeJournal(), (Journal{"door enter player", "player enter door"}));
}

TEST_F(DoorTrigger, AFallingBodyPassesThroughAndBothEndsAreReported) {
    GameObject* parcel = Box("parcel", {0, 3, 0}, {0.5f, 0.5f, 0.5f});
    parcel->AddComponent<Rigidbody>();
    Record(parcel);
    // 1.2 s of free fall is about 7 m, from y = 3 to about -4. The parcel is clear of the door
    // once its centre is below -1.25, so enter and exit both happen on the way, and the last check
    // shows the trigger did not hold it up.
    h.Step(60);
    EXPECT_EQ(TakeJournal(), (Journal{"door enter parcel", "parcel enter door", "door exit parcel",
                                      "parcel exit door"}));
    EXPECT_LT(parcel->transform().position().y, -3.0f);
}

TEST_F(DoorTrigger, AMessageThatDeactivatesTheOtherSideWithdrawsItsPendingEnter) {
    // The door is told first, so this handler runs while the cart's own enter is still waiting to
    // be delivered.
    door->GetComponent<Recorder>()->onTriggerEnter = [](Collider& other) {
        other.gameObject().SetActive(false);
    };
    cart->transform().SetPosition({0.5f, 0, 0});
    h.Step();
    // The cart never heard of the door; the door heard the pair end.
    EXPECT_EQ(TakeJournal(), (Journal{"door enter cart", "door exit cart"}));
    // Nothing held back from the interrupted delivery may turn up in the next step.
    h.Step();
    EXPECT_EQ(TakeJournal(), Journal{});
}

TEST_F(DoorTrigger, MessagesAlsoReachTheBodysObjectWhenTheTriggerIsOnAChild) {
    GameObject* trolley = h.world.CreateObject("trolley");
    trolley->transform().SetPosition({5, 0, 5});
    trolley->AddComponent<Rigidbody>()->isKinematic = true;
    Record(trolley);
    // The box is made at the trolley's own position and then parented, so it sits at local zero
    // and arrives at the door's centre when the trolley does.
    GameObject* wheel = Box("wheel", {5, 0, 5}, {0.4f, 0.4f, 0.4f});
    wheel->transform().SetParent(&trolley->transform());
    Record(wheel);
    h.Step();
    trolley->transform().SetPosition({0, 0, 0});
    h.Step();
    // The trolley has no collider and hears of the door through its body. The door is told once,
    // with the wheel as the other side, and not again for the trolley.
    EXPECT_EQ(TakeJournal(),
              (Journal{"door enter wheel", "wheel enter door", "trolley enter door"}));
}

} // namespace
} // namespace physicstest
