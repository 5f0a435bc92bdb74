// engine/anim/AnimatorController.h
//
// The state machines an Animator runs, as written in a controller file:
//
//   {"type": "AnimatorController",
//    "parameters": [{"name": "Pick", "type": "Trigger"},
//                   {"name": "Walking", "type": "Bool", "defaultBool": false},
//                   {"name": "Speed", "type": "Float", "defaultFloat": 0},
//                   {"name": "Mood", "type": "Int", "defaultInt": 0}],
//    "layers": [{"name": "Base Layer", "defaultState": "Idle",
//                "states": [{"name": "Idle", "speed": 1,
//                            "clip": {"name": "idle", "length": 1, "loop": true,
//                                     "curves": [{"path": "Arm",
//                                                 "position": [{"time": 0, "value": [0, 1, 0]}],
//                                                 "rotation": [{"time": 0, "value": [0, 0, 0]}]}],
//                                     "events": [{"time": 0.5, "function": "OnPick"}]}}],
//                "transitions": [{"from": "Any State", "to": "Pick",
//                                 "conditions": [{"parameter": "Pick", "mode": "If"}],
//                                 "hasExitTime": false, "exitTime": 1, "duration": 0.25}]}]}
//
// Condition modes: If / IfNot (bool; If also for triggers), Greater / Less (float or int
// against `threshold`), Equals / NotEqual (int against `threshold`). A transition needs at
// least one condition or an exit time. `duration` (seconds) only cross-fades the curves:
// the state machine is in the new state as soon as the transition is taken.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/JsonDocument.h"
#include "engine/core/Reflect.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;

    void Reflect(FieldVisitor& v) {
        v("name", name);
        v("type", type);
        v("defaultFloat", defaultFloat);
        v("defaultInt", defaultInt);
        v("defaultBool", defaultBool);
    }
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;

    int parameterIndex = -1; // set by Prepare

    void Reflect(FieldVisitor& v) {
        v("parameter", parameter);
        v("mode", mode);
        v("threshold", threshold);
    }
};

// With an exit time, a transition is only considered once the source state's normalized
// time reaches `exitTime`: for a looping clip with exitTime < 1, on each pass over it;
// otherwise on every frame from then on (so a finished one-shot can still leave when its
// conditions come true later).
struct AnimatorStateTransition {
    std::string from; // a state's name or "Any State"
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0.25f;           // seconds of cross-fade of the curves
    float offset = 0;                 // normalized time the destination starts at
    bool canTransitionToSelf = false; // "Any State" transitions only

    int fromState = -1; // set by Prepare; -1 = any state
    int toState = -1;

    void Reflect(FieldVisitor& v) {
        v("from", from);
        v("to", to);
        v("conditions", conditions);
        v("hasExitTime", hasExitTime);
        v("exitTime", exitTime);
        v("duration", duration);
        v("offset", offset);
        v("canTransitionToSelf", canTransitionToSelf);
    }
};

struct AnimatorState {
    std::string name;
    float speed = 1;
    AnimationClip clip;

    void Reflect(FieldVisitor& v) {
        v("name", name);
        v("speed", speed);
        v("clip", clip);
    }
};

struct AnimatorControllerLayer {
    std::string name = "Base Layer";
    std::string defaultState; // empty = the first state
    float defaultWeight = 1;  // layer 0 always plays at full weight
    std::vector<AnimatorState> states;
    std::vector<AnimatorStateTransition> transitions;

    // Set by Prepare.
    int defaultStateIndex = 0;
    std::vector<int> anyStateTransitions;               // indices into transitions
    std::vector<std::vector<int>> transitionsFromState; // per state, indices into transitions

    void Reflect(FieldVisitor& v) {
        v("name", name);
        v("defaultState", defaultState);
        v("defaultWeight", defaultWeight);
        v("states", states);
        v("transitions", transitions);
    }

    int FindState(std::string_view stateName) const; // -1 when there is none
};

// One animated property of one transform, shared by every curve that drives it.
struct AnimationBinding {
    enum class Property { LocalPosition, LocalRotation };
    std::string path;
    Property property = Property::LocalPosition;
};

// A data asset ("AnimatorController" files); shared by every Animator that plays it.
class AnimatorController final : public DataAsset {
public:
    static constexpr std::string_view AnyState = "Any State";
    static constexpr std::string_view TypeName = "AnimatorController";

    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;

    void Reflect(FieldVisitor& v) override {
        v("parameters", parameters);
        v("layers", layers);
    }

    // A parsed controller document ("type" may be present and must then name this class);
    // prepared, so every problem is a LoadError here rather than at play time.
    static std::shared_ptr<AnimatorController> FromJson(const JsonDocument& document,
                                                        std::string name = {});
    static std::shared_ptr<AnimatorController> LoadFile(const std::filesystem::path& file);

    // Resolves names to indices, sorts keys and events by time and lists the bindings.
    // Throws LoadError naming the layer, state or transition at fault. Call again after
    // editing the data in code; an Animator prepares an unprepared controller itself.
    void Prepare();
    bool IsPrepared() const { return prepared_; }
    // Bumped by every Prepare, so animators playing the controller bind it again.
    std::uint32_t revision() const { return revision_; }

    int FindParameter(std::string_view parameterName) const; // -1 when there is none
    const std::vector<AnimationBinding>& Bindings() const { return bindings_; }
    // Per layer, per state, per curve: the binding indices of its position and rotation
    // curves (-1 where the curve has no keys of that kind).
    struct CurveBindings {
        int position = -1;
        int rotation = -1;
    };
    const std::vector<CurveBindings>& CurveBindingsOf(int layer, int state) const {
        return curveBindings_[layer][state];
    }

private:
    int BindingIndex(const std::string& path, AnimationBinding::Property property);

    bool prepared_ = false;
    std::uint32_t revision_ = 0;
    std::vector<AnimationBinding> bindings_;
    std::vector<std::vector<std::vector<CurveBindings>>> curveBindings_;
};

// ---- enumeration names in files ---------------------------------------------------------------

template <class E>
struct EnumName {
    std::string_view name;
    E value;
};

inline constexpr EnumName<AnimatorControllerParameterType> parameterTypeNames[] = {
    {"Float", AnimatorControllerParameterType::Float},
    {"Int", AnimatorControllerParameterType::Int},
    {"Bool", AnimatorControllerParameterType::Bool},
    {"Trigger", AnimatorControllerParameterType::Trigger}};

inline constexpr EnumName<AnimatorConditionMode> conditionModeNames[] = {
    {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
    {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
    {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};

// Reads an enumeration written by name, so files say "Trigger" rather than 3.
template <class E, const auto& Names>
struct NamedEnumFieldTraits {
    static constexpr bool HasReferences = false;
    static void Read(E& f, const FieldValue& v, ReadContext&) {
        if (v.IsString())
            for (const EnumName<E>& entry : Names)
                if (v.Is(entry.name)) {
                    f = entry.value;
                    return;
                }
        std::string expected = "expected one of";
        for (const EnumName<E>& entry : Names)
            expected += std::string(" \"") + std::string(entry.name) + "\"";
        ThrowFieldError(expected, v);
    }
    static void Copy(E& d, const E& s) { d = s; }
    static void Remap(E&, const RemapTable&) {}
};

template <>
struct FieldTraits<AnimatorControllerParameterType>
    : NamedEnumFieldTraits<AnimatorControllerParameterType, parameterTypeNames> {};
template <>
struct FieldTraits<AnimatorConditionMode>
    : NamedEnumFieldTraits<AnimatorConditionMode, conditionModeNames> {};

} // namespace engine
