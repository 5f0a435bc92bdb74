/*
 * Runs a controller's layered state machines and writes the result to the transforms below an
 * object. Queries and setters go through Ready, which binds the controller when needed: it resets
 * parameters and layers and captures the rest pose. Evaluate steps the layers in order, each
 * advancing its time, firing the events it passed and taking at most one transition, and then
 * writes a single blended pose. Events can run any code, so a handle, Check and a generation count
 * per layer tell whether the animator and its state came through the call.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace engine {

namespace {

using ParameterType = AnimatorControllerParameterType;

// Whether a pass over the clip's point `at` (normalized, 0..1) lies in (from, to] — or
// [from, to] for the first step of a state — counting every loop for a looping clip.
template <class F>
void ForEachPass(double at, bool loop, double from, double to, bool inclusive, F&& onPass) {
    // Backward play gives an empty interval, so it passes no points.
    if (to < from) return;
    constexpr int maxPassesPerStep = 64; // a huge step must not spin here
    // k counts whole loops. For a looping clip with at = 0.25, a step from 0.9 to 2.3 tries k = 0,
    // 1 and 2 and passes at 1.25 and 2.25. Without looping only k = 0 is tried, so the point is
    // passed once at most.
    const double first = loop ? std::floor(from) : 0.0;
    const double last = loop ? std::min(std::floor(to), first + maxPassesPerStep) : 0.0;
    for (double k = first; k <= last; k += 1.0) {
        const double t = k + at;
        // Leaving out the start keeps a point on the border of two steps from counting twice. The
        // first step includes it, or an event at time 0 would be missed.
        if ((inclusive ? t >= from : t > from) && t <= to)
            if (!onPass()) return;
    }
}

// "Body/Arm" below `root`; empty is the root itself.
Transform* FindPath(Transform& root, std::string_view path) {
    Transform* t = &root;
    for (std::size_t start = 0; t && start < path.size();) {
        // The min turns "not found" into the end of the path. For "Body/Arm" the parts are [0, 4)
        // and [5, 8), and start = 9 then ends the loop; a child that isn't found ends it with
        // null.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        t = t->Find(path.substr(start, slash - start));
        start = slash + 1;
    }
    return t;
}

} // namespace

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    // An empty name is what a query without a usable controller or layer returns, and it matches
    // nothing.
    if (name.empty()) return false;
    if (stateName == name) return true;
    // Also accepts "Layer.State": "Base.Run" has 4 + 1 + 3 characters. The length is tested first,
    // which keeps the index of the dot within the string.
    return stateName.size() == layerName.size() + 1 + name.size() &&
           stateName.starts_with(layerName) && stateName[layerName.size()] == '.' &&
           stateName.ends_with(name);
}

void Animator::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("controller", controller);
    v("speed", speed);
    v("keepStateOnDisable", keepStateOnDisable);
}

void Animator::OnEnable() {
    AnimationSystem::Of(gameObject().world()).Add(*this);
}

void Animator::OnDisable() {
    AnimationSystem::Of(gameObject().world()).Remove(*this);
    // Without keepStateOnDisable the pose goes back to rest, and the cleared id makes the next
    // Ready bind from scratch. With it, the binding and the layer times stay, so playback goes on
    // where it stopped.
    if (!keepStateOnDisable) {
        RestorePose();
        boundId_ = 0;
    }
}

// ---- binding ---------------------------------------------------------------------------------

AnimatorController* Animator::Ready() const {
    AnimatorController* c = controller.Get();
    if (!c) {
        RestorePose();
        boundId_ = 0;
        return nullptr;
    }
    // The id catches another controller and the revision a change to the same one. A controller
    // that failed to prepare is remembered as broken, so it isn't tried and logged again on each
    // call until one of the two changes.
    if (boundId_ == c->GetInstanceID() && boundRevision_ == c->revision())
        return broken_ ? nullptr : c;
    // Whatever was animated before shows its captured pose again, and is captured anew.
    RestorePose();
    boundId_ = c->GetInstanceID();
    broken_ = false;
    if (!c->IsPrepared()) {
        try {
            c->Prepare();
        } catch (const LoadError& e) {
            Debug::LogErrorFormat("animator on \"{}\": controller {}: {}", gameObject().GetName(),
                                  c->GetName(), e.what());
            broken_ = true;
        }
    }
    // Read after Prepare, so the stored number is the one the next call will compare with.
    boundRevision_ = c->revision();
    if (broken_) return nullptr;
    Bind(*c);
    return c;
}

void Animator::Bind(AnimatorController& c) const {
    parameters_.assign(c.parameters.size(), {});
    for (std::size_t i = 0; i < c.parameters.size(); ++i) {
        parameters_[i].floatValue = c.parameters[i].defaultFloat;
        parameters_[i].intValue = c.parameters[i].defaultInt;
        parameters_[i].boolValue = c.parameters[i].defaultBool;
    }
    layers_.assign(c.layers.size(), {});
    for (std::size_t l = 0; l < c.layers.size(); ++l) {
        layers_[l].state = c.layers[l].defaultStateIndex;
        // The base layer starts at full weight whatever its data says, and SetLayerWeight leaves
        // it there.
        layers_[l].weight = l == 0 ? 1.0f : c.layers[l].defaultWeight;
    }

    targets_.assign(c.Bindings().size(), {});
    std::vector<std::pair<std::string_view, Transform*>> resolved; // a path's position and
                                                                   // rotation share a lookup
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        const std::string& path = c.Bindings()[i].path;
        const auto known = std::find_if(resolved.begin(), resolved.end(),
                                        [&](const auto& r) { return r.first == path; });
        Transform* t = known != resolved.end() ? known->second : FindPath(transform(), path);
        if (known == resolved.end()) {
            // A failed lookup is stored too, so a missing path is reported once even when both its
            // position and rotation are animated.
            resolved.emplace_back(path, t);
            if (!t)
                Debug::LogWarningFormat("animator on \"{}\": controller {} animates \"{}\", "
                                        "which is not below it",
                                        gameObject().GetName(), c.GetName(), path);
        }
        // Targets share their index with the controller's bindings. A missing path leaves an empty
        // slot rather than shifting the others, since SampleState writes by that index.
        if (t)
            targets_[i] = {Handle<Transform>(t), c.Bindings()[i].property, t->localPosition(),
                           t->localRotation()};
    }
}

void Animator::Rebind() {
    // Clearing the id sends Ready down its full path: the old pose is restored, parameters and
    // layers return to their defaults, and the pose is captured again.
    boundId_ = 0;
    Ready();
}

void Animator::RestorePose() const {
    for (const Target& target : targets_) {
        Transform* t = target.transform.Get();
        if (!t) continue;
        if (target.property == AnimationBinding::Property::LocalPosition)
            t->SetLocalPosition(target.restPosition);
        else
            t->SetLocalRotation(target.restRotation);
    }
    // Once cleared, a second call does nothing, so an old rest pose can't overwrite moves made
    // after the first.
    targets_.clear();
}

// ---- parameters ------------------------------------------------------------------------------

Animator::ParameterValue* Animator::FindValue(std::string_view name, ParameterType type,
                                              const char* use) const {
    const AnimatorController* c = Ready();
    if (!c) return nullptr;
    const int index = c->FindParameter(name);
    if (index < 0) {
        Debug::LogWarningFormat("animator on \"{}\": {}: no parameter \"{}\"",
                                gameObject().GetName(), use, name);
        return nullptr;
    }
    if (c->parameters[index].type != type) {
        Debug::LogWarningFormat("animator on \"{}\": {}: \"{}\" is a parameter of another type",
                                gameObject().GetName(), use, name);
        return nullptr;
    }
    return &parameters_[index];
}

void Animator::SetBool(std::string_view name, bool value) {
    if (ParameterValue* p = FindValue(name, ParameterType::Bool, "SetBool")) p->boolValue = value;
}
bool Animator::GetBool(std::string_view name) const {
    const ParameterValue* p = FindValue(name, ParameterType::Bool, "GetBool");
    return p && p->boolValue;
}
// A trigger is a bool that stays set until a transition with a condition on it is taken,
// ResetTrigger clears it, or a new binding restores the default.
void Animator::SetTrigger(std::string_view name) {
    if (ParameterValue* p = FindValue(name, ParameterType::Trigger, "SetTrigger"))
        p->boolValue = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (ParameterValue* p = FindValue(name, ParameterType::Trigger, "ResetTrigger"))
        p->boolValue = false;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (ParameterValue* p = FindValue(name, ParameterType::Float, "SetFloat"))
        p->floatValue = value;
}
float Animator::GetFloat(std::string_view name) const {
    const ParameterValue* p = FindValue(name, ParameterType::Float, "GetFloat");
    return p ? p->floatValue : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (ParameterValue* p = FindValue(name, ParameterType::Int, "SetInteger")) p->intValue = value;
}
int Animator::GetInteger(std::string_view name) const {
    const ParameterValue* p = FindValue(name, ParameterType::Int, "GetInteger");
    return p ? p->intValue : 0;
}
bool Animator::HasParameter(std::string_view name) const {
    const AnimatorController* c = Ready();
    return c && c->FindParameter(name) >= 0;
}

// ---- layers and states -----------------------------------------------------------------------

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    const AnimatorController* c = Ready();
    if (!c || layer < 0 || layer >= static_cast<int>(layers_.size())) return info;
    const LayerState& ls = layers_[layer];
    const AnimatorState& state = c->layers[layer].states[ls.state];
    info.name = state.name;
    info.layerName = c->layers[layer].name;
    info.length = state.clip.length;
    // Not wrapped, so the whole part counts finished loops: 5 s into a 2 s clip gives 2.5.
    info.normalizedTime = static_cast<float>(ls.time / state.clip.length);
    info.speed = state.speed * speed;
    info.loop = state.clip.loop;
    return info;
}

bool Animator::IsInTransition(int layer) const {
    return Ready() && layer >= 0 && layer < static_cast<int>(layers_.size()) &&
           layers_[layer].fromState >= 0;
}

int Animator::layerCount() const {
    return Ready() ? static_cast<int>(layers_.size()) : 0;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    if (const AnimatorController* c = Ready())
        for (std::size_t l = 0; l < c->layers.size(); ++l)
            if (c->layers[l].name == layerName) return static_cast<int>(l);
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return Ready() && layer >= 0 && layer < static_cast<int>(layers_.size()) ? layers_[layer].weight
                                                                             : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (Ready() && layer > 0 && layer < static_cast<int>(layers_.size()))
        layers_[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    const AnimatorController* c = Ready();
    if (!c) return;
    for (int l = 0; l < static_cast<int>(c->layers.size()); ++l) {
        // A negative layer searches them all, and the first one that has the state plays it.
        if (layer >= 0 && l != layer) continue;
        const int state = c->layers[l].FindState(stateName);
        if (state >= 0) {
            Enter(l, state, 0, normalizedTime);
            return;
        }
    }
    Debug::LogWarningFormat("animator on \"{}\": Play: no state \"{}\"", gameObject().GetName(),
                            stateName);
}

void Animator::Enter(int layer, int state, float duration, float normalizedOffset) {
    const AnimatorController& c = *controller.Get();
    LayerState& ls = layers_[layer];
    // The old state and its time are saved before they are overwritten below. A zero duration sets
    // no source state, so the change is immediate. A blend already running loses its own source:
    // only the state being left now fades out.
    ls.fromState = duration > 0 ? ls.state : -1;
    ls.fromTime = ls.time;
    ls.blendDuration = duration;
    ls.blendElapsed = 0;
    ls.state = state;
    // The offset is a fraction of the new clip: 0.5 in a 4 s clip starts at 2 s.
    ls.time = static_cast<double>(normalizedOffset) * c.layers[layer].states[state].clip.length;
    ls.previousNormalized = normalizedOffset;
    // Makes the next step include its starting point, so an event exactly at the offset still
    // fires.
    ls.entered = true;
    // Counted even when a state is entered again from itself, which comparing state indices would
    // not show.
    ++ls.generation;
}

// ---- evaluation ------------------------------------------------------------------------------

void Animator::Evaluate(float deltaTime) {
    const AnimatorController* c = Ready();
    if (!c) return;
    // Lives on the stack, so after an event it can tell whether the animator still exists without
    // touching a member.
    const Handle<Animator> self(this);
    const double step = static_cast<double>(deltaTime) * speed;
    for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
        // Taken before the step so that a Play call from one of its events shows up as a changed
        // count.
        const std::uint32_t generation = layers_[l].generation;
        if (!StepLayer(l, step, self))
            return; // destroyed, disabled or rebound by one of its events
        if (layers_[l].generation == generation)
            TakeTransition(l); // an event that chose a state itself has the last word
    }
    // Comes after all the layers, so the pose already reflects the transitions taken and each
    // target is written once.
    ApplyPose();
}

bool Animator::StepLayer(int layer, double deltaTime, const Handle<Animator>& self) {
    const AnimatorController& c = *controller.Get();
    LayerState& ls = layers_[layer];
    const AnimationClip& clip = c.layers[layer].states[ls.state].clip;
    // Right after Enter the step starts at the requested offset; otherwise it starts where the
    // last step ended.
    const double before = ls.entered ? ls.previousNormalized : ls.time / clip.length;
    const bool inclusive = ls.entered;
    ls.time += deltaTime * c.layers[layer].states[ls.state].speed;
    ls.previousNormalized = before;
    ls.steppedFromStart = inclusive;
    ls.entered = false;
    // The state fading out keeps moving but fires no events, since FireEvents looks only at the
    // current state.
    if (ls.fromState >= 0) {
        ls.fromTime += deltaTime * c.layers[layer].states[ls.fromState].speed;
        // The absolute value lets a blend finish during backward play too. The animator's speed is
        // already in deltaTime, so at speed 2 a 0.5 s blend takes 0.25 s of frame time; the
        // states' own speeds don't count.
        ls.blendElapsed += static_cast<float>(std::abs(deltaTime));
        // Summed frame times drift by a few ulps; that must not cost an extra frame of blend.
        if (ls.blendElapsed + 1e-4f >= ls.blendDuration) ls.fromState = -1;
    }
    // Has to be last: an event may destroy the animator or rebind its layers, after which `ls`
    // must not be used.
    return FireEvents(layer, before, ls.time / clip.length, inclusive, self);
}

bool Animator::FireEvents(int layer, double from, double to, bool inclusive,
                          const Handle<Animator>& self) {
    const AnimatorController* c = controller.Get();
    // The id and generation are noted before the first call, as Check needs something to compare
    // the later values with. The clip belongs to the controller, so the loop goes back to it only
    // while Check says Running.
    const std::int64_t controllerId = c->GetInstanceID();
    const std::uint32_t generation = layers_[layer].generation;
    const AnimationClip& clip = c->layers[layer].states[layers_[layer].state].clip;
    for (std::size_t i = 0; i < clip.events.size(); ++i) {
        // Copied: a call may rebind the animator or free the controller it came from.
        const AnimationEvent event = clip.events[i];
        Progress progress = Progress::Running;
        ForEachPass(event.time, clip.loop, from, to, inclusive, [&] {
            event.Send(gameObject());
            // Freed outright (DestroyImmediate): not even a member function may run.
            progress = self ? Check(controllerId, layer, generation) : Progress::Gone;
            return progress == Progress::Running;
        });
        // A changed state drops the old clip's remaining events but returns true, so the other
        // layers still run. Gone returns false and ends the whole evaluation.
        if (progress != Progress::Running) return progress == Progress::StateChanged;
    }
    return true;
}

Animator::Progress Animator::Check(std::int64_t controllerId, int layer,
                                   std::uint32_t generation) const {
    if (gameObject().IsDestroyed() || !isActiveAndEnabled()) return Progress::Gone;
    const AnimatorController* c = controller.Get();
    // Tested before the layer is indexed below, because another binding may have fewer layers.
    if (!c || c->GetInstanceID() != controllerId || boundId_ != controllerId) return Progress::Gone;
    return layers_[layer].generation == generation ? Progress::Running : Progress::StateChanged;
}

bool Animator::ConditionsHold(const AnimatorStateTransition& transition) const {
    // All conditions must hold, and an empty list does, which lets a transition depend on its exit
    // time alone.
    for (const AnimatorCondition& condition : transition.conditions) {
        const ParameterValue& p = parameters_[condition.parameterIndex];
        const bool isInt =
            controller->parameters[condition.parameterIndex].type == ParameterType::Int;
        const float value = isInt ? static_cast<float>(p.intValue) : p.floatValue;
        bool holds = false;
        switch (condition.mode) {
        case AnimatorConditionMode::If:
            holds = p.boolValue;
            break;
        case AnimatorConditionMode::IfNot:
            holds = !p.boolValue;
            break;
        case AnimatorConditionMode::Greater:
            holds = value > condition.threshold;
            break;
        case AnimatorConditionMode::Less:
            holds = value < condition.threshold;
            break;
        case AnimatorConditionMode::Equals:
            // The threshold is a float, so it is rounded before the integer comparison: 2.9999
            // counts as 3.
            holds = p.intValue == static_cast<int>(std::lround(condition.threshold));
            break;
        case AnimatorConditionMode::NotEqual:
            holds = p.intValue != static_cast<int>(std::lround(condition.threshold));
            break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorStateTransition& transition, int layer) const {
    const LayerState& ls = layers_[layer];
    const AnimationClip& clip = controller->layers[layer].states[ls.state].clip;
    const double now = ls.time / clip.length;
    // Time keeps running past the end, so this compares the total: 2.5 on a looping clip means two
    // and a half loops. For a clip that doesn't loop it stays true once reached, leaving the
    // conditions free to hold later.
    if (!clip.loop || transition.exitTime >= 1) return now >= transition.exitTime;
    bool passed = false;
    // Below 1 the exit point comes round in each loop and counts only in the step that passes it:
    // with 0.75, a step from 1.7 to 1.8 passes at 1.75. Returning false stops at the first pass.
    ForEachPass(transition.exitTime, true, ls.previousNormalized, now, ls.steppedFromStart, [&] {
        passed = true;
        return false;
    });
    return passed;
}

void Animator::TakeTransition(int layer) {
    const AnimatorController& c = *controller.Get();
    const AnimatorControllerLayer& data = c.layers[layer];
    LayerState& ls = layers_[layer];
    const auto tryTake = [&](int index) {
        const AnimatorStateTransition& t = data.transitions[index];
        // Without this, a transition from any state whose conditions stay true would restart its
        // target at each step.
        if (t.fromState < 0 && t.toState == ls.state && !t.canTransitionToSelf) return false;
        if (t.hasExitTime && !ExitTimeReached(t, layer)) return false;
        if (!ConditionsHold(t)) return false;
        // Triggers are used up only once the exit time and all conditions have been met, so a
        // refused transition leaves them set for a later one.
        for (const AnimatorCondition& condition : t.conditions)
            if (c.parameters[condition.parameterIndex].type == ParameterType::Trigger)
                parameters_[condition.parameterIndex].boolValue = false;
        Enter(layer, t.toState, t.duration, t.offset);
        return true;
    };
    // Transitions from any state go before the current state's own, and within each list the first
    // that can be taken wins. Returning at once keeps a layer from going through two states in one
    // step.
    for (int index : data.anyStateTransitions)
        if (tryTake(index)) return;
    for (int index : data.transitionsFromState[ls.state])
        if (tryTake(index)) return;
}

void Animator::SampleState(int layer, int state, double time, std::vector<PoseValue>& pose) const {
    const AnimatorController& c = *controller.Get();
    const AnimationClip& clip = c.layers[layer].states[state].clip;
    const auto& bindings = c.CurveBindingsOf(layer, state);
    const float local = clip.LocalTime(time);
    for (std::size_t i = 0; i < clip.curves.size(); ++i) {
        // Only slots the clip animates are written; a negative index marks a curve without that
        // property. The rest keep what the caller put in `pose`.
        if (bindings[i].position >= 0)
            pose[bindings[i].position].position = clip.curves[i].SamplePosition(local);
        if (bindings[i].rotation >= 0)
            pose[bindings[i].rotation].rotation = clip.curves[i].SampleRotation(local);
    }
}

void Animator::ApplyPose() {
    if (targets_.empty()) return;
    pose_.resize(targets_.size());
    // Starting from rest each time means that a property the playing states don't animate returns
    // to its captured value instead of keeping the last frame's.
    for (std::size_t i = 0; i < targets_.size(); ++i)
        pose_[i] = {targets_[i].restPosition, targets_[i].restRotation};

    const auto blend = [](std::vector<PoseValue>& into, const std::vector<PoseValue>& from,
                          const std::vector<PoseValue>& to, float w) {
        for (std::size_t i = 0; i < into.size(); ++i)
            into[i] = {Vector3::LerpUnclamped(from[i].position, to[i].position, w),
                       Quaternion::Slerp(from[i].rotation, to[i].rotation, w)};
    };
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        const LayerState& ls = layers_[l];
        if (ls.weight <= 0) continue;
        // Starts as a copy of the layers below, so what this layer doesn't animate shows their
        // result.
        layerPose_ = pose_;
        SampleState(static_cast<int>(l), ls.state, ls.time, layerPose_);
        if (ls.fromState >= 0 && ls.blendDuration > 0) {
            blendFrom_ = pose_;
            SampleState(static_cast<int>(l), ls.fromState, ls.fromTime, blendFrom_);
            // At 0.1 s of a 0.4 s blend the weight is 0.25, a quarter of the way to the new state.
            // Writing into an input is fine here, since each element is read before it is
            // replaced.
            blend(layerPose_, blendFrom_, layerPose_, ls.blendElapsed / ls.blendDuration);
        }
        // A full-weight layer replaces the result, and the swap avoids a copy. Below that it is
        // mixed in: at 0.25 the layers beneath keep three quarters.
        if (ls.weight >= 1)
            pose_.swap(layerPose_);
        else
            blend(pose_, pose_, layerPose_, ls.weight);
    }

    for (std::size_t i = 0; i < targets_.size(); ++i) {
        Transform* t = targets_[i].transform.Get();
        // Covers a path that was not found as well as a transform destroyed since binding.
        if (!t) continue;
        if (targets_[i].property == AnimationBinding::Property::LocalPosition)
            t->SetLocalPosition(pose_[i].position);
        else
            t->SetLocalRotation(pose_[i].rotation);
    }
}

} // namespace engine
