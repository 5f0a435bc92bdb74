// engine/input/ScriptedInput.h
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"

namespace engine {

class World;

// Plays the part of the devices in tests. Calls queue device events for the next frame, as the
// window layer's would; a click or a drag also queues its later parts for the frames after,
// one batch per frame, so a click's press and release land in consecutive frames:
//
//   ScriptedInput input(harness.world);
//   input.Click({100, 200});
//   harness.Step();   // the press
//   harness.Step();   // the release and the click
//
// Pointer calls drive the mouse (the primary pointer); finger calls drive touches. Create it
// after the world and let it go first.
class ScriptedInput final : public InputSource {
public:
    explicit ScriptedInput(World& world);
    ~ScriptedInput() override;
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    void TapKey(KeyCode key); // down next frame, up the frame after

    // Named buttons and axes held as if a widget held them.
    void PressButton(const std::string& name);
    void ReleaseButton(const std::string& name);
    void SetAxis(const std::string& name, float value);

    void MovePointer(Vector2 screen);
    void PointerDown(Vector2 screen, MouseButton button = MouseButton::Left);
    void PointerUp(MouseButton button = MouseButton::Left); // where the pointer last was
    void Click(Vector2 screen);
    // Press at `from`, move in `frames` equal steps (one per frame) to `to`, release a frame later.
    void Drag(Vector2 from, Vector2 to, int frames);
    void Wheel(float notches);
    void Type(std::string utf8);

    void FingerDown(int finger, Vector2 screen);
    void FingerMove(int finger, Vector2 screen);
    void FingerUp(int finger);

    // Frames of queued events not delivered yet.
    std::size_t PendingFrames() const { return batches_.size(); }
    Vector2 pointer() const { return pointer_; }

    void Deliver(InputSystem& system) override;

private:
    std::vector<InputEvent>& Batch(std::size_t framesAhead);
    Vector2 FingerPosition(int finger) const;

    InputSystem* system_;
    Vector2 pointer_;
    std::vector<std::pair<int, Vector2>> fingers_;
    std::deque<std::vector<InputEvent>> batches_; // front: the next frame
};

} // namespace engine
