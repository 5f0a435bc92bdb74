// engine/render/RenderSystem.h
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

namespace engine {

class Camera;
class Light;
class Material;
class MeshRenderer;
class Outline;
class SpriteRenderer;
class TextLabel3D;
class World;

// The six planes of a view-projection matrix, normals pointing inwards.
struct Frustum {
    Vector4 planes[6];

    Frustum() = default;
    explicit Frustum(const Matrix4x4& viewProjection);
    bool Intersects(const Bounds& box) const; // touching counts as inside
};

// What one camera sees this frame.
struct CameraView {
    Matrix4x4 view;
    Matrix4x4 projection;
    Matrix4x4 viewProjection;
    Frustum frustum;
    Vector3 position;
    Vector3 forward;
    Rect pixelRect;
    Color background;
};

struct PointLightData {
    Vector3 position;
    Color color; // colour times intensity
    float range = 10;
};

struct LightingData {
    bool hasSun = false;
    Vector3 sunDirection = Vector3::down; // the way the light travels
    Color sunColor = Color::black;        // colour times intensity
    Color ambient;
    std::vector<PointLightData> points; // at most MaxPointLights, nearest the camera first
    bool fog = false;
    float fogStart = 0, fogEnd = 1;
    Color fogColor;
    static constexpr std::size_t MaxPointLights = 4;
};

// One draw of one sub-mesh. `material` may be null (the default white material). Sprites
// and labels come as unlit items with their own texture and tint.
struct DrawItem {
    std::shared_ptr<const Mesh> mesh;
    std::uint32_t subMesh = 0;
    const Material* material = nullptr;
    std::shared_ptr<const Texture> texture; // resolved main texture; null: none
    Matrix4x4 model;
    Color tint = Color::white;
    bool lit = true;
    bool cullBackFaces = true;
    int sortingOrder = 0;
    float distance = 0; // from the camera, for back-to-front order
};

struct OutlineDraw {
    std::vector<DrawItem> parts;
    Color color;
    float width = 0;
    Vector3 center; // of the outlined object's box; the hull grows away from it on screen
};

// Everything the device needs to draw one camera's view, already culled and ordered:
// opaque items grouped by material and mesh (so equal neighbours can draw instanced),
// transparent items, sprites and labels back to front within each sorting order.
struct FramePlan {
    CameraView camera;
    LightingData lighting;
    const Material* sky = nullptr;
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
    std::vector<OutlineDraw> outlines;
    std::size_t culled = 0;
};

// Draws plans; the window's OpenGL renderer is one. Headless there is none.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    // `first` is the first camera of the frame, which clears the whole screen.
    virtual void Draw(const FramePlan& plan, bool first) = 0;
    // No camera at all: the screen is cleared to black.
    virtual void DrawNothing() = 0;
};

// The world's renderer: keeps the enabled renderers, lights, outlines, sprites and labels
// (they add themselves in OnEnable), the render settings and the texture and font
// resources, and in the frame's Render pass builds one plan per enabled camera, in order
// of camera depth, and hands it to the device.
class RenderSystem final : public WorldSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    static RenderSystem& Of(World& world);

    RenderSettingsState settings;
    // Folders for the texture paths of materials and sprites; the asset root is added on
    // first use, after any folder added before (the PNGs the build generates, say).
    TextureLibrary textures;
    // Objects shorter than this on screen draw with the low-detail form of their mesh.
    static constexpr float LowDetailPixels = 48.0f;

    void SetDevice(RenderDevice* device) { device_ = device; }
    RenderDevice* device() const { return device_; }

    void Render() override;
    FramePlan BuildPlan(const Camera& camera);
    // The font for world labels, baked on first use; null when the font cannot be read.
    const FontAtlas* font();
    // A texture by its path, searched in `textures`' folders once the asset root and the
    // generated files are among them; every picture, in the world or on screen, comes here.
    std::shared_ptr<const Texture> TextureAt(const std::string& path);

    void Add(MeshRenderer& r);
    void Remove(MeshRenderer& r);
    void Add(Light& l) { AddTo(lights_, l); }
    void Remove(Light& l) { RemoveFrom(lights_, l); }
    void Add(Outline& o) { AddTo(outlines_, o); }
    void Remove(Outline& o) { RemoveFrom(outlines_, o); }
    void Add(SpriteRenderer& s) { AddTo(sprites_, s); }
    void Remove(SpriteRenderer& s) { RemoveFrom(sprites_, s); }
    void Add(TextLabel3D& t) { AddTo(labels_, t); }
    void Remove(TextLabel3D& t) { RemoveFrom(labels_, t); }

    const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
    const std::vector<Light*>& lights() const { return lights_; }

private:
    template <class T>
    static void AddTo(std::vector<T*>& list, T& item);
    template <class T>
    static void RemoveFrom(std::vector<T*>& list, T& item);

    LightingData GatherLighting(const CameraView& view) const;
    void AddMeshItems(const MeshRenderer& renderer, const CameraView& view, FramePlan& plan);
    void AddOutline(const Outline& outline, FramePlan& plan);
    void AddSprites(const CameraView& view, FramePlan& plan);
    void AddLabels(const CameraView& view, FramePlan& plan);
    std::shared_ptr<const Texture> TextureOf(const Material* material);

    RenderDevice* device_ = nullptr;
    std::vector<MeshRenderer*> meshRenderers_; // swap-removed; MeshRenderer::renderIndex
    std::vector<Light*> lights_;
    std::vector<Outline*> outlines_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<TextLabel3D*> labels_;
    std::unique_ptr<FontAtlas> font_;
    bool fontFailed_ = false;
    bool assetRootSearched_ = false;
};

template <class T>
inline void RenderSystem::AddTo(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
inline void RenderSystem::RemoveFrom(std::vector<T*>& list, T& item) {
    // Order matters for lights (the first directional one is the sun), so keep it.
    const auto it = std::find(list.begin(), list.end(), &item);
    if (it != list.end()) list.erase(it);
}

// Registers the renderer's components (MeshFilter, MeshRenderer, Light, Outline,
// SpriteRenderer, TextLabel3D) and asset types (Material, Model) for scene and asset files.
void RegisterRendererTypes();

} // namespace engine
