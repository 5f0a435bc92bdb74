// engine/render/MeshFilter.h
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/HandleField.h"
#include "engine/render/Model.h"

namespace engine {

// Which geometry the object's MeshRenderer draws: a mesh set at run time, else the
// model asset, else the primitive. In files: {"type": "MeshFilter", "primitive": "Cube"} or
// {"type": "MeshFilter", "model": {"asset": "Resources/Models/Shelf"}}.
class MeshFilter final : public Component {
public:
    void Reflect(FieldVisitor& v) override;

    const std::shared_ptr<const Mesh>& mesh() const;
    // The same shape with round parts divided more coarsely; a mesh set in code has one
    // form only and is returned as it is.
    const std::shared_ptr<const Mesh>& lowDetailMesh() const;
    void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
    PrimitiveType primitive() const { return primitive_; }
    void SetPrimitive(PrimitiveType type) {
        primitive_ = type;
        mesh_.reset();
        model_.Reset();
    }
    Model* model() const { return model_.Get(); }
    void SetModel(Model* model) {
        model_ = Handle<Model>(model);
        mesh_.reset();
    }

private:
    PrimitiveType primitive_ = PrimitiveType::Cube;
    Handle<Model> model_;
    std::shared_ptr<const Mesh> mesh_;
};

} // namespace engine
