// engine/render/Model.h
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/core/Handle.h"
#include "engine/core/HandleField.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

template <>
struct FieldTraits<PrimitiveType> {
    static constexpr bool HasReferences = false;
    static void Read(PrimitiveType& f, const FieldValue& v, ReadContext&) {
        if (!v.IsString() || !ParsePrimitiveType(v.GetString(), f))
            ThrowFieldError("expected Cube, Plane, Quad, Cylinder, Sphere or Capsule", v);
    }
    static void Copy(PrimitiveType& d, const PrimitiveType& s) { d = s; }
    static void Remap(PrimitiveType&, const RemapTable&) {}
};

// One primitive of a model, posed in the model's space.
struct ModelPart {
    PrimitiveType primitive = PrimitiveType::Cube;
    Vector3 position;
    Quaternion rotation = Quaternion::identity;
    Vector3 scale = Vector3::one;
    Handle<Material> material;

    void Reflect(FieldVisitor& v) {
        v("primitive", primitive);
        v("position", position);
        v("rotation", rotation);
        v("scale", scale);
        v("material", material);
    }
};

// A shape made of primitives, for shelves, crates and counters:
//   {"type": "Model", "parts": [{"primitive": "Cube", "position": [0, 0.5, 0],
//     "scale": [2, 0.1, 0.5], "material": {"asset": "Resources/Materials/Wood"}}, ...]}
// The parts merge into one mesh with a sub-mesh per distinct material (in order of first
// use), so a renderer draws the model with as few state changes as it has materials.
class Model final : public DataAsset {
public:
    std::vector<ModelPart> parts;

    void Reflect(FieldVisitor& v) override { v("parts", parts); }

    // Built on first use; call Rebuild after editing `parts` at run time. The low-detail
    // mesh has the same sub-meshes, built from the low-detail primitives.
    const std::shared_ptr<const Mesh>& mesh(MeshDetail detail = MeshDetail::High) const;
    // One per sub-mesh of mesh(); a part without a material gets null (drawn with the default).
    const std::vector<Material*>& materials() const;
    void Rebuild();

private:
    mutable std::shared_ptr<const Mesh> mesh_;
    mutable std::shared_ptr<const Mesh> lowMesh_;
    mutable std::vector<Material*> materials_;
};

} // namespace engine
