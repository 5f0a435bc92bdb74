/*
 * Queues made-up device events in batches and feeds the front batch to the input system on each
 * Deliver call. Calls made between two deliveries append to the same batches, so their events keep
 * the order of the calls. The object is registered as a source of the world's InputSystem from
 * constructor to destructor, so that system has to outlive it. The pointer and finger positions
 * change when an event is queued, not when it is delivered, so the next call already builds on
 * them.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

using Type = InputEvent::Type;

ScriptedInput::ScriptedInput(World& world) : system_(&InputSystem::Of(world)) {
    system_->AddSource(this);
}

ScriptedInput::~ScriptedInput() {
    system_->RemoveSource(this);
}

// Index 0 is the batch delivered next. Missing batches up to the index are created empty, so
// Batch(1) on an empty queue makes two. The reference is valid until Deliver pops that batch.
std::vector<InputEvent>& ScriptedInput::Batch(std::size_t framesAhead) {
    while (batches_.size() <= framesAhead) batches_.emplace_back();
    return batches_[framesAhead];
}

void ScriptedInput::Deliver(InputSystem& system) {
    if (batches_.empty()) return;
    for (const InputEvent& e : batches_.front()) system.Feed(e);
    // A batch without events still uses up one delivery, which keeps the later batches at their
    // intended distance.
    batches_.pop_front();
}

void ScriptedInput::PressKey(KeyCode key) {
    Batch(0).push_back(InputEvent::KeyDown(key));
}
void ScriptedInput::ReleaseKey(KeyCode key) {
    Batch(0).push_back(InputEvent::KeyUp(key));
}
void ScriptedInput::TapKey(KeyCode key) {
    Batch(0).push_back(InputEvent::KeyDown(key));
    Batch(1).push_back(InputEvent::KeyUp(key));
}

void ScriptedInput::PressButton(const std::string& name) {
    // Name lookup before :: ignores functions, so Type is the enum alias here and not this class's
    // Type method.
    Batch(0).push_back(InputEvent::Named(Type::VirtualButtonDown, name));
}
void ScriptedInput::ReleaseButton(const std::string& name) {
    Batch(0).push_back(InputEvent::Named(Type::VirtualButtonUp, name));
}
void ScriptedInput::SetAxis(const std::string& name, float value) {
    Batch(0).push_back(InputEvent::Named(Type::VirtualAxis, name, value));
}

void ScriptedInput::MovePointer(Vector2 screen) {
    InputEvent move = InputEvent::MouseMove(screen);
    // Has to be computed before pointer_ is overwritten: going from (10, 10) to (15, 30) gives a
    // delta of (5, 20).
    move.delta = screen - pointer_;
    pointer_ = screen;
    Batch(0).push_back(move);
}

void ScriptedInput::PointerDown(Vector2 screen, MouseButton button) {
    pointer_ = screen;
    Batch(0).push_back(InputEvent::MouseDown(button, screen));
}

void ScriptedInput::PointerUp(MouseButton button) {
    Batch(0).push_back(InputEvent::MouseUp(button, pointer_));
}

void ScriptedInput::Click(Vector2 screen) {
    pointer_ = screen;
    Batch(0).push_back(InputEvent::MouseMove(screen));
    Batch(0).push_back(InputEvent::MouseDown(MouseButton::Left, screen));
    Batch(1).push_back(InputEvent::MouseUp(MouseButton::Left, screen));
}

void ScriptedInput::Drag(Vector2 from, Vector2 to, int frames) {
    // At least one step, so that a move to `to` is queued before the release. With 4 frames from
    // (0, 0) to (100, 0), batch 0 presses, batches 1 to 4 move to x = 25, 50, 75 and 100, and
    // batch 5 releases.
    frames = std::max(frames, 1);
    Batch(0).push_back(InputEvent::MouseMove(from));
    Batch(0).push_back(InputEvent::MouseDown(MouseButton::Left, from));
    for (int i = 1; i <= frames; ++i)
        Batch(std::size_t(i))
            .push_back(
                InputEvent::MouseMove(Vector2::LerpUnclamped(from, to, float(i) / float(frames))));
    Batch(std::size_t(frames) + 1).push_back(InputEvent::MouseUp(MouseButton::Left, to));
    pointer_ = to;
}

void ScriptedInput::Wheel(float notches) {
    Batch(0).push_back(InputEvent::Wheel({0, notches}));
}

void ScriptedInput::Type(std::string utf8) {
    Batch(0).push_back(InputEvent::Text(std::move(utf8)));
}

Vector2 ScriptedInput::FingerPosition(int finger) const {
    for (const auto& [id, position] : fingers_)
        if (id == finger) return position;
    return {};
}

void ScriptedInput::FingerDown(int finger, Vector2 screen) {
    // Keeps one entry per finger id, so a repeated down replaces the old position.
    std::erase_if(fingers_, [&](const auto& f) { return f.first == finger; });
    fingers_.emplace_back(finger, screen);
    Batch(0).push_back(InputEvent::Touch(Type::TouchDown, finger, screen));
}

void ScriptedInput::FingerMove(int finger, Vector2 screen) {
    for (auto& f : fingers_)
        if (f.first == finger) f.second = screen;
    // The event is queued even for a finger that is not down, but no position is recorded for it.
    Batch(0).push_back(InputEvent::Touch(Type::TouchMove, finger, screen));
}

void ScriptedInput::FingerUp(int finger) {
    // The position has to be read before the entry is erased. A finger that is not down is
    // released at the default Vector2.
    Batch(0).push_back(InputEvent::Touch(Type::TouchUp, finger, FingerPosition(finger)));
    std::erase_if(fingers_, [&](const auto& f) { return f.first == finger; });
}

} // namespace engine
