/*
 * Keeps each object's local pose as the truth and derives its world pose from the parent chain on
 * demand. Setters, including the world-space ones, end up writing local values and calling
 * MarkDirty, which spreads a dirty flag down the subtree; the world-space readers call
 * UpdateWorld, which refreshes stale ancestors first. One rule holds this together: below a dirty
 * transform everything is dirty, so both walks can stop early. Hierarchy edits go through Detach
 * and Attach, which touch only the links and leave marking and notifying to their callers.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
Vector3 Divide(const Vector3& a, const Vector3& b) {
    // An axis scaled to zero has no inverse, so it yields 0 rather than infinity or NaN: (4, 3, 5)
    // by (2, 0, 1) gives (2, 0, 5).
    auto safe = [](float n, float d) { return d == 0.0f ? 0.0f : n / d; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
Vector3 Multiply(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
} // namespace

void Transform::MarkDirty() {
    // The world is told of every change, even when the transform is dirty already and the subtree
    // walk returns at once.
    gameObject().world().NoteTransformChanged();
    if (widget_) gameObject().world().NoteWidgetMoved(*this);
    MarkSubtreeDirty();
}

// Only a clean transform is listed: a dirty one was listed when it became dirty, or is
// not watched, or was watched while dirty (Watch lists it then).
void Transform::MarkSubtreeDirty() {
    if (dirty_) return; // a dirty transform's subtree is dirty already
    dirty_ = true;
    if (watchers_ != 0) gameObject().world().ListMoved(*this);
    for (Transform* child : children_) child->MarkSubtreeDirty();
}

void Transform::Watch() {
    // Its pose may be stale from before the watch: the watcher reads it at the next take.
    if (watchers_++ == 0 && dirty_) gameObject().world().ListMoved(*this);
}

void Transform::Unwatch() {
    // An unmatched call must not wrap the unsigned count, which would leave the transform watched
    // for good.
    if (watchers_ == 0) return;
    if (--watchers_ == 0) gameObject().world().UnlistMoved(*this);
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    if (parent_) {
        // The parent must be current before its world values are read; the recursion ends at the
        // first clean ancestor or the root.
        parent_->UpdateWorld();
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = Multiply(parent_->worldScale_, localScale_);
        // The parent's scale applies before its rotation: local x 3 under an unrotated parent at x
        // 10 with scale 2 lands at 16.
        worldPosition_ = parent_->worldPosition_ +
                         parent_->worldRotation_ * Multiply(parent_->worldScale_, localPosition_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& r) {
    localRotation_ = Quaternion::Normalize(r);
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

Vector3 Transform::position() const {
    UpdateWorld();
    return worldPosition_;
}
Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}
Vector3 Transform::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}

void Transform::SetPosition(const Vector3& p) {
    // The parent's inverse turns the world point into a local one, so SetLocalPosition does the
    // storing and marking for both cases.
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(const Quaternion& r) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * r : r);
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    SetPosition(p);
    SetRotation(r);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    UpdateWorld();
    return worldPosition_ + worldRotation_ * Multiply(worldScale_, local);
}
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    UpdateWorld();
    // Undoes TransformPoint in reverse order: translation, then rotation, then scale.
    return Divide(Quaternion::Inverse(worldRotation_) * (world - worldPosition_), worldScale_);
}
Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return Quaternion::Inverse(rotation()) * world;
}
Vector3 Transform::TransformVector(const Vector3& local) const {
    UpdateWorld();
    return worldRotation_ * Multiply(worldScale_, local);
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}
void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    const Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}
void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 direction = target - position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (direction.sqrMagnitude() > 0.0f) SetRotation(Quaternion::LookRotation(direction, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

void Transform::Detach() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
}

void Transform::Attach(Transform* parent, std::size_t index) {
    parent_ = parent;
    if (parent) {
        // The clamp lets SetAsLastSibling pass the largest index to mean the end.
        index = std::min(index, parent->children_.size());
        // Children mostly come several in a row (a copied or loaded tree): room for a few.
        if (parent->children_.capacity() == 0) parent->children_.reserve(4);
        parent->children_.insert(parent->children_.begin() + std::ptrdiff_t(index), this);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf is true for the transform itself, so this also refuses making it its own parent.
    if (parent && parent->IsChildOf(*this)) return; // would make a cycle
    // World pose and active state must be read before Detach, while the old chain still defines
    // them.
    const Vector3 p = position();
    const Quaternion r = rotation();
    const Vector3 s = lossyScale();
    const bool wasActive = gameObject().activeInHierarchy();
    Transform* oldParent = parent_;
    Detach();
    Attach(parent, parent ? parent->children_.size() : 0);
    if (worldPositionStays) {
        // With worldPositionStays false the local values stay as they are, and the object takes
        // its pose relative to the new parent.
        localPosition_ = parent ? parent->InverseTransformPoint(p) : p;
        localRotation_ =
            parent ? Quaternion::Normalize(Quaternion::Inverse(parent->rotation()) * r) : r;
        localScale_ = parent ? Divide(s, parent->lossyScale()) : s;
    }
    // MarkSubtreeDirty returns at once on a dirty transform, so this one must be clean for a
    // watched transform to be listed and for children to drop poses computed under the old parent.
    dirty_ = false;
    MarkDirty();
    gameObject().world().NoteParentChanged(*this, oldParent);
    gameObject().OnParentChanged(wasActive);
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : children_)
        if (child->GetName() == childName) return child;
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

std::size_t Transform::GetSiblingIndex() const {
    if (!parent_) return gameObject().world().RootIndexOf(gameObject());
    const auto& siblings = parent_->children_;
    return std::size_t(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (!parent_) {
        gameObject().world().SetRootIndex(gameObject(), index);
        return;
    }
    Transform* parent = parent_;
    Detach();
    // The index counts the siblings without this one: moving A to 1 in A, B, C leaves B, C, then
    // gives B, A, C. The pose does not depend on the order, so nothing is marked dirty.
    Attach(parent, index);
    gameObject().world().NoteParentChanged(*this, parent);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<std::size_t>(-1));
}

void Transform::Reflect(FieldVisitor& v) {
    v("localPosition", localPosition_);
    v("localRotation", localRotation_);
    v("localScale", localScale_);
    // A visitor can write the fields in place, past the setters, so the cached world pose is
    // dropped after any visit.
    MarkDirty();
}

} // namespace engine
