/*
 * Turns an animator controller read from JSON, or built in code, into a form that can be played by
 * index instead of by name. LoadFile parses the text and hands it to FromJson, which fills the
 * fields through Reflect and then calls Prepare. Prepare checks the data and stores what it
 * derives beside it: sorted keys, state and parameter indices, transition lists and the shared
 * table of animated properties. The first problem found ends the work with a LoadError that says
 * where it is.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/assets/JsonText.h"

namespace engine {

namespace {

using ParameterType = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

bool ModeFits(Mode mode, ParameterType type) {
    switch (mode) {
    case Mode::If:
        return type == ParameterType::Bool || type == ParameterType::Trigger;
    case Mode::IfNot:
        return type == ParameterType::Bool;
    case Mode::Greater:
    case Mode::Less:
        return type == ParameterType::Float || type == ParameterType::Int;
    case Mode::Equals:
    case Mode::NotEqual:
        return type == ParameterType::Int;
    }
    // Reached only by a value outside the enumeration, which Prepare then rejects like any other
    // misfit.
    return false;
}

// Used for error texts, so a value missing from the table gives "?" rather than a second failure.
template <class E, std::size_t N>
std::string_view NameOf(const EnumName<E> (&names)[N], E value) {
    for (const EnumName<E>& entry : names)
        if (entry.value == value) return entry.name;
    return "?";
}

// Stable, so entries with equal times keep their file order: two events at 0.5 stay in the order
// they were written.
template <class Key>
void SortByTime(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

} // namespace

// Returns the first match, which Prepare's duplicate test relies on.
int AnimatorControllerLayer::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

// Finds or adds, so curves in different states that drive the same property share one index. If
// "Arm" position is 0 and "Arm" rotation is 1, another clip's "Arm" position gets 0 again. Indices
// hold only until the next Prepare clears the list.
int AnimatorController::BindingIndex(const std::string& path, AnimationBinding::Property property) {
    for (std::size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].path == path && bindings_[i].property == property)
            return static_cast<int>(i);
    bindings_.push_back({path, property});
    return static_cast<int>(bindings_.size()) - 1;
}

// Can be run repeatedly, since derived data is rebuilt from the start. A throw midway leaves the
// controller unprepared with its tables partly filled and the revision already raised, so the
// tables may be used only while IsPrepared is true.
void AnimatorController::Prepare() {
    prepared_ = false;
    ++revision_;
    bindings_.clear();
    curveBindings_.clear();

    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::string& name = parameters[i].name;
        if (name.empty())
            throw LoadError(fmt::format("parameters[{}]: a parameter needs a name", i));
        // The lookup yields the first holder of the name, so another index means a repeat: with
        // "Speed" at 0 and 2, the check at 2 finds 0.
        if (FindParameter(name) != static_cast<int>(i))
            throw LoadError(fmt::format("parameters[{}]: \"{}\" is declared twice", i, name));
    }
    if (layers.empty()) throw LoadError("layers: a controller needs at least one layer");

    for (std::size_t l = 0; l < layers.size(); ++l) {
        AnimatorControllerLayer& layer = layers[l];
        const std::string where = fmt::format("layers[{}] ({})", l, layer.name);
        if (layer.states.empty()) throw LoadError(where + ": a layer needs at least one state");

        // One entry is added per layer, state and curve, in step with the source vectors, so the
        // same indices address both.
        auto& layerCurves = curveBindings_.emplace_back();
        for (std::size_t s = 0; s < layer.states.size(); ++s) {
            AnimatorState& state = layer.states[s];
            const std::string at = fmt::format("{}: state \"{}\"", where, state.name);
            // The reserved name is refused because a transition's source with that text means
            // every state, so such a state could not be named as a source.
            if (state.name.empty() || state.name == AnyState)
                throw LoadError(fmt::format("{}: states[{}] needs a name other than \"{}\"", where,
                                            s, AnyState));
            if (layer.FindState(state.name) != static_cast<int>(s))
                throw LoadError(at + " is declared twice");
            if (!std::isfinite(state.speed)) throw LoadError(at + ": speed must be a number");
            AnimationClip& clip = state.clip;
            // Written as a negated comparison so that NaN fails too; the second test catches
            // infinity.
            if (!(clip.length > 0) || !std::isfinite(clip.length))
                throw LoadError(at + ": the clip's length must be above zero");
            for (const AnimationEvent& e : clip.events) {
                if (e.time < 0 || e.time > 1)
                    throw LoadError(fmt::format("{}: event {} at {} is outside the clip (0..1)", at,
                                                e.function, e.time));
                if (e.function.empty()) throw LoadError(at + ": an event needs a function");
            }
            SortByTime(clip.events);

            auto& stateCurves = layerCurves.emplace_back();
            for (TransformCurve& curve : clip.curves) {
                SortByTime(curve.position);
                SortByTime(curve.rotation);
                // Added even when the curve has no keys, leaving both indices at -1, so later
                // curves keep their positions.
                CurveBindings& b = stateCurves.emplace_back();
                if (!curve.position.empty())
                    b.position =
                        BindingIndex(curve.path, AnimationBinding::Property::LocalPosition);
                if (!curve.rotation.empty())
                    b.rotation =
                        BindingIndex(curve.path, AnimationBinding::Property::LocalRotation);
            }
        }

        layer.defaultStateIndex = 0;
        if (!layer.defaultState.empty()) {
            layer.defaultStateIndex = layer.FindState(layer.defaultState);
            if (layer.defaultStateIndex < 0)
                throw LoadError(
                    fmt::format("{}: unknown default state \"{}\"", where, layer.defaultState));
        }

        layer.anyStateTransitions.clear();
        // One empty list per state, so a state without outgoing transitions can still be indexed.
        layer.transitionsFromState.assign(layer.states.size(), {});
        for (std::size_t t = 0; t < layer.transitions.size(); ++t) {
            AnimatorStateTransition& transition = layer.transitions[t];
            const std::string at =
                fmt::format("{}: transition {} -> {}", where, transition.from, transition.to);
            // Both the wildcard and an unknown name give -1 here, so the check below compares the
            // text again to tell them apart.
            transition.fromState =
                transition.from == AnyState ? -1 : layer.FindState(transition.from);
            if (transition.from != AnyState && transition.fromState < 0)
                throw LoadError(at + ": unknown source state");
            transition.toState = layer.FindState(transition.to);
            if (transition.toState < 0) throw LoadError(at + ": unknown destination state");
            // With neither, nothing would hold the transition back and its source state would be
            // left at once.
            if (transition.conditions.empty() && !transition.hasExitTime)
                throw LoadError(at + ": needs a condition or an exit time");
            if (transition.duration < 0 || transition.exitTime < 0)
                throw LoadError(at + ": duration and exit time cannot be negative");
            for (AnimatorCondition& condition : transition.conditions) {
                condition.parameterIndex = FindParameter(condition.parameter);
                if (condition.parameterIndex < 0)
                    throw LoadError(
                        fmt::format("{}: unknown parameter \"{}\"", at, condition.parameter));
                const ParameterType type = parameters[condition.parameterIndex].type;
                if (!ModeFits(condition.mode, type))
                    throw LoadError(fmt::format("{}: mode {} does not apply to {} parameter \"{}\"",
                                                at, NameOf(conditionModeNames, condition.mode),
                                                NameOf(parameterTypeNames, type),
                                                condition.parameter));
            }
            // Unknown sources have already thrown, so a negative index can only be the wildcard.
            // Walking in file order keeps each list in priority order: Idle to Walk, Any State to
            // Hit, Idle to Run gives {1} for the wildcard and {0, 2} for Idle.
            if (transition.fromState < 0)
                layer.anyStateTransitions.push_back(static_cast<int>(t));
            else
                layer.transitionsFromState[transition.fromState].push_back(static_cast<int>(t));
        }
    }
    // Set last, so it is true only when every check has passed.
    prepared_ = true;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const JsonDocument& parsed,
                                                                 std::string name) {
    const Json& document = JsonOf(parsed);
    if (!document.is_object()) throw LoadError("an animator controller must be a JSON object");
    // Works on a copy because the "type" entry, which Reflect does not visit, is removed before
    // the fields are read.
    Json fields = document;
    if (const auto it = fields.find("type"); it != fields.end()) {
        // The string test must come first, so that a number or object is reported here instead of
        // being read as text.
        if (!it->is_string() || it->get<std::string>() != TypeName)
            throw LoadError(fmt::format("type: expected \"{}\", found {}", TypeName, it->dump()));
        fields.erase(it);
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->SetName(std::move(name));
    ReadContext context;
    ReadFields([c = controller.get()](FieldVisitor& v) { c->Reflect(v); }, fields, context);
    // Needs the fields filled in first, as it resolves the names they hold.
    controller->Prepare();
    return controller;
}

std::shared_ptr<AnimatorController>
AnimatorController::LoadFile(const std::filesystem::path& file) {
    // Stays outside the try block: reading and parsing are given the file name themselves, so the
    // prefix added below goes only on errors from FromJson.
    const JsonDocument document =
        MakeJsonDocument(ParseJson(ReadTextFile(file, file.string()), file.string()));
    try {
        // The file name without its last extension becomes the asset's name: "hero.json" gives
        // "hero".
        return FromJson(document, file.stem().string());
    } catch (const LoadError& e) {
        throw LoadError(file.string() + ": " + e.what());
    }
}

} // namespace engine
