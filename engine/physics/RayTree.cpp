#include "engine/physics/RayTree.h"

#include <algorithm>

namespace engine {

namespace {

btTransform PoseOf(const btCollisionObject& object, int child) {
    if (child < 0) return object.getWorldTransform();
    const auto& compound = static_cast<const btCompoundShape&>(*object.getCollisionShape());
    return object.getWorldTransform() * compound.getChildTransform(child);
}

void SetBox(float (&lo)[3], float (&hi)[3], const btVector3& min, const btVector3& max) {
    for (int i = 0; i < 3; ++i) {
        lo[i] = min[i];
        hi[i] = max[i];
    }
}

} // namespace

void RayTree::NoteMoved(const btCollisionObject& object) {
    // A stale tree reads every pose when it is rebuilt.
    if (!stale_) moved_.push_back(&object);
}

void RayTree::Update(const btCollisionWorld& world) {
    if (stale_) {
        stale_ = false;
        moved_.clear();
        Gather(world);
        Build();
    } else if (!moved_.empty()) {
        Refit();
    }
}

void RayTree::Gather(const btCollisionWorld& world) {
    leaves_.clear();
    sources_.clear();
    leavesOf_.clear();
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject& object = *objects[i];
        const btCollisionShape& shape = *object.getCollisionShape();
        const auto first = std::uint32_t(leaves_.size());
        if (shape.isCompound()) {
            const auto& compound = static_cast<const btCompoundShape&>(shape);
            for (int c = 0; c < compound.getNumChildShapes(); ++c)
                AddLeaf(object, *compound.getChildShape(c), c, PoseOf(object, c));
        } else {
            AddLeaf(object, shape, -1, object.getWorldTransform());
        }
        const auto count = std::uint32_t(leaves_.size()) - first;
        if (count > 0) leavesOf_[&object] = {first, count};
    }
}

// Only a collider's shape can be hit, and only one of the kinds rays know.
void RayTree::AddLeaf(const btCollisionObject& object, const btCollisionShape& shape, int child,
                      const btTransform& pose) {
    const auto* proxy = static_cast<const ColliderProxy*>(shape.getUserPointer());
    const RayTarget target = RayTargetOf(shape, pose);
    if (!proxy || target.kind == RayTarget::Kind::None) return;
    leaves_.push_back({proxy, target});
    sources_.push_back({&object, &shape, child});
}

// A few moved leaves widen their ancestors in place; once as many leaves have moved as the
// tree holds, its splits may no longer fit the scene and it is built anew.
void RayTree::Refit() {
    // An object moved twice (synced, then stepped) is refitted once.
    std::sort(moved_.begin(), moved_.end());
    moved_.erase(std::unique(moved_.begin(), moved_.end()), moved_.end());
    movedLeaves_.clear();
    for (const btCollisionObject* object : moved_) {
        const auto it = leavesOf_.find(object);
        if (it == leavesOf_.end()) continue;
        for (std::uint32_t i = 0; i < it->second.count; ++i) {
            RefitLeaf(it->second.first + i);
            movedLeaves_.push_back(it->second.first + i);
        }
    }
    moved_.clear();
    refitted_ += movedLeaves_.size();
    if (refitted_ > leaves_.size()) {
        Build();
    } else if (movedLeaves_.size() * 16 > nodes_.size()) {
        // Children follow their parents in the array: one pass from the back encloses all.
        for (auto node = std::int32_t(nodes_.size()) - 1; node >= 0; --node)
            if (nodes_[std::size_t(node)].leaf < 0) Enclose(node);
    } else {
        for (const std::uint32_t leaf : movedLeaves_)
            for (std::int32_t node = parents_[std::size_t(leafNode_[leaf])]; node >= 0;
                 node = parents_[std::size_t(node)])
                Enclose(node);
    }
}

void RayTree::RefitLeaf(std::uint32_t leaf) {
    const Source& source = sources_[leaf];
    const btTransform pose = PoseOf(*source.object, source.child);
    leaves_[leaf].target.pose = pose;
    btVector3 lo, hi;
    source.shape->getAabb(pose, lo, hi);
    RayNode& node = nodes_[std::size_t(leafNode_[leaf])];
    SetBox(node.lo, node.hi, lo, hi);
}

void RayTree::Build() {
    refitted_ = 0;
    nodes_.clear();
    parents_.clear();
    leafNode_.assign(leaves_.size(), -1);
    items_.clear();
    for (std::uint32_t leaf = 0; leaf < leaves_.size(); ++leaf) {
        btVector3 lo, hi;
        sources_[leaf].shape->getAabb(leaves_[leaf].target.pose, lo, hi);
        Item item{};
        SetBox(item.lo, item.hi, lo, hi);
        for (int i = 0; i < 3; ++i) item.mid[i] = 0.5f * (item.lo[i] + item.hi[i]);
        item.leaf = leaf;
        items_.push_back(item);
    }
    if (items_.empty()) return;
    nodes_.reserve(2 * items_.size() - 1);
    parents_.reserve(2 * items_.size() - 1);
    BuildNode(0, std::uint32_t(items_.size()), -1);
}

// Halves at the median along the widest spread of the boxes' centres: a ray's walk stays
// within MaxDepth, and neighbours on the shop floor end up in the same branches.
std::int32_t RayTree::BuildNode(std::uint32_t begin, std::uint32_t end, std::int32_t parent) {
    const auto index = std::int32_t(nodes_.size());
    nodes_.push_back({});
    parents_.push_back(parent);
    if (end - begin == 1) {
        const Item& item = items_[begin];
        RayNode& node = nodes_.back();
        std::copy(std::begin(item.lo), std::end(item.lo), node.lo);
        std::copy(std::begin(item.hi), std::end(item.hi), node.hi);
        node.second = -1;
        node.leaf = std::int32_t(item.leaf);
        leafNode_[item.leaf] = index;
        return index;
    }
    float lo[3] = {items_[begin].mid[0], items_[begin].mid[1], items_[begin].mid[2]};
    float hi[3] = {lo[0], lo[1], lo[2]};
    for (std::uint32_t i = begin + 1; i < end; ++i)
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], items_[i].mid[a]);
            hi[a] = std::max(hi[a], items_[i].mid[a]);
        }
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (hi[a] - lo[a] > hi[axis] - lo[axis]) axis = a;
    const std::uint32_t mid = begin + (end - begin) / 2;
    std::nth_element(items_.begin() + begin, items_.begin() + mid, items_.begin() + end,
                     [axis](const Item& a, const Item& b) { return a.mid[axis] < b.mid[axis]; });
    BuildNode(begin, mid, index);
    const std::int32_t second = BuildNode(mid, end, index);
    RayNode& node = nodes_[std::size_t(index)];
    node.second = second;
    node.leaf = -1;
    Enclose(index);
    return index;
}

void RayTree::Enclose(std::int32_t index) {
    RayNode& node = nodes_[std::size_t(index)];
    const RayNode& a = nodes_[std::size_t(index) + 1];
    const RayNode& b = nodes_[std::size_t(node.second)];
    for (int i = 0; i < 3; ++i) {
        node.lo[i] = std::min(a.lo[i], b.lo[i]);
        node.hi[i] = std::max(a.hi[i], b.hi[i]);
    }
}

} // namespace engine
