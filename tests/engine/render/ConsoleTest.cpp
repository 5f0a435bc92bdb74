/*
 * Drives the in-game console through a headless harness and checks when it shows, which lines it
 * lists and whether ImGui really gets a window from it. Input goes in as queued events that the
 * next harness step handles, while level filters and visibility are set straight on the console.
 * Drawing is checked by opening ImGui frames around harness steps.
 */
#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/console/LogConsole.h"
#include "engine/input/InputEventQueue.h"
#include "engine/platform/TestHarness.h"

using namespace engine;

namespace {

class ConsoleTest : public ::testing::Test {
protected:
    TestHarness harness;
    // Bound from the harness's world, so harness has to stay declared above it.
    LogConsole& console = LogConsole::Of(harness.world);

    // Queues one key-down, lets a single step handle it, then empties the queue so the next press
    // starts from no leftover events.
    void PressKey(KeyCode key) {
        const InputEvent e = InputEvent::KeyDown(key);
        InputEventQueue& queue = InputEventQueue::Of(harness.world);
        queue.Push(e);
        harness.Step();
        queue.Clear();
    }
};

TEST_F(ConsoleTest, HiddenUntilItsObjectIsActivated) {
    GameObject* tools = GameObject::Create("Debug Tools");
    tools->SetActive(false);
    tools->AddComponent<DebugConsole>();
    harness.Step();
    EXPECT_FALSE(console.visible());
    tools->SetActive(true);
    EXPECT_TRUE(console.visible());
    tools->SetActive(false);
    EXPECT_FALSE(console.visible());
}

TEST_F(ConsoleTest, ToggleKeysFlipItAndOtherKeysDoNot) {
    PressKey(KeyCode::W);
    EXPECT_FALSE(console.visible());
    PressKey(KeyCode::BackQuote);
    EXPECT_TRUE(console.visible());
    PressKey(KeyCode::F1);
    EXPECT_FALSE(console.visible());

    // A held key's repeats are not presses.
    InputEvent repeat = InputEvent::KeyDown(KeyCode::F1);
    // F1 has just hidden the console, so a repeat mistaken for a press would show it again.
    repeat.repeat = true;
    InputEventQueue::Of(harness.world).Push(repeat);
    harness.Step();
    EXPECT_FALSE(console.visible());
}

TEST_F(ConsoleTest, FiltersAndColoursByLevel) {
    // Drops lines logged earlier, which would otherwise add to the count of 3 below.
    Debug::ClearRecent();
    Debug::Log("stocked shelf");
    Debug::LogWarning("low stock");
    Debug::LogError("save failed");
    EXPECT_EQ(console.VisibleLineCount(), 3u);
    console.showLogs = false;
    EXPECT_EQ(console.VisibleLineCount(), 2u);
    console.showErrors = false;
    EXPECT_EQ(console.VisibleLineCount(), 1u);
    const Color warning = LogConsole::ColorOf(LogType::Warning);
    const Color error = LogConsole::ColorOf(LogType::Error);
    const Color log = LogConsole::ColorOf(LogType::Log);
    EXPECT_GT(error.r, error.g * 2) << "errors read as red";
    EXPECT_GT(warning.g, warning.b * 2) << "warnings read as yellow";
    EXPECT_FALSE(log == warning);
}

// Draws two ImGui frames (a new window sits out its first) without a GPU, inspecting only
// the draw data, and says whether the console's window took part in the last.
bool ConsoleWindowDrawn(TestHarness& harness) {
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(1280, 720);
    io.DeltaTime = 1.0f / 60;
    unsigned char* pixels;
    int w, h;
    // Asking for the pixels builds the font atlas, which ImGui needs before NewFrame when no
    // renderer backend does it.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    for (int frame = 0; frame < 2; ++frame) {
        ImGui::NewFrame();
        // Stepping between NewFrame and Render puts the console's ImGui calls inside an open
        // frame.
        harness.Step();
        ImGui::Render();
    }
    const ImGuiWindow* window = ImGui::FindWindowByName("Console");
    // Read before DestroyContext, which frees the window and the draw data. A window that was not
    // submitted in the last frame is null or inactive.
    const bool drawn = window && window->Active && ImGui::GetDrawData()->TotalVtxCount > 0;
    ImGui::DestroyContext(context);
    return drawn;
}

TEST_F(ConsoleTest, DrawsAnImGuiWindowOnlyWhileVisible) {
    Debug::Log("a line to show");
    EXPECT_FALSE(ConsoleWindowDrawn(harness));
    console.SetVisible(true);
    EXPECT_TRUE(ConsoleWindowDrawn(harness));
    harness.Step(); // no ImGui frame open: drawing is skipped, not a crash
}

} // namespace
