// engine/render/GlRenderer.h
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlResources.h"
#include "engine/render/GlShader.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// The forward renderer on an OpenGL 3.3 core (or ES 3.0) context, which must be current
// while it lives. Per camera: clear, sky, opaque items (runs of equal mesh and material
// drawn instanced), outlines (stencil mask, then the grown hull where the mask is not),
// then transparent items, sprites and labels back to front with blending.
class GlRenderer final : public RenderDevice {
public:
    GlRenderer() = default;
    ~GlRenderer() override;

    // Compiles the shaders; false with the reason in `error`.
    bool Init(std::string& error);

    void Draw(const FramePlan& plan, bool first) override;
    void DrawNothing() override;

    // Calls and instances of the last Draw, for the benchmark.
    struct Stats {
        std::size_t drawCalls = 0;
        std::size_t instances = 0;
    };
    const Stats& stats() const { return stats_; }

    // The GPU texture of a texture, uploaded on first use, as Dear ImGui's texture id.
    void* TextureHandle(const std::shared_ptr<const Texture>& texture);

    // The back buffer's pixels (call before the swap), bottom row first.
    static Texture ReadBackBuffer(int width, int height);

private:
    struct SurfaceUniforms {
        GLint viewProjection, uvScaleOffset, texture, color, emission, lit, sunDirection, sunColor,
            ambient, pointCount, pointPosition, pointColor, pointRange, cameraPosition, fog,
            fogRange, fogColor;
    };
    struct OutlineUniforms {
        GLint viewProjection, center, viewport, width, color;
    };
    struct SkyUniforms {
        GLint inverseViewProjection, cameraPosition, top, horizon;
    };

    void UploadInstances(const FramePlan& plan);
    void BindInstances(std::size_t firstInstance);
    void SetSceneUniforms(const FramePlan& plan);
    void SetMaterial(const DrawItem& item);
    void DrawRun(const DrawItem& item, std::size_t firstInstance, std::size_t count);
    void DrawSky(const FramePlan& plan);
    void DrawOutlines(const FramePlan& plan, std::size_t firstInstance);

    std::unique_ptr<GlResources> resources_;
    GlProgram surface_, outline_, sky_;
    SurfaceUniforms su_{};
    OutlineUniforms ou_{};
    SkyUniforms ku_{};
    GLuint emptyVao_ = 0;
    std::vector<float> instanceData_;
    std::size_t instanceCapacity_ = 0;
    std::size_t frames_ = 0;
    Stats stats_;
};

} // namespace engine
