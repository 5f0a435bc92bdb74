/*
 * Turns the registered renderers, lights, outlines, sprites and labels of a world into one draw
 * plan per camera. Render orders the cameras by depth and hands each result of BuildPlan to the
 * device. BuildPlan fills in the camera view first, because lighting, culling, level of detail and
 * distances all read it, then collects the items and sorts them. The lists hold plain pointers to
 * components, so a component has to be removed before it dies.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/GeneratedAssets.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/Outline.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel3D.h"

namespace engine {

namespace {

// Roughly how tall the box looks on screen, in pixels.
float ProjectedHeight(const Bounds& box, float depth, const CameraView& view) {
    // The half-diagonal is the radius of a sphere around the box, so the estimate does not change
    // as the object turns.
    const float radius = box.extents.magnitude();
    const bool perspective = view.projection(3, 3) == 0;
    if (perspective && depth <= radius)
        return 1e9f; // around or behind the camera's plane: treat as huge
    // Element (1, 1) of a perspective projection is 1 / tan(fov / 2) and its (3, 3) is 0;
    // an orthographic one has no divide by depth.
    const float scale = perspective ? view.projection(1, 1) / depth : view.projection(1, 1);
    // Clip space is 2 units high, hence the half. With a 90 degree field of view (scale 1 /
    // depth), radius 1 and a 1080 pixel view, depth 10 gives 108 pixels and depth 30 gives 36,
    // which is under LowDetailPixels.
    return 2 * radius * scale * view.pixelRect.height * 0.5f;
}

// The layer is a bit number: layer 3 tests the mask's bit of value 8. It must stay within the bits
// of an int, or the shift is undefined.
bool SeenBy(const CameraView&, int cullingMask, const GameObject& object) {
    return (cullingMask & (1 << object.layer())) != 0;
}

// Faces the camera: the quad's -z side towards the viewer, upright with the camera.
Matrix4x4 BillboardPose(const Transform& t, const CameraView& view) {
    // Uses the camera's forward, not the direction to its position, so all billboards in one view
    // share a rotation. The object's own rotation is ignored.
    const Quaternion facing = Quaternion::LookRotation(view.forward, Vector3::up);
    return Matrix4x4::TRS(t.position(), facing, t.lossyScale());
}

} // namespace

// A point is in view when each clip coordinate lies between -w and w. As x + w >= 0 is row 3 plus
// row 0 applied to the point, each plane is a sum or difference of rows: left, right, bottom, top,
// near, far. The planes are not normalised, so a plane's value is a true distance only up to a
// scale factor.
Frustum::Frustum(const Matrix4x4& m) {
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
}

bool Frustum::Intersects(const Bounds& b) const {
    for (const Vector4& p : planes) {
        const float distance = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
        // The box's reach along the plane's normal. It carries the same scale factor as the
        // distance, so unnormalised planes compare correctly. For plane (1, 0, 0, 5) and extent 1,
        // a centre at x = -7 gives -2 < -1 and is out; at x = -6 it gives -1, which touches and
        // stays in.
        const float radius = std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y +
                             std::fabs(p.z) * b.extents.z;
        if (distance < -radius) return false;
    }
    // Not being wholly behind any single plane is enough, so a box outside near a corner of the
    // frustum may still pass. The test can keep too much but does not drop a visible box.
    return true;
}

RenderSystem::RenderSystem() = default;
RenderSystem::~RenderSystem() {
    // Components outlive nothing here, but a renderer index pointing into a dead system
    // would be misleading if the object were moved to another world's system.
    for (MeshRenderer* r : meshRenderers_) r->renderIndex = SIZE_MAX;
}

RenderSystem& RenderSystem::Of(World& world) {
    return world.GetOrAddSystem<RenderSystem>();
}

// Looks up the current world on each call and creates its render system if there is none. A
// reference kept by the caller stays with the world it came from.
RenderSettingsState& RenderSettings::State() {
    return RenderSystem::Of(World::Current()).settings;
}

void RenderSystem::Add(MeshRenderer& r) {
    // SIZE_MAX marks a renderer that is in no list, which makes a second Add do nothing.
    if (r.renderIndex != SIZE_MAX) return;
    r.renderIndex = meshRenderers_.size();
    meshRenderers_.push_back(&r);
}

void RenderSystem::Remove(MeshRenderer& r) {
    // Rejects an unregistered renderer, whose index is SIZE_MAX, and one whose slot here belongs
    // to another renderer.
    if (r.renderIndex >= meshRenderers_.size() || meshRenderers_[r.renderIndex] != &r) return;
    MeshRenderer* last = meshRenderers_.back();
    // The last entry fills the gap, so removal takes constant time but changes the order: removing
    // A from [A, B, C] leaves [C, B], with C at index 0.
    meshRenderers_[r.renderIndex] = last;
    last->renderIndex = r.renderIndex;
    meshRenderers_.pop_back();
    // Has to come last: when r is itself the last entry, the index assignment above writes to r as
    // well.
    r.renderIndex = SIZE_MAX;
}

const FontAtlas* RenderSystem::font() {
    if (font_) return font_.get();
    if (fontFailed_) return nullptr;
    auto atlas = std::make_unique<FontAtlas>();
    std::string error;
    if (!atlas->Build(DefaultFontPath(), 48.0f, error)) {
        Debug::LogError("world labels have no font: " + error);
        // Remembers the failure, so the font is not tried and the error not logged again every
        // frame.
        fontFailed_ = true;
        return nullptr;
    }
    font_ = std::move(atlas);
    return font_.get();
}

std::shared_ptr<const Texture> RenderSystem::TextureAt(const std::string& path) {
    // Returns before the asset root is looked up, so an empty path does not settle the search
    // folders too early.
    if (path.empty()) return nullptr;
    if (!assetRootSearched_) {
        // Late, so a database created after this system still gives its root.
        textures.AddSearchPath(AssetDatabase::HasCurrent() ? AssetDatabase::Current().root()
                                                           : AssetDatabase::DefaultRoot());
        textures.AddSearchPath(GeneratedAssetsRoot()); // icons drawn at build time
        assetRootSearched_ = true;
    }
    return textures.Get(path);
}

std::shared_ptr<const Texture> RenderSystem::TextureOf(const Material* material) {
    if (!material) return nullptr;
    // A texture set directly on the material wins over its path.
    if (material->mainTexture()) return material->mainTexture();
    return TextureAt(material->mainTexturePath());
}

LightingData RenderSystem::GatherLighting(const CameraView& view) const {
    LightingData out;
    out.ambient = settings.ambientLight;
    out.fog = settings.fog;
    out.fogStart = settings.fogStartDistance;
    out.fogEnd = settings.fogEndDistance;
    out.fogColor = settings.fogColor;
    const Light* sun = settings.sun.Get();
    // A chosen sun that is disabled or does not light objects is dropped, and the loop below then
    // picks a replacement.
    if (sun && (!sun->isActiveAndEnabled() || !sun->LightsObjects())) sun = nullptr;
    for (const Light* light : lights_) {
        if (!light->LightsObjects()) continue;
        // Takes the first directional light in the order of registration, which RemoveFrom
        // preserves.
        if (!sun && light->type == LightType::Directional) sun = light;
        if (light->type == LightType::Point)
            out.points.push_back(
                {light->transform().position(), light->color * light->intensity, light->range});
    }
    if (sun) {
        out.hasSun = true;
        out.sunDirection = sun->transform().forward();
        out.sunColor = sun->color * sun->intensity;
    }
    // Sorting comes before the cut so that the nearest lights survive it. Squared distances give
    // the same order without a square root. Range plays no part: a far light with a long range can
    // lose its place to a near, weak one.
    std::sort(out.points.begin(), out.points.end(), [&](const auto& a, const auto& b) {
        return (a.position - view.position).sqrMagnitude() <
               (b.position - view.position).sqrMagnitude();
    });
    if (out.points.size() > LightingData::MaxPointLights)
        out.points.resize(LightingData::MaxPointLights);
    return out;
}

void RenderSystem::AddMeshItems(const MeshRenderer& renderer, const CameraView& view,
                                FramePlan& plan) {
    const MeshFilter* filter = renderer.filter();
    if (!filter) return;
    const std::shared_ptr<const Mesh>& mesh = filter->mesh();
    if (!mesh || mesh->indices.empty()) return;
    DrawItem item;
    item.model = renderer.localToWorldMatrix();
    // One test covers the whole mesh, so a culled renderer adds one to the count however many
    // sub-meshes it has.
    const Bounds box = TransformBounds(mesh->bounds(), item.model);
    if (!view.frustum.Intersects(box)) {
        ++plan.culled;
        return;
    }
    // Depth along the view direction rather than straight-line distance; it is negative for a
    // centre behind the camera. All sub-meshes share it.
    item.distance = Vector3::Dot(box.center - view.position, view.forward);
    // Only the drawn mesh changes; the loop below still counts the sub-meshes of the full one, so
    // the low-detail mesh needs the same sub-meshes in the same order.
    item.mesh = ProjectedHeight(box, item.distance, view) < LowDetailPixels
                    ? filter->lowDetailMesh()
                    : mesh;
    for (std::size_t s = 0; s < mesh->subMeshCount(); ++s) {
        item.subMesh = std::uint32_t(s);
        item.material = renderer.MaterialForSubMesh(s);
        item.texture = TextureOf(item.material);
        // A missing material counts as lit.
        item.lit = !item.material || item.material->shaderKind() != ShaderKind::Unlit;
        if (item.material && item.material->shaderKind() == ShaderKind::Sky)
            continue; // a sky material on a mesh has nothing sensible to show
        if (item.material && item.material->transparent())
            plan.transparent.push_back(item);
        else
            plan.opaque.push_back(item);
    }
}

void RenderSystem::AddOutline(const Outline& outline, FramePlan& plan) {
    OutlineDraw draw;
    draw.color = outline.color;
    draw.width = outline.width;
    Bounds box;
    bool first = true;
    // Only mesh, sub-mesh and pose are filled in for the parts; their materials stay null, and
    // colour and width come from the outline.
    for (const MeshRenderer* r : outline.gameObject().GetComponentsInChildren<MeshRenderer>()) {
        if (!r->isActiveAndEnabled() || !r->filter() || !r->filter()->mesh()) continue;
        DrawItem item;
        item.mesh = r->filter()->mesh();
        item.model = r->localToWorldMatrix();
        for (std::size_t s = 0; s < item.mesh->subMeshCount(); ++s) {
            item.subMesh = std::uint32_t(s);
            draw.parts.push_back(item);
        }
        const Bounds b = TransformBounds(item.mesh->bounds(), item.model);
        // The first box replaces the default one, which would otherwise become part of the union
        // and shift the centre.
        if (first)
            box = b;
        else
            box.Encapsulate(b);
        first = false;
    }
    // With no enabled mesh under the object there is nothing to ring, and the box was never set.
    if (draw.parts.empty()) return;
    draw.center = box.center;
    plan.outlines.push_back(std::move(draw));
}

void RenderSystem::AddSprites(const CameraView& view, FramePlan& plan) {
    for (SpriteRenderer* sprite : sprites_) {
        // A texture supplied at run time wins over the path. Without either the sprite is skipped,
        // because its quad is built from the texture's size.
        std::shared_ptr<const Texture> texture = sprite->sprite.runtimeTexture;
        if (!texture) texture = TextureAt(sprite->sprite.texture);
        if (!texture) continue;
        DrawItem item;
        item.mesh = sprite->QuadFor(texture->width(), texture->height());
        item.texture = texture;
        item.model = sprite->billboard ? BillboardPose(sprite->transform(), view)
                                       : Matrix4x4::TRS(sprite->transform().position(),
                                                        sprite->transform().rotation(),
                                                        sprite->transform().lossyScale());
        item.tint = sprite->color;
        item.lit = false;
        // Keeps a sprite that is not a billboard visible from behind.
        item.cullBackFaces = false;
        item.sortingOrder = sprite->sortingOrder;
        item.distance = Vector3::Dot(sprite->transform().position() - view.position, view.forward);
        if (!view.frustum.Intersects(TransformBounds(item.mesh->bounds(), item.model))) {
            ++plan.culled;
            continue;
        }
        plan.transparent.push_back(std::move(item));
    }
}

void RenderSystem::AddLabels(const CameraView& view, FramePlan& plan) {
    // Leaves before font() is called, so a world without labels does not bake the font here.
    if (labels_.empty()) return;
    const FontAtlas* atlas = font();
    if (!atlas) return;
    for (TextLabel3D* label : labels_) {
        if (label->text().empty()) continue;
        DrawItem item;
        item.mesh = label->MeshFor(*atlas);
        if (item.mesh->indices.empty()) continue;
        item.texture = atlas->texture();
        const Transform& t = label->transform();
        item.model = Matrix4x4::TRS(t.position(), t.rotation(), t.lossyScale());
        item.lit = false;
        item.sortingOrder = label->sortingOrder;
        item.distance = Vector3::Dot(t.position() - view.position, view.forward);
        if (!view.frustum.Intersects(TransformBounds(item.mesh->bounds(), item.model))) {
            ++plan.culled;
            continue;
        }
        plan.transparent.push_back(std::move(item));
    }
}

FramePlan RenderSystem::BuildPlan(const Camera& camera) {
    FramePlan plan;
    CameraView& view = plan.camera;
    view.view = camera.worldToCameraMatrix();
    view.projection = camera.projectionMatrix();
    // The view matrix applies first, then the projection; the frustum planes taken from this
    // product are therefore in world space.
    view.viewProjection = view.projection * view.view;
    view.frustum = Frustum(view.viewProjection);
    view.position = camera.transform().position();
    view.forward = camera.transform().forward();
    view.pixelRect = camera.pixelRect();
    view.background = camera.backgroundColor;
    plan.lighting = GatherLighting(view);
    plan.sky = settings.skybox.Get();

    plan.opaque.reserve(meshRenderers_.size());
    for (const MeshRenderer* renderer : meshRenderers_)
        if (SeenBy(view, camera.cullingMask, renderer->gameObject()))
            AddMeshItems(*renderer, view, plan);
    // The mask is checked against the layer of the outline's own object; the layers of the
    // children it rings are not looked at.
    for (const Outline* outline : outlines_)
        if (SeenBy(view, camera.cullingMask, outline->gameObject())) AddOutline(*outline, plan);
    AddSprites(view, plan);
    AddLabels(view, plan);

    // Group equal state together; the near ones first within a group so the depth test
    // rejects more of what is behind them.
    std::sort(plan.opaque.begin(), plan.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        // Comparing addresses gives no meaningful order, but it puts items with equal state next
        // to each other.
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
        return a.distance < b.distance;
    });
    // Sorting order beats distance: an item of order 1 at distance 9 draws after one of order 0 at
    // distance 2. Meshes keep order 0, so a sprite with a negative order draws before all
    // transparent meshes. Being stable, the sort leaves full ties in the order gathered: meshes,
    // sprites, labels.
    std::stable_sort(plan.transparent.begin(), plan.transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) {
                         if (a.sortingOrder != b.sortingOrder)
                             return a.sortingOrder < b.sortingOrder;
                         return a.distance > b.distance;
                     });
    return plan;
}

void RenderSystem::Render() {
    if (!device_) return;
    const CameraRegistry* registry =
        World::HasCurrent() ? World::Current().GetSystem<CameraRegistry>() : nullptr;
    // The device is still called without cameras, so the screen is cleared instead of keeping the
    // last picture.
    if (!registry || registry->Cameras().empty()) {
        device_->DrawNothing();
        return;
    }
    // Sorts a copy, which leaves the registry's own order alone.
    std::vector<const Camera*> cameras(registry->Cameras().begin(), registry->Cameras().end());
    // There are one or two cameras: an insertion sort keeps equal depths in creation order.
    for (std::size_t i = 1; i < cameras.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras[j - 1]->depth > cameras[j]->depth; --j)
            std::swap(cameras[j - 1], cameras[j]);
    // Only the camera with the lowest depth is passed as first and clears the whole screen; later
    // ones draw over it.
    for (std::size_t i = 0; i < cameras.size(); ++i) device_->Draw(BuildPlan(*cameras[i]), i == 0);
}

void RegisterRendererTypes() {
    ComponentRegistry::Register<MeshFilter>("MeshFilter");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<Light>("Light");
    ComponentRegistry::Register<Outline>("Outline");
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<TextLabel3D>("TextLabel3D");
    ComponentRegistry::Register<SceneRenderSettings>("SceneRenderSettings");
    AssetTypeRegistry::Register<Material>("Material");
    AssetTypeRegistry::Register<Model>("Model");
}

} // namespace engine
