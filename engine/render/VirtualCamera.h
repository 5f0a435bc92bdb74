// engine/render/VirtualCamera.h
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class World;

enum class CameraBlendEase { Cut, Linear, EaseInOut };

// Where a camera is and how wide it sees.
struct CameraPose {
    Vector3 position;
    Quaternion rotation = Quaternion::identity;
    float fieldOfView = 60;

    static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t);
};

// 0..1 progress of a blend shaped by its ease.
float EvaluateBlend(CameraBlendEase ease, float t);

// A camera placement the main camera may take: its object's pose and a field of view.
// While enabled on an active object it is a candidate; the CameraBrain shows the one with
// the highest priority, the most recently enabled winning a tie. Blending *to* a virtual
// camera takes its blendTime and blendEase.
class VirtualCamera final : public Behaviour {
public:
    int priority = 10;
    float fieldOfView = 60;
    float blendTime = 1; // seconds; 0 cuts
    CameraBlendEase blendEase = CameraBlendEase::EaseInOut;

    void Reflect(FieldVisitor& v) override;

    CameraPose Pose() const;
    std::uint64_t activationOrder() const { return activation_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class VirtualCameraSystem;
    std::uint64_t activation_ = 0;
};

// On the main camera: after every LateUpdate (so virtual cameras moved there are followed in
// the same frame) it moves its object, and its Camera's field of view, to the chosen virtual
// camera. A change of choice blends from where the camera is at that moment, over the new
// camera's blendTime; the blend's first step is taken in the frame of the change. The first
// choice after there was none cuts, as does a blendTime of 0. With no candidate the camera
// stays where it was.
class CameraBrain final : public Behaviour {
public:
    bool ignoreTimeScale = false; // blend in real time (a paused game's menus)

    void Reflect(FieldVisitor& v) override;

    VirtualCamera* activeCamera() const { return active_.Get(); }
    bool isBlending() const { return blending_; }

    // Called by the VirtualCameraSystem once a frame.
    void Drive(VirtualCamera* chosen, float deltaTime, float unscaledDeltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    CameraPose CurrentPose() const;

    Handle<VirtualCamera> active_;
    bool hadCamera_ = false; // a virtual camera was shown last frame
    bool blending_ = false;
    CameraPose blendFrom_;
    float blendElapsed_ = 0;
    float blendDuration_ = 0;
    CameraBlendEase blendEase_ = CameraBlendEase::EaseInOut;
};

// A world's enabled virtual cameras and brains; drives the brains after LateUpdate.
class VirtualCameraSystem final : public WorldSystem {
public:
    explicit VirtualCameraSystem(World& world) : world_(world) {}
    static VirtualCameraSystem& Of(World& world);

    void Add(VirtualCamera& camera);
    void Remove(const VirtualCamera& camera);
    void Add(CameraBrain& brain);
    void Remove(const CameraBrain& brain);

    // The highest priority, latest enabled wins a tie; null when none is enabled.
    VirtualCamera* Chosen() const;

    void LateUpdate() override;

private:
    World& world_;
    std::vector<VirtualCamera*> cameras_; // each leaves in OnDisable, before it can be freed
    std::vector<CameraBrain*> brains_;
    std::uint64_t nextActivation_ = 1;
};

// Blend eases in files by name: "Cut", "Linear", "EaseInOut".
template <>
struct FieldTraits<CameraBlendEase> {
    static constexpr bool HasReferences = false;
    static void Read(CameraBlendEase& f, const FieldValue& v, ReadContext&);
    static void Copy(CameraBlendEase& d, const CameraBlendEase& s) { d = s; }
    static void Remap(CameraBlendEase&, const RemapTable&) {}
};

} // namespace engine
