// engine/render/MeshRenderer.h
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/HandleField.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"

namespace engine {

class MeshFilter;

// Draws the MeshFilter's mesh of its object, one material per sub-mesh, while enabled
// and active. In files: {"type": "MeshRenderer", "materials": [{"asset": "..."}]}; with no
// materials a model draws with its parts' materials.
//
// material() is the usual copy-on-first-access: the first call replaces the shared asset
// with a private copy owned by this renderer, so tinting one box leaves the others alone.
class MeshRenderer final : public Behaviour {
public:
    void Reflect(FieldVisitor& v) override;

    // The asset of the first slot (or the model's), never copied.
    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* material);
    std::vector<Material*> sharedMaterials() const;
    void SetSharedMaterials(const std::vector<Material*>& materials);

    // This renderer's own copy of the first slot's material, made on first call.
    Material* material();
    void SetMaterial(Material* material) { SetSharedMaterial(material); }
    // Own copies of every slot.
    std::vector<Material*> materials();

    // The material a sub-mesh draws with; null means the renderer's default.
    Material* MaterialForSubMesh(std::size_t subMesh) const;

    // The world-space box around the mesh as the object is posed now.
    Bounds bounds() const;
    Matrix4x4 localToWorldMatrix() const;
    MeshFilter* filter() const;

    // Set by the render system; kept here so culling needs no lookups.
    std::size_t renderIndex = SIZE_MAX;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Material* Instance(std::size_t slot);

    std::vector<Handle<Material>> materials_;
    std::vector<std::unique_ptr<Material>> instances_;
};

} // namespace engine
