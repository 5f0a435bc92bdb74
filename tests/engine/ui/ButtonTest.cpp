/*
 * Feeds simulated mouse and finger input to buttons and checks which pointer events and clicks
 * come out, and in what order. Input is queued first and takes effect on the next step of the
 * harness, so a press and its release need separate frames. Pointer events and onClick are
 * distinct: the former report what the pointer did, the latter fires when an interactable button
 * is clicked. The handlers append to a shared journal, which the tests compare whole.
 */
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTestSupport.h"

using namespace uitest;

namespace {

// A scene component a button's persistent call can target.
class Panel : public Behaviour {
public:
    // Has to be set before the button is clicked, because Close writes through it.
    std::vector<std::string>* journal = nullptr;
    void Reflect(FieldVisitor& v) override {
        Behaviour::Reflect(v);
        // Registers the method under the name that a persistent call looks up.
        v.Method("Close", [this] { journal->push_back("scene Close"); });
    }
};

class ButtonTest : public UiTest {
protected:
    Button* button = ButtonAt("button", {100, 100, 200, 80});
    std::vector<std::string> journal;

    void RecordPointerEvents() {
        // Makes one handler per event name. Positions are cut to whole numbers so that the journal
        // entries compare as plain text.
        const auto record = [this](const char* what) {
            return [this, what](const PointerEventData& d) {
                journal.push_back(std::string(what) + " " + std::to_string(int(d.position.x)) +
                                  "," + std::to_string(int(d.position.y)));
            };
        };
        button->onPointerDown.Subscribe(record("down"));
        button->onPointerUp.Subscribe(record("up"));
        button->onPointerExit.Subscribe(record("exit"));
        button->onPointerClick.Subscribe(record("click"));
        button->onClick.AddListener([this] { journal.push_back("onClick"); });
    }
};

TEST_F(ButtonTest, PressAndReleaseOverTheButtonClicksOnce) {
    RecordPointerEvents();
    // Queues the press for one frame and the release for the next, hence the two steps with a
    // check between them.
    input.Click({150, 120});
    harness.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"down 150,120"}));
    harness.Step();
    // onClick comes before the pointer click event on the same release.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"down 150,120", "up 150,120", "onClick", "click 150,120"}));
    harness.Step(3);
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(ButtonTest, ReleasingElsewhereIsNoClick) {
    RecordPointerEvents();
    input.PointerDown({150, 120});
    harness.Step();
    input.MovePointer({600, 500});
    harness.Step();
    input.PointerUp();
    harness.Step();
    // The release still goes to the button that was pressed, with the position where it happened,
    // but no click follows.
    EXPECT_EQ(journal, (std::vector<std::string>{"down 150,120", "exit 600,500", "up 600,500"}));
}

TEST_F(ButtonTest, NotInteractableStillReportsThePointerButDoesNotClick) {
    RecordPointerEvents();
    button->SetInteractable(false);
    Click({150, 120});
    // The pointer click event is still there; just onClick is missing.
    EXPECT_EQ(journal, (std::vector<std::string>{"down 150,120", "up 150,120", "click 150,120"}));

    journal.clear();
    button->SetInteractable(true);
    // The group sits on the canvas above the button, so this disables the button through its
    // parents while its own flag stays on.
    canvas->AddComponent<CanvasGroup>()->interactable = false;
    Click({150, 120});
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "onClick"), 0);
    EXPECT_EQ(button->currentState(), SelectionState::Disabled);
}

// Scene calls run first and survive RemoveAllListeners, which the HUD calls every time it
// rebinds a contextual button.
TEST_F(ButtonTest, SceneCallsAndRuntimeListenersAreSeparateTiers) {
    auto* panel = GameObject::Create("panel")->AddComponent<Panel>();
    panel->journal = &journal;
    PersistentCall call;
    // The target is held by handle and the method by name; the name must match the one Panel
    // registers in Reflect.
    call.target = Handle<Object>(panel);
    call.method = "Close";
    button->onClick.AddPersistentCall(call);
    button->onClick.AddListener([this] { journal.push_back("runtime"); });

    Click({150, 120});
    EXPECT_EQ(journal, (std::vector<std::string>{"scene Close", "runtime"}));

    journal.clear();
    // Drops the runtime listener alone; the scene call stays and still comes first below.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] { journal.push_back("rebound"); });
    Click({150, 120});
    EXPECT_EQ(journal, (std::vector<std::string>{"scene Close", "rebound"}));
}

TEST_F(ButtonTest, TintFollowsThePress) {
    Graphic* graphic = button->targetGraphic.Get();
    ASSERT_NE(graphic, nullptr);
    button->colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    button->colors.highlightedColor = Color(0.9f, 0.9f, 0.9f, 1);
    input.PointerDown({150, 120});
    harness.Step();
    // The tint is kept apart from the graphic's own colour, so pressing never overwrites what was
    // set there.
    EXPECT_EQ(graphic->stateTint(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(graphic->color(), Color::white); // the colour itself is untouched
    input.PointerUp();
    harness.Step();
    EXPECT_EQ(graphic->stateTint(), Color(0.9f, 0.9f, 0.9f, 1)); // the mouse still hovers
    // Moving off the button ends the hover, and the tint goes back to white.
    input.MovePointer({900, 600});
    harness.Step();
    EXPECT_EQ(graphic->stateTint(), Color::white);
}

TEST_F(ButtonTest, ClickOnALabelReachesTheButtonBelowIt) {
    // The caption is the topmost raycast target; the click goes up to the button.
    ImageAt("caption", {120, 110, 100, 40}, &button->gameObject());
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The point lies inside the caption, which covers x 120 to 220 and y 110 to 150, as well as
    // inside the button.
    Click({150, 120});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, EachFingerPressesOnItsOwn) {
    Button* other = ButtonAt("other", {500, 100, 200, 80});
    int a = 0, b = 0;
    button->onClick.AddListener([&] { ++a; });
    other->onClick.AddListener([&] { ++b; });
    input.FingerDown(0, {150, 120});
    harness.Step();
    // The second finger goes down while the first is still held, so both buttons have to be
    // pressed together.
    input.FingerDown(1, {550, 120});
    harness.Step();
    EXPECT_TRUE(button->isPointerDown());
    EXPECT_TRUE(other->isPointerDown());
    input.FingerUp(0);
    harness.Step();
    EXPECT_EQ(a, 1);
    // Lifting finger 0 clicks its own button and leaves the other one waiting for finger 1.
    EXPECT_EQ(b, 0);
    input.FingerUp(1);
    harness.Step();
    EXPECT_EQ(b, 1);
}

} // namespace
