/*
 * Chooses the material for each sub-mesh and makes private copies on demand. An empty slot list
 * defers to the model's materials; the first request for a private copy turns that fallback into
 * explicit slots, and from then on the model is not consulted. Slots hold handles while instances_
 * owns the copies, and a slot counts as private when its pointer is found there.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void MeshRenderer::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("materials", materials_);
}

MeshFilter* MeshRenderer::filter() const {
    return GetComponent<MeshFilter>();
}

Material* MeshRenderer::sharedMaterial() const {
    return MaterialForSubMesh(0);
}

void MeshRenderer::SetSharedMaterial(Material* material) {
    // On an empty list this single slot also hides the model's materials, since MaterialForSubMesh
    // then serves it to every sub-mesh.
    if (materials_.empty()) materials_.resize(1);
    materials_[0] = Handle<Material>(material);
}

std::vector<Material*> MeshRenderer::sharedMaterials() const {
    std::vector<Material*> out;
    if (materials_.empty()) {
        if (const MeshFilter* f = filter(); f && f->model()) return f->model()->materials();
        return out;
    }
    for (const auto& m : materials_) out.push_back(m.Get());
    return out;
}

void MeshRenderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    materials_.clear();
    for (Material* m : materials) materials_.emplace_back(m);
}

Material* MeshRenderer::MaterialForSubMesh(std::size_t subMesh) const {
    if (materials_.empty()) {
        if (const MeshFilter* f = filter(); f && f->model()) {
            const auto& fromModel = f->model()->materials();
            // Unlike explicit slots, a model's list is not stretched: a sub-mesh beyond it gets
            // null.
            return subMesh < fromModel.size() ? fromModel[subMesh] : nullptr;
        }
        return nullptr;
    }
    // Extra sub-meshes reuse the last material, as a one-material renderer on a
    // multi-part mesh would.
    return materials_[std::min(subMesh, materials_.size() - 1)].Get();
}

Material* MeshRenderer::Instance(std::size_t slot) {
    if (materials_.empty())
        materials_ = [&] {
            std::vector<Handle<Material>> copy;
            for (Material* m : sharedMaterials()) copy.emplace_back(m);
            // With neither slots nor model materials, one empty slot is made so that slot 0 exists
            // below.
            if (copy.empty()) copy.emplace_back();
            return copy;
        }();
    Material* current = materials_.at(slot).Get();
    for (const auto& own : instances_)
        if (own.get() == current) return current;
    std::unique_ptr<Material> copy = current ? current->Clone() : std::make_unique<Material>();
    Material* raw = copy.get();
    // Growing the vector moves the owning pointers, not the materials, so `raw` stays valid.
    // Nothing here removes a copy when its slot is reassigned, so pointers handed out earlier last
    // as long as the renderer.
    instances_.push_back(std::move(copy));
    materials_[slot] = Handle<Material>(raw);
    return raw;
}

Material* MeshRenderer::material() {
    return Instance(0);
}

std::vector<Material*> MeshRenderer::materials() {
    std::vector<Material*> out;
    // At least one, so a renderer without materials still returns a default one of its own.
    const std::size_t count = std::max<std::size_t>(1, sharedMaterials().size());
    for (std::size_t i = 0; i < count; ++i) out.push_back(Instance(i));
    return out;
}

Matrix4x4 MeshRenderer::localToWorldMatrix() const {
    const Transform& t = transform();
    return Matrix4x4::TRS(t.position(), t.rotation(), t.lossyScale());
}

Bounds MeshRenderer::bounds() const {
    const MeshFilter* f = filter();
    // Without a mesh the box has no size but still sits at the object's position.
    if (!f || !f->mesh()) return Bounds(transform().position(), Vector3::zero);
    return TransformBounds(f->mesh()->bounds(), localToWorldMatrix());
}

void MeshRenderer::OnEnable() {
    gameObject().world().GetOrAddSystem<RenderSystem>().Add(*this);
}
void MeshRenderer::OnDisable() {
    if (RenderSystem* system = gameObject().world().GetSystem<RenderSystem>())
        system->Remove(*this);
}

} // namespace engine
