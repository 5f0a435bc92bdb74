// engine/anim/Animator.h
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace engine {

// A snapshot of what one layer plays.
struct AnimatorStateInfo {
    std::string name;      // the state's name, "Idle"
    std::string layerName; // "Base Layer"
    // Whole loops played plus the fraction of the current one: 2.25 is a quarter into the
    // third pass of a looping clip; a one-shot keeps counting past 1 while it holds.
    float normalizedTime = 0;
    float length = 0; // seconds of the clip
    float speed = 1;  // the rate it plays at: the state's speed times the animator's
    bool loop = false;

    // "Idle" or the full "Base Layer.Idle".
    bool IsName(std::string_view stateName) const;
};

// Runs an AnimatorController on its object: parameters, one state per layer, transitions,
// events and the curves' pose. The AnimationSystem evaluates every enabled animator once a
// frame after the Update pass, so parameters set in Update act in the same frame.
//
// Per frame and layer: the state's time advances and the events it passes fire; then the
// first transition whose conditions hold ("Any State" ones first, then the state's own, in
// file order) is taken (one per layer per frame) and consumes the triggers it tested; then
// the pose is written. A trigger stays set until a transition consumes it or ResetTrigger.
// A state entered by a transition starts at its offset and first advances the next frame,
// so its events at time 0 fire then. An event's call may set parameters (seen by that
// frame's transitions), Play another state, or disable or destroy the object (even with
// DestroyImmediate): the animator then stops for the frame. Only the current state's
// events fire; the state being cross-faded out is silent.
//
// Every property some curve of the controller drives is written each frame: a state with
// no curve for it shows the pose captured when the animator bound its controller.
class Animator final : public Behaviour {
public:
    Handle<AnimatorController> controller;
    float speed = 1;
    // Off: disabling the animator (or its object) puts the captured pose back and the next
    // enable starts again from the default states and parameters, as a pooled object wants.
    bool keepStateOnDisable = false;

    void Reflect(FieldVisitor& v) override;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // An empty info (no name) when there is no controller or no such layer.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // While the curves still cross-fade from the previous state.
    bool IsInTransition(int layer) const;
    int layerCount() const;
    int GetLayerIndex(std::string_view layerName) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Switches at once, without a blend; layer -1 = the first layer that has the state.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    // Back to the default states and parameters, the curve paths resolved again and the
    // current local pose of their transforms taken as the pose to show where no curve plays.
    void Rebind();

    // One step of `deltaTime` seconds (before the animator's speed); the system calls it.
    void Evaluate(float deltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct ParameterValue {
        float floatValue = 0;
        int intValue = 0;
        bool boolValue = false;
    };
    struct LayerState {
        int state = 0;
        double time = 0; // seconds of clip played in this state
        double previousNormalized = 0;
        bool entered = true; // the next step includes time `previousNormalized` itself
        bool steppedFromStart = false;
        int fromState = -1; // cross-faded from, while the blend runs
        double fromTime = 0;
        float blendDuration = 0;
        float blendElapsed = 0;
        float weight = 1;
        std::uint32_t generation = 0; // bumped on every state change
    };
    struct Target {
        Handle<Transform> transform;
        AnimationBinding::Property property = AnimationBinding::Property::LocalPosition;
        Vector3 restPosition;
        Quaternion restRotation = Quaternion::identity;
    };
    struct PoseValue {
        Vector3 position;
        Quaternion rotation = Quaternion::identity;
    };

    // The controller, bound to this animator's state; null when there is none or it cannot
    // be prepared. Binding is lazy, so const readers may do it (the state is mutable).
    AnimatorController* Ready() const;
    void Bind(AnimatorController& c) const;
    ParameterValue* FindValue(std::string_view name, AnimatorControllerParameterType type,
                              const char* use) const;

    bool StepLayer(int layer, double deltaTime, const Handle<Animator>& self);
    bool FireEvents(int layer, double from, double to, bool inclusive,
                    const Handle<Animator>& self);
    // What an event's call left of the evaluation.
    enum class Progress { Running, StateChanged, Gone };
    Progress Check(std::int64_t controllerId, int layer, std::uint32_t generation) const;
    void TakeTransition(int layer);
    bool ConditionsHold(const AnimatorStateTransition& transition) const;
    bool ExitTimeReached(const AnimatorStateTransition& transition, int layer) const;
    void Enter(int layer, int state, float duration, float normalizedOffset);
    void ApplyPose();
    void SampleState(int layer, int state, double time, std::vector<PoseValue>& pose) const;
    void RestorePose() const;

    mutable std::int64_t boundId_ = 0; // instance id of the bound controller, 0 = none
    mutable std::uint32_t boundRevision_ = 0;
    mutable bool broken_ = false;
    mutable std::vector<ParameterValue> parameters_;
    mutable std::vector<LayerState> layers_;
    mutable std::vector<Target> targets_;
    std::vector<PoseValue> pose_, blendFrom_, layerPose_;
};

} // namespace engine
