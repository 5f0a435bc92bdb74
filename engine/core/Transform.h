// engine/core/Transform.h
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of a game object, relative to its parent. The world
// pose is cached and recomputed after a change anywhere up the chain. World scale is
// the product of the local scales (exact without skew, as for every object here).
class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& r);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& r);
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r);

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const;
    Vector3 TransformVector(const Vector3& local) const;

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);

    Transform* parent() const { return parent_; }
    Transform& root();
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform& GetChild(std::size_t index) const { return *children_.at(index); }
    const std::vector<Transform*>& Children() const { return children_; }
    Transform* Find(std::string_view childName) const; // a direct child by name
    bool IsChildOf(const Transform& ancestor) const;   // true for itself too

    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    void Reflect(FieldVisitor& v) override;

    // A system that mirrors world poses (physics) watches the transforms it reads. A watched
    // transform whose world pose changes (its own move, an ancestor's, a new parent) is
    // listed once in its world until the list is taken (World::TakeMovedTransforms), so
    // the system syncs what moved instead of reading every pose it mirrors.
    void Watch();
    void Unwatch();
    // The widget layer marks the transforms it draws; a change of one's local pose is sent to
    // the world's systems (WorldSystem::OnWidgetMoved), as the world's transform epoch rises
    // with every 3D object too. An unmarked transform pays one test.
    void MarkAsWidget() { widget_ = true; }

private:
    friend class GameObject;
    friend class World;

    static constexpr std::size_t Unlisted = ~std::size_t(0);

    void MarkDirty();
    void MarkSubtreeDirty();
    void UpdateWorld() const;
    void Detach();
    void Attach(Transform* parent, std::size_t index);

    Vector3 localPosition_;
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_ = Vector3::one;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_ = Quaternion::identity;
    mutable Vector3 worldScale_ = Vector3::one;
    mutable bool dirty_ = true;
    std::uint32_t watchers_ = 0;
    bool widget_ = false;
    std::size_t listIndex_ = Unlisted; // in the world's moved list
};

} // namespace engine
