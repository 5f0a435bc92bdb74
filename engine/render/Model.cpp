/*
 * Merges a model's posed primitives into a high- and a low-detail mesh with matching sub-meshes,
 * lazily on the first query of either meshes or materials.
 */
#include "engine/render/Model.h"

#include <algorithm>

namespace engine {

void Model::Rebuild() {
    auto mesh = std::make_shared<Mesh>();
    auto low = std::make_shared<Mesh>();
    materials_.clear();
    // Group by material so each one becomes a single draw range.
    std::vector<Material*> order;
    for (const ModelPart& part : parts)
        if (std::find(order.begin(), order.end(), part.material.Get()) == order.end())
            order.push_back(part.material.Get());
    for (Material* material : order) {
        bool first = true;
        for (const ModelPart& part : parts) {
            if (part.material.Get() != material) continue;
            const Matrix4x4 pose = Matrix4x4::TRS(part.position, part.rotation, part.scale);
            // The flag is false for a material's first part and true after it: with materials A,
            // B, A the calls pass false, true, then false, giving two sub-meshes.
            mesh->Append(*SharedPrimitiveMesh(part.primitive), pose, !first);
            low->Append(*SharedPrimitiveMesh(part.primitive, MeshDetail::Low), pose, !first);
            first = false;
        }
        materials_.push_back(material);
    }
    mesh->MarkChanged();
    low->MarkChanged();
    // Replaces the pointers instead of editing the old meshes, so a copied pointer keeps its old
    // shape.
    mesh_ = std::move(mesh);
    lowMesh_ = std::move(low);
}

const std::shared_ptr<const Mesh>& Model::mesh(MeshDetail detail) const {
    if (!mesh_) const_cast<Model*>(this)->Rebuild();
    return detail == MeshDetail::Low ? lowMesh_ : mesh_;
}

const std::vector<Material*>& Model::materials() const {
    if (!mesh_) const_cast<Model*>(this)->Rebuild();
    return materials_;
}

} // namespace engine
