/*
 * Resolves the geometry afresh on each call, at either detail, so a model handle that yields null
 * falls through to the primitive; a mesh set at run time is not among the reflected fields.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshFilter::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("primitive", primitive_);
    v("model", model_);
}

const std::shared_ptr<const Mesh>& MeshFilter::mesh() const {
    if (mesh_) return mesh_;
    if (const Model* model = model_.Get()) return model->mesh();
    return SharedPrimitiveMesh(primitive_);
}

const std::shared_ptr<const Mesh>& MeshFilter::lowDetailMesh() const {
    if (mesh_) return mesh_;
    if (const Model* model = model_.Get()) return model->mesh(MeshDetail::Low);
    return SharedPrimitiveMesh(primitive_, MeshDetail::Low);
}

} // namespace engine
