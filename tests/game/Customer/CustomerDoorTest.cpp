// A customer opens a shut entrance door that stands right ahead of it, silently.
#include "game/Store/EntranceDoor.h"
#include "tests/game/Customer/CustomerTestSupport.h"

namespace customertest {
namespace {

std::vector<EntranceDoor*> Wings() {
    return engine::FindObjectsOfType<EntranceDoor>();
}

// Each case calls CheckStoreDoors once on a disabled customer, so only that call can open the
// wings.
TEST_F(CustomerScene, OpensTheEntranceDoorsOnlyWhenTheyAreRightAhead) {
    const std::vector<EntranceDoor*> wings = Wings();
    ASSERT_EQ(wings.size(), 2u);
    const float doorway = wings.front()->transform().position().z;
    struct Case {
        const char* where;
        float z;
        float yaw;
        bool opens;
    };
    // Yaw 0 faces +z. At doorway - 0.8 the door is thus 0.8 m ahead, while yaw 180 at the same
    // spot looks away from it.
    const Case cases[] = {
        {"walking in, 0.8 m off", doorway - 0.8f, 0, true},
        {"walking out, 0.8 m off", doorway + 0.8f, 180, true},
        {"walking in, 1.5 m off", doorway - 1.5f, 0, false},
        {"turned away, 0.8 m off", doorway - 0.8f, 180, false},
        {"walking along the storefront", doorway - 0.8f, 90, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        for (EntranceDoor* wing : wings) wing->Close();
        // Waits out the full movement, so that the wings are shut before the case begins.
        StepSeconds(EntranceDoor::MoveSeconds + 0.1);
        // Drops the sounds heard so far, so the check below covers this case alone.
        Sounds();
        Customer& customer = Make({-0.4f, 0, c.z});
        customer.SetEnabled(false);
        customer.transform().SetRotation(engine::Quaternion::Euler(0, c.yaw, 0));
        customer.CheckStoreDoors();
        StepSeconds(EntranceDoor::MoveSeconds + 0.1);
        for (const EntranceDoor* wing : wings) EXPECT_EQ(wing->isOpen(), c.opens);
        EXPECT_TRUE(Sounds().empty());
        // Removed so that the next case has no second customer near the door.
        engine::Destroy(&customer.gameObject());
        Step();
    }
}

} // namespace
} // namespace customertest
