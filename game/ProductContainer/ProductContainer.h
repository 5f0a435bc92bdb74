// game/ProductContainer/ProductContainer.h
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/Products/Product.h"
#include "game/Scripts/InteractionProperties.h"

namespace Veltrane::Marlowick {

// The common base of boxes and shelves: one product kind, a grid of slots from the
// container's and the product's sizes, and the models that fill the first slots (last
// in, first out). The object's origin is the centre of its floor; slots rise from it.
class ProductContainer : public InteractionProperties {
public:
    // More slots than any container can show: a grid past this comes from a broken template
    // (a collider kilometres wide, a product of no thickness) and is refused, not allocated.
    static constexpr std::int64_t MaxSlots = 10000;

    Veltrane::Marlowick::Product* Product() const { return product_.Get(); }
    engine::BoxCollider* boxCollider() const;

    // The collider's size in its local units.
    virtual engine::Vector3 Size() const;
    int Capacity() const { return int(productPositions.size()); }
    int Quantity() const { return int(productModels.size()); }

    // Sets the product and lays out the slots; only for an empty container.
    virtual void Initialize(Veltrane::Marlowick::Product* product);
    // Fills an empty container with `quantity` new models of the product, never more than
    // it has slots for.
    virtual void RestoreProducts(Veltrane::Marlowick::Product* product, int quantity);

    // Moves the model that came in last from where it stands into its slot with a hop
    // (0.5 s); the hop is cut short if the model leaves again before it lands.
    void HopIntoLastSlot();

    const std::vector<engine::Vector3>& ProductPositions() const { return productPositions; }
    const std::vector<engine::Handle<engine::GameObject>>& ProductModels() const {
        return productModels;
    }

protected:
    void SetProduct(Veltrane::Marlowick::Product* product) { product_ = product; }
    void AppendModel(engine::GameObject& model);
    // The model that came in last, removed from the list with its hop stopped; null when
    // there is none.
    engine::GameObject* RemoveLastModel();
    // "SmallShelf/Shelf1": where a broken template is named in the log.
    std::string ContainerName() const;

    std::vector<engine::Vector3> productPositions;
    std::vector<engine::Handle<engine::GameObject>> productModels;

private:
    // A model's hop into its slot, kept beside it so stopping it needs no search.
    struct Hop {
        engine::Tween move, turn;
    };

    bool SlotCountAllowed(const FitCounts& counts) const;

    std::vector<Hop> hops_; // one per model, in the same order

    engine::Handle<Veltrane::Marlowick::Product> product_;
    mutable engine::Handle<engine::BoxCollider> m_boxCollider;
};

} // namespace Veltrane::Marlowick
