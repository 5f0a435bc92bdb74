/*
 * Virtual cameras and brains enlist in one system per world when enabled and leave it when
 * disabled. Once a frame the system picks a single camera and hands it, with scaled and unscaled
 * frame times, to each brain. A brain copies that camera's pose to its own transform and Camera,
 * or mixes towards it from the pose it held when the choice changed. The blend state sits in the
 * brain, so brains sharing a choice still blend independently.
 */
#include "engine/render/VirtualCamera.h"

#include <algorithm>
#include <memory>

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {

// Names match exactly, case included. Any other string, and any value that is not a string,
// reaches the error call with f unchanged.
void FieldTraits<CameraBlendEase>::Read(CameraBlendEase& f, const FieldValue& v, ReadContext&) {
    if (v.IsString()) {
        const std::string name = v.GetString();
        if (name == "Cut") {
            f = CameraBlendEase::Cut;
            return;
        }
        if (name == "Linear") {
            f = CameraBlendEase::Linear;
            return;
        }
        if (name == "EaseInOut") {
            f = CameraBlendEase::EaseInOut;
            return;
        }
    }
    ThrowFieldError(R"(expected "Cut", "Linear" or "EaseInOut")", v);
}

CameraPose CameraPose::Lerp(const CameraPose& a, const CameraPose& b, float t) {
    return {Vector3::Lerp(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t),
            Mathf::Lerp(a.fieldOfView, b.fieldOfView, t)};
}

// Out-of-range t is clamped first. Cut gives 1 even at t = 0. EaseInOut has zero slope at both
// ends, so motion starts and stops gently: t = 0.25 gives 0.0625 * 2.5 = 0.15625.
float EvaluateBlend(CameraBlendEase ease, float t) {
    t = Mathf::Clamp01(t);
    switch (ease) {
    case CameraBlendEase::Cut:
        return 1.0f;
    case CameraBlendEase::Linear:
        return t;
    case CameraBlendEase::EaseInOut:
        return t * t * (3.0f - 2.0f * t);
    }
    return t;
}

// ---- virtual camera --------------------------------------------------------------------------

void VirtualCamera::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("priority", priority);
    v("fieldOfView", fieldOfView);
    v("blendTime", blendTime);
    v("blendEase", blendEase);
}

CameraPose VirtualCamera::Pose() const {
    return {transform().position(), transform().rotation(), fieldOfView};
}

void VirtualCamera::OnEnable() {
    VirtualCameraSystem::Of(gameObject().world()).Add(*this);
}
void VirtualCamera::OnDisable() {
    VirtualCameraSystem::Of(gameObject().world()).Remove(*this);
}

// ---- brain -----------------------------------------------------------------------------------

void CameraBrain::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("ignoreTimeScale", ignoreTimeScale);
}

void CameraBrain::OnEnable() {
    VirtualCameraSystem::Of(gameObject().world()).Add(*this);
}

void CameraBrain::OnDisable() {
    VirtualCameraSystem::Of(gameObject().world()).Remove(*this);
    // Coming back later is a fresh start: cut to whatever is chosen then.
    active_.Reset();
    hadCamera_ = false;
    blending_ = false;
}

// Reads back what the last Drive wrote, so a blend interrupted halfway starts the next one from
// the mixed pose without a jump. Without a Camera, the field of view comes from the previous
// blend's start.
CameraPose CameraBrain::CurrentPose() const {
    const Camera* camera = GetComponent<Camera>();
    return {transform().position(), transform().rotation(),
            camera ? camera->fieldOfView : blendFrom_.fieldOfView};
}

void CameraBrain::Drive(VirtualCamera* chosen, float deltaTime, float unscaledDeltaTime) {
    if (chosen != active_.Get()) {
        // hadCamera_ still describes the previous call here; it must not be updated until this
        // test is done.
        const bool blend = hadCamera_ && chosen && chosen->blendTime > 0 &&
                           chosen->blendEase != CameraBlendEase::Cut;
        // Assigned for cuts too, which ends a blend still running towards the former camera.
        blending_ = blend;
        if (blend) {
            blendFrom_ = CurrentPose();
            blendElapsed_ = 0;
            blendDuration_ = chosen->blendTime;
            blendEase_ = chosen->blendEase;
        }
        active_ = chosen;
    }
    hadCamera_ = chosen != nullptr;
    if (!chosen) return;

    // Read anew each frame, so a blend homes in on a target that is itself moving.
    CameraPose pose = chosen->Pose();
    if (blending_) {
        blendElapsed_ += ignoreTimeScale ? unscaledDeltaTime : deltaTime;
        // Summed frame times drift by a few ulps; that must not cost an extra frame of blend.
        constexpr float slack = 1e-4f;
        blending_ = blendElapsed_ + slack < blendDuration_;
        // With a duration of 1, Linear and steps of 0.25, the weights are 0.25, 0.5, 0.75 and then
        // exactly 1, as the fourth step clears blending_.
        const float w = blending_ ? EvaluateBlend(blendEase_, blendElapsed_ / blendDuration_) : 1;
        pose = CameraPose::Lerp(blendFrom_, pose, w);
    }
    transform().SetPositionAndRotation(pose.position, pose.rotation);
    if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = pose.fieldOfView;
}

// ---- system ----------------------------------------------------------------------------------

VirtualCameraSystem& VirtualCameraSystem::Of(World& world) {
    if (VirtualCameraSystem* existing = world.GetSystem<VirtualCameraSystem>()) return *existing;
    auto system = std::make_unique<VirtualCameraSystem>(world);
    // Taken before the move, which leaves the unique_ptr empty.
    VirtualCameraSystem& ref = *system;
    world.AddSystem(std::move(system));
    return ref;
}

void VirtualCameraSystem::Add(VirtualCamera& camera) {
    // Enabling again draws a new, higher number, so a camera switched off and on wins ties against
    // equals enabled earlier.
    camera.activation_ = nextActivation_++;
    cameras_.push_back(&camera);
}

void VirtualCameraSystem::Remove(const VirtualCamera& camera) {
    std::erase(cameras_, &camera);
}
void VirtualCameraSystem::Add(CameraBrain& brain) {
    brains_.push_back(&brain);
}
void VirtualCameraSystem::Remove(const CameraBrain& brain) {
    std::erase(brains_, &brain);
}

VirtualCamera* VirtualCameraSystem::Chosen() const {
    VirtualCamera* best = nullptr;
    // Priorities 10, 20, 20 with activations 1, 2, 3 yield the third camera.
    for (VirtualCamera* c : cameras_)
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->activationOrder() > best->activationOrder()))
            best = c;
    return best;
}

void VirtualCameraSystem::LateUpdate() {
    const Clock& clock = world_.clock();
    // Passed on even when null, so that brains forget their camera and cut to the next one.
    VirtualCamera* chosen = Chosen();
    // A copy: a brain's move cannot enable or disable anything, but stay safe if it ever does.
    const std::vector<CameraBrain*> brains = brains_;
    for (CameraBrain* brain : brains)
        brain->Drive(chosen, clock.deltaTime, clock.unscaledDeltaTime);
}

} // namespace engine
