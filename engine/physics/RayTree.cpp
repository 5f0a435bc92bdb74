#include "engine/physics/RayTree.h"

#include <algorithm>

namespace engine {

namespace {

btTransform PoseOf(const btCollisionObject& object, int child) {
    if (child < 0) return object.getWorldTransform();
    const auto& compound = static_cast<const btCompoundShape&>(*object.getCollisionShape());
    return object.getWorldTransform() * compound.getChildTransform(child);
}

} // namespace

void RayTree::NoteMoved(const btCollisionObject& object) {
    // A stale tree reads every pose when it is rebuilt.
    if (stale_) return;
    // Frames of moves with no ray in between: past one note per object a rebuild is cheaper,
    // and the list stops growing.
    if (moved_.size() > leavesOf_.size()) {
        MarkStale();
        moved_.clear();
        return;
    }
    moved_.push_back(&object);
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
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    leavesOf_.assign(std::size_t(objects.size()), {0, 0});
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
        leavesOf_[std::size_t(i)] = {first, std::uint32_t(leaves_.size()) - first};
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

RayTree::Box RayTree::BoxAround(const btCollisionShape& shape, const btTransform& pose) {
    btVector3 lo, hi;
    shape.getAabb(pose, lo, hi);
    Box box;
    for (int i = 0; i < 3; ++i) {
        box.lo[i] = lo[i] - Grow;
        box.hi[i] = hi[i] + Grow;
    }
    return box;
}

RayTree::Box RayTree::Enclosing(const Box& a, const Box& b) {
    Box box;
    for (int i = 0; i < 3; ++i) {
        box.lo[i] = std::min(a.lo[i], b.lo[i]);
        box.hi[i] = std::max(a.hi[i], b.hi[i]);
    }
    return box;
}

// A few moved leaves widen their ancestors in place; once as many leaves have moved as the
// tree holds, its splits may no longer fit the scene and it is built anew.
void RayTree::Refit() {
    // An object moved twice (synced, then stepped) is refitted once.
    std::sort(moved_.begin(), moved_.end());
    moved_.erase(std::unique(moved_.begin(), moved_.end()), moved_.end());
    movedLeaves_.clear();
    for (const btCollisionObject* object : moved_) {
        const auto index = std::size_t(object->getWorldArrayIndex());
        if (index >= leavesOf_.size()) continue;
        const Range range = leavesOf_[index];
        for (std::uint32_t leaf = range.first; leaf < range.first + range.count; ++leaf) {
            Place(leafSlot_[leaf], RefitLeaf(leaf));
            movedLeaves_.push_back(leaf);
        }
    }
    moved_.clear();
    refitted_ += movedLeaves_.size();
    if (refitted_ > leaves_.size()) {
        Build();
    } else if (movedLeaves_.size() * 8 > nodes_.size()) {
        // Children come after their parents: one pass from the back encloses them all.
        for (auto node = std::int32_t(nodes_.size()) - 1; node > 0; --node)
            Place(up_[std::size_t(node)], BoxOf(node));
    } else {
        for (const std::uint32_t leaf : movedLeaves_)
            for (std::int32_t node = leafSlot_[leaf].node; up_[std::size_t(node)].node >= 0;
                 node = up_[std::size_t(node)].node)
                Place(up_[std::size_t(node)], BoxOf(node));
    }
}

RayTree::Box RayTree::RefitLeaf(std::uint32_t leaf) {
    const Source& source = sources_[leaf];
    const btTransform pose = PoseOf(*source.object, source.child);
    leaves_[leaf].target.pose = pose;
    return BoxAround(*source.shape, pose);
}

void RayTree::Build() {
    refitted_ = 0;
    nodes_.clear();
    up_.clear();
    halves_.clear();
    items_.clear();
    boxes_.clear();
    leafSlot_.assign(leaves_.size(), {-1, 0});
    for (std::uint32_t leaf = 0; leaf < leaves_.size(); ++leaf) {
        const Box& box =
            boxes_.emplace_back(BoxAround(*sources_[leaf].shape, leaves_[leaf].target.pose));
        Item item;
        for (int i = 0; i < 3; ++i) item.mid[i] = 0.5f * (box.lo[i] + box.hi[i]);
        item.leaf = leaf;
        items_.push_back(item);
    }
    if (items_.empty()) return;
    halves_.reserve(2 * items_.size() - 1);
    Halve(0, std::uint32_t(items_.size()));
    Collapse(0, {-1, 0});
}

// Halves at the median along the widest spread of the boxes' centres: the tree stays within
// MaxDepth, and neighbours on the shop floor end up in the same branches.
std::int32_t RayTree::Halve(std::uint32_t begin, std::uint32_t end) {
    const auto index = std::int32_t(halves_.size());
    halves_.push_back({});
    if (end - begin == 1) {
        const std::uint32_t leaf = items_[begin].leaf;
        halves_.back() = {boxes_[leaf], -1, std::int32_t(leaf)};
        return index;
    }
    int axis = 0;
    float widest = -1.0f;
    for (int a = 0; a < 3; ++a) {
        float lo = items_[begin].mid[a], hi = lo;
        for (std::uint32_t i = begin + 1; i < end; ++i) {
            lo = std::min(lo, items_[i].mid[a]);
            hi = std::max(hi, items_[i].mid[a]);
        }
        if (hi - lo > widest) {
            widest = hi - lo;
            axis = a;
        }
    }
    const std::uint32_t mid = begin + (end - begin) / 2;
    std::nth_element(items_.begin() + begin, items_.begin() + mid, items_.begin() + end,
                     [axis](const Item& a, const Item& b) { return a.mid[axis] < b.mid[axis]; });
    Halve(begin, mid);
    const std::int32_t second = Halve(mid, end);
    halves_[std::size_t(index)] = {
        Enclosing(halves_[std::size_t(index) + 1].box, halves_[std::size_t(second)].box), second,
        -1};
    return index;
}

// A node of four from a half: its two halves, each split again unless it is a leaf.
std::int32_t RayTree::Collapse(std::int32_t half, Slot up) {
    const auto index = std::int32_t(nodes_.size());
    nodes_.push_back({});
    up_.push_back(up);
    std::int32_t kids[RayNode::Width];
    int count = 0;
    const Half& top = halves_[std::size_t(half)];
    if (top.second < 0) {
        kids[count++] = half; // a lone leaf
    } else {
        for (const std::int32_t h : {half + 1, top.second}) {
            const std::int32_t second = halves_[std::size_t(h)].second;
            if (second < 0) {
                kids[count++] = h;
            } else {
                kids[count++] = h + 1;
                kids[count++] = second;
            }
        }
    }
    nodes_[std::size_t(index)].count = count;
    for (int i = 0; i < count; ++i) {
        const Half& kid = halves_[std::size_t(kids[i])];
        const Slot slot{index, i};
        std::int32_t child = ~kid.leaf;
        if (kid.second < 0)
            leafSlot_[std::size_t(kid.leaf)] = slot;
        else
            child = Collapse(kids[i], slot);
        nodes_[std::size_t(index)].child[i] = child;
        Place(slot, kid.box);
    }
    return index;
}

RayTree::Box RayTree::BoxOf(std::int32_t index) const {
    const RayNode& node = nodes_[std::size_t(index)];
    Box box;
    for (int a = 0; a < 3; ++a) {
        box.lo[a] = node.lo[a][0];
        box.hi[a] = node.hi[a][0];
        for (int i = 1; i < node.count; ++i) {
            box.lo[a] = std::min(box.lo[a], node.lo[a][i]);
            box.hi[a] = std::max(box.hi[a], node.hi[a][i]);
        }
    }
    return box;
}

void RayTree::Place(Slot slot, const Box& box) {
    RayNode& node = nodes_[std::size_t(slot.node)];
    for (int a = 0; a < 3; ++a) {
        node.lo[a][slot.index] = box.lo[a];
        node.hi[a][slot.index] = box.hi[a];
    }
}

} // namespace engine
