/*
 * Turns queued device events into one snapshot per frame and answers input queries from it. Sample
 * resets the per-frame values, gathers events from the sources, the window queue and the feed,
 * applies them in order, then builds the touch and pointer lists. Presses and releases are stored
 * as frame numbers, so a "went down" query is a comparison with the world's frame count and needs
 * no clearing. Widgets add axis levels, axis deltas and button holds on top; a button keeps the
 * list of its holders, and a change there is folded in at once.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/input/InputEventQueue.h"

namespace engine {

namespace {
// The source under which scripted virtual inputs (InputEvent::Type::Virtual*) are held.
const char scriptedSource = 0;
} // namespace

InputSystem::InputSystem() : InputSystem(World::Current()) {}

InputSystem::InputSystem(World& world) : world_(&world) {}

InputSystem& InputSystem::Of(World& world) {
    return world.GetOrAddSystem<InputSystem>();
}

InputSystem& InputSystem::Current() {
    return Of(World::Current());
}

std::int64_t InputSystem::CurrentFrame() const {
    return world_->clock().frameCount;
}

void InputSystem::Sample() {
    const std::int64_t frame = CurrentFrame();
    if (frame == frame_) return;
    // Marking the frame before doing any work also turns a nested Sample call from a source into a
    // no-op.
    frame_ = frame;

    // A lifted finger keeps its record for the rest of the frame in which it ended, so that Ended
    // can be read; it goes here.
    std::erase_if(touchRecords_, [](const TouchRecord& t) { return t.ended; });
    for (TouchRecord& t : touchRecords_) {
        t.began = false;
        t.previous = t.position;
    }
    primaryTouchBegan_ = primaryTouchEnded_ = false;
    wheel_ = Vector2::zero;
    text_.clear();
    axisDeltas_.clear();
    mouseMotion_ = Vector2::zero;
    const Vector2 mouseBefore = mousePosition_;

    // Iterates over a copy, so Deliver may add or remove sources. One removed midway is still
    // called this frame and must still be alive.
    for (InputSource* source : std::vector<InputSource*>(sources_)) source->Deliver(*this);
    // The window layer's events of this frame, then whatever was fed; swapped out first, so a
    // feed from inside Apply waits for the next frame.
    std::vector<InputEvent> events;
    if (const InputEventQueue* window = world_->GetSystem<InputEventQueue>())
        TakeWindowEvents(window->events, events);
    events.insert(events.end(), std::make_move_iterator(queue_.begin()),
                  std::make_move_iterator(queue_.end()));
    queue_.clear();
    for (const InputEvent& e : events) {
        Apply(e);
        RefreshButtons(); // per event, so a press and release in one pump still reads as a press
    }
    // Net change of position over the frame, unlike mouseMotion_, which sums the deltas the
    // devices reported.
    mouseDelta_ = mousePosition_ - mouseBefore;
    // Needed even when no event came: it picks up bindings changed since the last frame.
    RefreshButtons();
    BuildFrameViews();
}

void InputSystem::TakeWindowEvents(const std::vector<InputEvent>& window,
                                   std::vector<InputEvent>& out) const {
    // SDL doubles every touch as mouse events; while fingers are down those are dropped, so
    // one tap is not also a click.
    bool touching = !touchRecords_.empty();
    // The whole batch is scanned first, so a mouse event queued ahead of the touch it mirrors is
    // dropped too.
    for (const InputEvent& e : window) touching = touching || e.IsTouch();
    for (const InputEvent& e : window) {
        // What ImGui took (a console under the pointer) is not the game's, but a release
        // still counts, so nothing stays held.
        if (e.takenByImGui && !e.IsRelease()) continue;
        if (e.repeat || (touching && e.IsMouse())) continue;
        out.push_back(e);
    }
}

void InputSystem::Apply(const InputEvent& e) {
    const std::int64_t frame = frame_;
    using Type = InputEvent::Type;
    switch (e.type) {
    case Type::KeyDown:
        // Set records a frame only on a change: a down and an up both in frame 12 leave held
        // false, with downFrame and upFrame at 12.
        keys_[std::int32_t(e.key)].Set(true, frame);
        break;
    case Type::KeyUp:
        keys_[std::int32_t(e.key)].Set(false, frame);
        break;
    case Type::MouseMove:
        mousePosition_ = e.position;
        mouseMotion_ += e.delta;
        mousePresent_ = true;
        break;
    case Type::MouseButtonDown:
    case Type::MouseButtonUp: {
        const bool down = e.type == Type::MouseButtonDown;
        mousePosition_ = e.position;
        mousePresent_ = true;
        const int index = std::clamp(int(e.button), 0, MouseButtonCount - 1);
        mouseButtons_[index].Set(down, frame);
        // Hit-tested at the press alone: a drag that later crosses a widget keeps the click alive,
        // and a release anywhere ends it. Without a hit tester every left press counts as in the
        // view.
        if (e.button == MouseButton::Left)
            clickInView_ = down && !(hitTester_ && hitTester_->IsScreenPointOverUi(e.position));
        break;
    }
    case Type::MouseWheel:
        wheel_ += e.delta;
        break;
    case Type::TouchDown:
    case Type::TouchMove:
    case Type::TouchUp:
        ApplyTouch(e);
        break;
    case Type::TextInput:
        text_ += e.text;
        break;
    case Type::FocusLost:
        // Releases go through Set, so whatever was held reads as released in this frame.
        for (auto& [key, state] : keys_) state.Set(false, frame);
        for (PressState& b : mouseButtons_) b.Set(false, frame);
        clickInView_ = false;
        for (std::size_t i = 0; i < touchRecords_.size(); ++i) {
            touchRecords_[i].ended = true;
            primaryTouchEnded_ = primaryTouchEnded_ || i == 0;
        }
        break;
    case Type::VirtualButtonDown:
        SetVirtualButton(e.text, true, &scriptedSource);
        break;
    case Type::VirtualButtonUp:
        SetVirtualButton(e.text, false, &scriptedSource);
        break;
    case Type::VirtualAxis:
        SetVirtualAxis(e.text, e.value, &scriptedSource);
        break;
    }
}

void InputSystem::ApplyTouch(const InputEvent& e) {
    // Ended records are skipped, so a finger id that lifts and lands again within one frame gets a
    // second record.
    auto it = std::find_if(touchRecords_.begin(), touchRecords_.end(),
                           [&](const TouchRecord& t) { return t.id == e.finger && !t.ended; });
    // Worked out before push_back, which invalidates the iterator. The front record is primary, as
    // is a finger landing on an empty list; a finger joining others is not.
    const bool isPrimary =
        it == touchRecords_.begin() || (it == touchRecords_.end() && touchRecords_.empty());
    switch (e.type) {
    case InputEvent::Type::TouchDown:
        if (it == touchRecords_.end()) {
            touchRecords_.push_back({e.finger, e.position, e.position, true, false});
            primaryTouchBegan_ = primaryTouchBegan_ || isPrimary;
        } else {
            it->position = e.position;
        }
        break;
    case InputEvent::Type::TouchMove:
        if (it != touchRecords_.end()) it->position = e.position;
        break;
    default:
        if (it != touchRecords_.end()) {
            it->position = e.position;
            it->ended = true;
            primaryTouchEnded_ = primaryTouchEnded_ || isPrimary;
        }
        break;
    }
}

void InputSystem::RefreshButtons() {
    for (const ButtonBinding& b : bindings_.buttons) buttons_.try_emplace(b.name);
    for (auto& [name, record] : buttons_) RefreshButton(name, record);
}

// Holders are combined with OR: if a widget lets go while a bound key is still down, the button
// stays held and no release is recorded.
void InputSystem::RefreshButton(const std::string& name, ButtonRecord& record) {
    bool held = !record.sources.empty();
    if (const ButtonBinding* b = bindings_.FindButton(name)) {
        for (KeyCode k : b->keys) held = held || GetKey(k);
        held = held || (b->clickInView && clickInView_);
    }
    record.state.Set(held, CurrentFrame());
}

void InputSystem::BuildFrameViews() {
    touches_.clear();
    pointers_.clear();
    if (mousePresent_) {
        const PressState& left = mouseButtons_[0];
        pointers_.push_back({MousePointerId, mousePosition_, mouseDelta_, left.held,
                             left.downFrame == frame_, left.upFrame == frame_});
    }
    for (const TouchRecord& t : touchRecords_) {
        Touch touch;
        touch.fingerId = t.id;
        touch.position = t.position;
        touch.deltaPosition = t.position - t.previous;
        // Ended is tested before Began, so a tap within one frame shows as Ended here, while its
        // pointer entry carries both pressed and released.
        touch.phase = t.ended                    ? TouchPhase::Ended
                      : t.began                  ? TouchPhase::Began
                      : t.position != t.previous ? TouchPhase::Moved
                                                 : TouchPhase::Stationary;
        touches_.push_back(touch);
        pointers_.push_back({t.id, t.position, touch.deltaPosition, !t.ended, t.began, t.ended});
    }
}

// ---- queries -------------------------------------------------------------------------------

void InputSystem::WarnUnknown(std::string_view kind, std::string_view name) const {
    // insert reports whether the key is new, so a name is logged once per kind, not on every frame
    // that asks for it.
    if (warned_.insert(std::string(kind) + ":" + std::string(name)).second)
        Debug::LogErrorFormat("input {} \"{}\" is not set up", kind, name);
}

float InputSystem::GetAxis(std::string_view name) const {
    const AxisBinding* b = bindings_.FindAxis(name);
    const auto levels = axisLevels_.find(std::string(name));
    const auto deltas = axisDeltas_.find(std::string(name));
    // A name is known if it is bound, was ever given a level by a source, or was given a delta
    // this frame.
    if (!b && levels == axisLevels_.end() && deltas == axisDeltas_.end()) {
        WarnUnknown("axis", name);
        return 0;
    }
    float value = 0;
    if (b) {
        bool positive = false, negative = false;
        for (KeyCode k : b->positive) positive = positive || GetKey(k);
        for (KeyCode k : b->negative) negative = negative || GetKey(k);
        value += float(positive) - float(negative);
        const int mouseAxis = b->mouseAxis == 0 ? 0 : 1;
        // A captured pointer is kept at the centre, so its position does not show the movement and
        // the devices' own motion is used instead.
        if (b->mouseScale > 0 && pointerCaptured_)
            value += mouseMotion_[mouseAxis] * b->mouseScale;
        else if (b->mouseScale > 0 && mouseButtons_[int(MouseButton::Right)].held)
            value += mouseDelta_[mouseAxis] * b->mouseScale;
    }
    if (levels != axisLevels_.end())
        for (const AxisSource& s : levels->second) value += s.value;
    if (deltas != axisDeltas_.end()) value += deltas->second;
    const bool perFrame = b ? b->perFrame : deltas != axisDeltas_.end();
    // With D held and a joystick at 0.6, "Horizontal" sums to 1.6 and returns 1; a "Look X" drag
    // worth 3 passes through unclamped.
    return perFrame ? value : std::clamp(value, -1.0f, 1.0f);
}

bool InputSystem::GetButton(std::string_view name) const {
    const auto it = buttons_.find(std::string(name));
    if (it == buttons_.end()) {
        // A bound button has no record before the first refresh; that is not an unknown name, so
        // it gives no warning.
        if (!bindings_.FindButton(name)) WarnUnknown("button", name);
        return false;
    }
    return it->second.state.held;
}

bool InputSystem::GetButtonDown(std::string_view name) const {
    const auto it = buttons_.find(std::string(name));
    if (it == buttons_.end()) {
        GetButton(name);
        return false;
    }
    return it->second.state.downFrame == CurrentFrame();
}

bool InputSystem::GetButtonUp(std::string_view name) const {
    const auto it = buttons_.find(std::string(name));
    if (it == buttons_.end()) {
        GetButton(name);
        return false;
    }
    return it->second.state.upFrame == CurrentFrame();
}

bool InputSystem::GetKey(KeyCode key) const {
    const auto it = keys_.find(std::int32_t(key));
    return it != keys_.end() && it->second.held;
}

bool InputSystem::GetKeyDown(KeyCode key) const {
    const auto it = keys_.find(std::int32_t(key));
    return it != keys_.end() && it->second.downFrame == CurrentFrame();
}

bool InputSystem::GetKeyUp(KeyCode key) const {
    const auto it = keys_.find(std::int32_t(key));
    return it != keys_.end() && it->second.upFrame == CurrentFrame();
}

bool InputSystem::anyKey() const {
    for (const auto& [key, state] : keys_)
        if (state.held) return true;
    for (const PressState& b : mouseButtons_)
        if (b.held) return true;
    return !touchRecords_.empty();
}

bool InputSystem::anyKeyDown() const {
    const std::int64_t frame = CurrentFrame();
    for (const auto& [key, state] : keys_)
        if (state.downFrame == frame) return true;
    for (const PressState& b : mouseButtons_)
        if (b.downFrame == frame) return true;
    // The flag belongs to the last sampled frame; the comparison keeps it from counting in a new
    // frame before Sample has run.
    return primaryTouchBegan_ && frame == frame_;
}

// Records keep landing order, so the front is the finger that landed earliest; null when there are
// no touches.
const InputSystem::TouchRecord* InputSystem::PrimaryTouch() const {
    return touchRecords_.empty() ? nullptr : &touchRecords_.front();
}

bool InputSystem::GetMouseButton(int button) const {
    if (button < 0 || button >= MouseButtonCount) return false;
    // Once the first finger has ended, the answer falls back to the left mouse button.
    if (button == 0)
        if (const TouchRecord* t = PrimaryTouch(); t && !t->ended) return true;
    return mouseButtons_[button].held;
}

bool InputSystem::GetMouseButtonDown(int button) const {
    if (button < 0 || button >= MouseButtonCount) return false;
    const std::int64_t frame = CurrentFrame();
    if (button == 0 && primaryTouchBegan_ && frame == frame_) return true;
    return mouseButtons_[button].downFrame == frame;
}

bool InputSystem::GetMouseButtonUp(int button) const {
    if (button < 0 || button >= MouseButtonCount) return false;
    const std::int64_t frame = CurrentFrame();
    if (button == 0 && primaryTouchEnded_ && frame == frame_) return true;
    return mouseButtons_[button].upFrame == frame;
}

Vector2 InputSystem::mousePosition() const {
    // A lifted finger still supplies the position in its last frame, so code handling the release
    // reads where it happened.
    if (const TouchRecord* t = PrimaryTouch()) return t->position;
    return mousePosition_;
}

// ---- virtual inputs ------------------------------------------------------------------------

void InputSystem::SetVirtualAxis(std::string_view name, float value, const void* source) {
    // The map entry outlives its sources, so the name stays known to GetAxis after a release and
    // reading it causes no warning.
    auto& sources = axisLevels_[std::string(name)];
    auto it = std::find_if(sources.begin(), sources.end(),
                           [&](const AxisSource& s) { return s.source == source; });
    if (it == sources.end())
        sources.push_back({source, value});
    else
        it->value = value;
}

void InputSystem::AddAxisDelta(std::string_view name, float amount) {
    axisDeltas_[std::string(name)] += amount;
}

// Holding twice from one source is recorded once, so a single let-go undoes it.
void InputSystem::SetVirtualButton(std::string_view name, bool held, const void* source) {
    const auto [it, added] = buttons_.try_emplace(std::string(name));
    auto& sources = it->second.sources;
    const auto found = std::find(sources.begin(), sources.end(), source);
    if (held && found == sources.end()) sources.push_back(source);
    if (!held && found != sources.end()) sources.erase(found);
    RefreshButton(it->first, it->second);
}

// Sources are compared by address and never dereferenced. A holder that goes away without this
// call would leave its level or button held.
void InputSystem::ReleaseVirtualInputs(const void* source) {
    for (auto& [name, sources] : axisLevels_)
        std::erase_if(sources, [&](const AxisSource& s) { return s.source == source; });
    for (auto& [name, record] : buttons_) {
        if (std::erase(record.sources, source) > 0) RefreshButton(name, record);
    }
}

} // namespace engine
