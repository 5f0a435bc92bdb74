/*
 * Keeps a container's slot grid and the models standing in it. Initialize turns the container's
 * and the product's sizes into slot positions, and the model at index i belongs to slot i. Models
 * are added and removed at the end only, so the filled slots stay without gaps. Each model has a
 * hop entry at the same index, and both lists must change together.
 */
#include "game/ProductContainer/ProductContainer.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"

namespace Veltrane::Marlowick {

// Looked up on first use and kept; while none is found, each call searches again.
engine::BoxCollider* ProductContainer::boxCollider() const {
    if (!m_boxCollider) m_boxCollider = GetComponent<engine::BoxCollider>();
    return m_boxCollider.Get();
}

engine::Vector3 ProductContainer::Size() const {
    const engine::BoxCollider* collider = boxCollider();
    return collider ? collider->size : engine::Vector3();
}

void ProductContainer::Initialize(Veltrane::Marlowick::Product* product) {
    // Set before the slot check, whose error message names the product. A refused grid leaves the
    // product set with a capacity of 0, which callers have to test for.
    product_ = product;
    productPositions.clear();
    if (!product) return;
    // Virtual: a box answers with its size floored to the 0.1 grid, not the raw collider size.
    const engine::Vector3 size = Size();
    const FitCounts c = product->FitOnContainer(size);
    if (!SlotCountAllowed(c)) return;
    // Columns share the width evenly around the centre, while rows stack by the product's own
    // height. With a width of 0.6 and 3 columns, x is -0.2, 0 and 0.2.
    const float unitHeight = product->Size().y;
    productPositions.reserve(std::size_t(c.x) * std::size_t(c.y) * std::size_t(c.z));
    // One row along z on the floor, then the rows above it, then the next x column.
    for (int i = 0; i < c.x; ++i)
        for (int j = 0; j < c.y; ++j)
            for (int k = 0; k < c.z; ++k)
                productPositions.emplace_back((float(i) + 0.5f) * size.x / float(c.x) - size.x / 2,
                                              float(j) * unitHeight,
                                              (float(k) + 0.5f) * size.z / float(c.z) - size.z / 2);
}

bool ProductContainer::SlotCountAllowed(const FitCounts& c) const {
    // Widened to 64 bits before multiplying: 3000 x 3000 x 3000 is 27 billion, which overflows an
    // int and could slip under the limit.
    const std::int64_t slots = std::int64_t(std::max(c.x, 0)) * std::max(c.y, 0) * std::max(c.z, 0);
    if (slots <= MaxSlots) return true;
    engine::Debug::LogErrorFormat(
        "{} would hold {}x{}x{} of {}, more than {} slots: its collider size is wrong; it "
        "takes none",
        ContainerName(), c.x, c.y, c.z, product_ ? product_->Name() : "", MaxSlots);
    return false;
}

void ProductContainer::RestoreProducts(Veltrane::Marlowick::Product* product, int quantity) {
    Initialize(product);
    engine::GameObject* templ = product ? product->Model() : nullptr;
    if (!templ) return;
    // Never more models than slots, whatever a damaged save asks for.
    const int count = std::min(quantity, Capacity());
    for (int index = 0; index < count; ++index) {
        engine::GameObject* model = engine::Instantiate(*templ, &transform());
        // Restored models are put straight into their slots, without a hop.
        model->transform().SetLocalPosition(productPositions[std::size_t(index)]);
        model->transform().SetLocalRotation(engine::Quaternion::identity);
        AppendModel(*model);
    }
}

void ProductContainer::AppendModel(engine::GameObject& model) {
    productModels.emplace_back(&model);
    hops_.emplace_back();
}

engine::GameObject* ProductContainer::RemoveLastModel() {
    if (productModels.empty()) return nullptr;
    engine::GameObject* model = productModels.back().Get();
    productModels.pop_back();
    // Stopped before the entry goes, or the hop would keep steering a model that now belongs to
    // another container.
    hops_.back().move.Kill();
    hops_.back().turn.Kill();
    hops_.pop_back();
    return model;
}

// Call after AppendModel, since the slot is taken from the count: with three models, the last one
// lands in slot 2.
void ProductContainer::HopIntoLastSlot() {
    constexpr float Seconds = 0.5f, Height = 0.5f;
    engine::GameObject* model = productModels.empty() ? nullptr : productModels.back().Get();
    if (!model) return;
    engine::Transform& t = model->transform();
    // Keeps the world pose, so the hop starts where the model stood in its former container.
    t.SetParent(&transform(), true);
    Hop& hop = hops_.back();
    hop.move.Kill();
    hop.turn.Kill();
    hop.move =
        engine::TweenLocalJump(t, productPositions[productModels.size() - 1], Height, 1, Seconds);
    hop.turn = engine::TweenLocalRotateQuaternion(t, engine::Quaternion::identity, Seconds);
}

std::string ProductContainer::ContainerName() const {
    const engine::Transform* root = &transform();
    while (root->parent()) root = root->parent();
    // A container without a parent is its own root, and its name would otherwise appear twice.
    if (root == &transform()) return gameObject().GetName();
    return root->gameObject().GetName() + "/" + gameObject().GetName();
}

} // namespace Veltrane::Marlowick
