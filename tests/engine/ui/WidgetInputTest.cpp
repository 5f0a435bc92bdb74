#include "engine/input/Input.h"
#include "engine/ui/InputButton.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/TouchLookArea.h"
#include "engine/ui/UiTestSupport.h"

using namespace uitest;

namespace {

class WidgetInputTest : public UiTest {
protected:
    Joystick* stick = MakeStick();

    Joystick* MakeStick() {
        Image* area = ImageAt("stick", {100, 100, 200, 200});
        return area->gameObject().AddComponent<Joystick>();
    }
};

TEST_F(WidgetInputTest, JoystickDrivesTheMovementAxes) {
    input.FingerDown(0, {250, 200}); // half way to the right edge
    harness.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0);
    input.FingerMove(0, {400, 400}); // far outside: at most one long
    harness.Step();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.7071f, 1e-4f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.7071f, 1e-4f);
    EXPECT_NEAR(stick->Direction().magnitude(), 1, 1e-5f);
    input.FingerUp(0);
    harness.Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);

    // The dead zone, and the keyboard on top of the stick.
    stick->deadZone = 0.2f;
    input.FingerDown(0, {210, 200});
    input.PressKey(KeyCode::W);
    harness.Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_EQ(Input::GetAxis("Vertical"), 1);
    stick->gameObject().SetActive(false); // a hidden stick lets go
    input.FingerMove(0, {300, 200});
    harness.Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
}

TEST_F(WidgetInputTest, HudButtonPressesTheNamedButton) {
    Button* use = ButtonAt("use", {900, 100, 120, 120});
    use->gameObject().AddComponent<InputButton>()->buttonName = "Interact";
    int clicks = 0;
    use->onClick.AddListener([&] { ++clicks; });

    input.Click({950, 150});
    harness.Step();
    EXPECT_TRUE(Input::GetButtonDown("Interact"));
    harness.Step();
    EXPECT_FALSE(Input::GetButton("Interact"));
    EXPECT_TRUE(Input::GetButtonUp("Interact"));
    EXPECT_EQ(clicks, 1); // the button keeps its own click
}

// Clicking into the 3D view interacts; clicking a widget does not.
TEST_F(WidgetInputTest, LeftClickInTheViewIsInteract) {
    Click({700, 600});
    EXPECT_FALSE(Input::GetButton("Interact"));
    input.PointerDown({700, 600});
    harness.Step();
    EXPECT_TRUE(Input::GetButtonDown("Interact"));
    EXPECT_FALSE(ui().IsPointerOverUi());
    input.PointerUp();
    harness.Step();

    input.PointerDown({150, 150}); // on the stick
    harness.Step();
    EXPECT_FALSE(Input::GetButton("Interact"));
    EXPECT_TRUE(ui().IsPointerOverUi());
    EXPECT_TRUE(Input::GetMouseButtonDown(0)); // the pointer itself still reads as pressed
}

TEST_F(WidgetInputTest, LookAreaAndStickWorkWithTwoFingers) {
    Image* lookArea = ImageAt("look", {640, 0, 640, 720});
    lookArea->SetColor(Color::clear);
    lookArea->gameObject().AddComponent<TouchLookArea>()->sensitivity = 0.1f;

    input.FingerDown(0, {250, 200});
    input.FingerDown(1, {900, 300});
    harness.Step();
    input.FingerMove(1, {930, 280});
    harness.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Look X"), 3);
    EXPECT_FLOAT_EQ(Input::GetAxis("Look Y"), -2);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    harness.Step(); // a resting finger looks nowhere
    EXPECT_EQ(Input::GetAxis("Look X"), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
}

} // namespace
