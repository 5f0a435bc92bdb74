// engine/input/InputSystem.h
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputEvent.h"
#include "engine/math/Vector2.h"

namespace engine {

class World;
class InputSystem;

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition; // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// The mouse (id MousePointerId, following the left button) or one finger, for this frame.
// The widget layer routes these; pressed and released may both be set for a quick tap.
struct PointerState {
    int id = 0;
    Vector2 position;
    Vector2 delta;
    bool held = false;
    bool pressed = false;  // went down this frame
    bool released = false; // went up this frame
};
inline constexpr int MousePointerId = -1;

// Answers whether a screen point lies on a widget that takes raycasts; the widget layer
// installs one so a click on the HUD is not also a click into the 3D view.
class UiHitTester {
public:
    virtual ~UiHitTester() = default;
    virtual bool IsScreenPointOverUi(Vector2 screenPoint) = 0;
};

// Something that feeds events at the start of each frame, before they are applied (a test's
// scripted input, a replay).
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void Deliver(InputSystem& system) = 0;
};

// Whether a key, a mouse button or a named button is held, went down this frame or went up
// this frame (frames are the world's frame count).
struct PressState {
    bool held = false;
    std::int64_t downFrame = -1;
    std::int64_t upFrame = -1;

    void Set(bool nowHeld, std::int64_t frame) {
        if (nowHeld && !held) downFrame = frame;
        if (!nowHeld && held) upFrame = frame;
        held = nowHeld;
    }
};

// The world's input. The first system hook of each frame (Sample) applies the frame's device
// events — the window layer's InputEventQueue (engine/input/InputEventQueue.h), which the SDL
// backend fills in PumpEvents, then any events fed since the last frame (Feed, scripted
// sources) — and everything read during the frame is that snapshot. Repeated key downs are
// ignored; events ImGui took are dropped (releases excepted); while a finger is down the
// mouse events SDL synthesises from it are dropped. Widgets (the joystick, HUD buttons, the touch
// look area) add their part through the virtual inputs while the widget layer routes the pointers,
// which happens right after sampling, so game code sees a consistent frame from its first Update.
class InputSystem final : public WorldSystem {
public:
    InputSystem(); // serves the current world (World::GetOrAddSystem)
    explicit InputSystem(World& world);

    static InputSystem& Of(World& world);
    static InputSystem& Current();

    // ---- the window layer ------------------------------------------------------------------
    void Feed(const InputEvent& event) { queue_.push_back(event); }

    // ---- the frame -------------------------------------------------------------------------
    void PreUpdate() override { Sample(); }
    // Applies the queued events; only the first call of a frame does anything, so whichever
    // system needs the snapshot first may call it.
    void Sample();
    std::int64_t SampledFrame() const { return frame_; }

    // ---- named inputs ----------------------------------------------------------------------
    float GetAxis(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool anyKey() const;
    bool anyKeyDown() const;

    // Button 0 is the primary pointer: the left mouse button, or the first finger while any
    // finger touches. Buttons 1 and 2 are the right and middle mouse buttons.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    // The primary pointer's screen position (pixels, origin bottom-left).
    Vector2 mousePosition() const;
    bool mousePresent() const { return mousePresent_; }
    // While captured the window hides the pointer and keeps it at the centre of the view, and
    // mouse motion turns the look axes as a right-button drag does.
    void SetPointerCaptured(bool captured) { pointerCaptured_ = captured; }
    bool pointerCaptured() const { return pointerCaptured_; }
    Vector2 mouseScrollDelta() const { return wheel_; }      // notches this frame
    const std::string& inputString() const { return text_; } // typed this frame, UTF-8

    int touchCount() const { return int(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(std::size_t(index)); }
    const std::vector<PointerState>& Pointers() const { return pointers_; }

    // ---- widgets ---------------------------------------------------------------------------
    // A level held by `source` until it sets another (0 to let go) or is released; the
    // sources of one axis add up.
    void SetVirtualAxis(std::string_view name, float value, const void* source);
    // A per-frame amount, gone at the next frame.
    void AddAxisDelta(std::string_view name, float amount);
    // Holds a named button down while any source holds it; takes effect at once, so a press
    // routed during this frame reads as GetButtonDown in this frame's Update.
    void SetVirtualButton(std::string_view name, bool held, const void* source);
    // Drops everything `source` holds (a widget being disabled or destroyed).
    void ReleaseVirtualInputs(const void* source);

    // ---- set-up ----------------------------------------------------------------------------
    InputBindings& bindings() { return bindings_; }
    void SetHitTester(UiHitTester* tester) { hitTester_ = tester; }
    UiHitTester* hitTester() const { return hitTester_; }
    // Whether a widget that takes pointers covers the point: a tap there belongs to the UI and
    // must not reach the world behind it. False where no UI is running.
    bool IsScreenPointOverUi(Vector2 screenPoint) const {
        return hitTester_ && hitTester_->IsScreenPointOverUi(screenPoint);
    }
    void AddSource(InputSource* source) { sources_.push_back(source); }
    void RemoveSource(InputSource* source) { std::erase(sources_, source); }

private:
    struct TouchRecord {
        int id = 0;
        Vector2 position;
        Vector2 previous;
        bool began = false;
        bool ended = false;
    };
    struct ButtonRecord {
        PressState state;
        std::vector<const void*> sources;
    };
    struct AxisSource {
        const void* source;
        float value;
    };

    std::int64_t CurrentFrame() const;
    void TakeWindowEvents(const std::vector<InputEvent>& window,
                          std::vector<InputEvent>& out) const;
    void Apply(const InputEvent& e);
    void ApplyTouch(const InputEvent& e);
    void RefreshButtons();
    void RefreshButton(const std::string& name, ButtonRecord& record);
    bool KnownAxis(std::string_view name) const;
    void WarnUnknown(std::string_view kind, std::string_view name) const;
    void BuildFrameViews();
    const TouchRecord* PrimaryTouch() const;

    World* world_;
    InputBindings bindings_ = InputBindings::Defaults();
    UiHitTester* hitTester_ = nullptr;
    std::vector<InputSource*> sources_;
    std::vector<InputEvent> queue_;
    std::int64_t frame_ = -1;

    std::unordered_map<std::int32_t, PressState> keys_;
    PressState mouseButtons_[MouseButtonCount];
    Vector2 mousePosition_;
    Vector2 mouseFramePosition_; // where the mouse was at the previous sample
    Vector2 mouseDelta_;
    Vector2 mouseMotion_; // the devices' own motion this frame, which a captured pointer keeps
    bool pointerCaptured_ = false;
    bool mousePresent_ = false;
    bool clickInView_ = false;
    Vector2 wheel_;
    std::string text_;

    std::vector<TouchRecord> touchRecords_; // in the order the fingers went down
    bool primaryTouchBegan_ = false;
    bool primaryTouchEnded_ = false;
    std::vector<Touch> touches_;
    std::vector<PointerState> pointers_;

    std::unordered_map<std::string, ButtonRecord> buttons_;
    std::unordered_map<std::string, std::vector<AxisSource>> axisLevels_;
    std::unordered_map<std::string, float> axisDeltas_;
    mutable std::unordered_set<std::string> warned_;
};

} // namespace engine
