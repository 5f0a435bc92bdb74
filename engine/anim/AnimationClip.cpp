/*
 * Turns playback time into sampled values and animation events into method calls. LocalTime maps
 * the seconds played to a point in the clip, and the two sample functions use Locate to find the
 * keys around that point and blend them. Send visits an object's components with
 * EventMethodFinder, gathers the matching methods, and only then calls them.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

// Finds an event's method on one component, whatever argument it takes.
class EventMethodFinder final : public FieldVisitor {
public:
    explicit EventMethodFinder(const AnimationEvent& event) : event_(event) {}
    void Visit(std::string_view, void*, const FieldType&) override {}

    void VisitMethod(std::string_view name, std::function<void()> f) override {
        Match(name, [f] { f(); });
    }
    // The argument is copied into the closure, so the later call doesn't need the event to exist
    // any more.
    void VisitMethod(std::string_view name, std::function<void(int)> f) override {
        Match(name, [f, a = event_.intParameter] { f(a); });
    }
    void VisitMethod(std::string_view name, std::function<void(float)> f) override {
        Match(name, [f, a = event_.floatParameter] { f(a); });
    }
    void VisitMethod(std::string_view name, std::function<void(bool)> f) override {
        Match(name, [f, a = event_.intParameter != 0] { f(a); });
    }
    void VisitMethod(std::string_view name, std::function<void(const std::string&)> f) override {
        Match(name, [f, a = event_.stringParameter] { f(a); });
    }

    std::function<void()> found;

private:
    void Match(std::string_view name, std::function<void()> call) {
        // The first match wins, so a component adds at most one call even if it reflects several
        // methods of that name.
        if (!found && name == event_.function) found = std::move(call);
    }
    const AnimationEvent& event_;
};

// Index of the last key at or before `seconds` and the fraction towards the next one;
// keys are sorted by time when the controller is prepared.
template <class Key>
std::pair<std::size_t, float> Locate(const std::vector<Key>& keys, float seconds) {
    // A fraction of 0 tells the callers to use key i alone, which keeps them from reading key i +
    // 1 past the end.
    if (keys.size() < 2 || seconds <= keys.front().time) return {0, 0.0f};
    if (seconds >= keys.back().time) return {keys.size() - 1, 0.0f};
    std::size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= seconds) ++i;
    const float span = keys[i + 1].time - keys[i].time;
    // With keys at 1 s and 3 s, sampling at 1.5 s gives index 0 and fraction 0.25.
    return {i, span > 0 ? (seconds - keys[i].time) / span : 0.0f};
}

} // namespace

Vector3 TransformCurve::SamplePosition(float seconds) const {
    if (position.empty()) return Vector3::zero;
    const auto [i, t] = Locate(position, seconds);
    if (t <= 0) return position[i].value;
    return Vector3::LerpUnclamped(position[i].value, position[i + 1].value, t);
}

Quaternion TransformCurve::SampleRotation(float seconds) const {
    if (rotation.empty()) return Quaternion::identity;
    const auto [i, t] = Locate(rotation, seconds);
    if (t <= 0) return rotation[i].value;
    return Quaternion::Slerp(rotation[i].value, rotation[i + 1].value, t);
}

// Works only on locals, since a call may destroy the object (and the animator) outright.
void AnimationEvent::Send(GameObject& object) const {
    const AnimationEvent& event = *this;
    // Gathered before the first call, since a method may add or remove components and upset the
    // loop over them. The handle lets the second loop skip a component that an earlier call
    // destroyed.
    std::vector<std::pair<Handle<Component>, std::function<void()>>> calls;
    for (const auto& component : object.Components()) {
        EventMethodFinder finder(event);
        component->Reflect(finder);
        if (finder.found)
            calls.emplace_back(Handle<Component>(component.get()), std::move(finder.found));
    }
    if (calls.empty()) {
        Debug::LogWarningFormat("animation event {} on \"{}\": no component has that method",
                                event.function, object.GetName());
        return;
    }
    for (const auto& [component, call] : calls)
        if (component) call();
}

float AnimationClip::LocalTime(double seconds) const {
    if (length <= 0) return 0;
    if (!loop) return static_cast<float>(std::clamp(seconds, 0.0, static_cast<double>(length)));
    // fmod keeps the sign of its first argument, so backward play needs the length added: for a 2
    // s clip, 5 s gives 1, and -0.5 s becomes 1.5.
    const double wrapped = std::fmod(seconds, static_cast<double>(length));
    return static_cast<float>(wrapped < 0 ? wrapped + length : wrapped);
}

} // namespace engine
