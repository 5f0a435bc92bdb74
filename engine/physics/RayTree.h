// engine/physics/RayTree.h
// What rays walk instead of Bullet's broadphase: one flat box tree over every shape in the
// Bullet world, the children of compounds each a leaf of their own. Bullet's trees are
// linked nodes spread over the heap, and a leaf there leads through the object and its shape
// before a ray can test it; here the nodes sit in one array, four children to a node, and a
// leaf holds its shape's pose and size.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/RayShapes.h"

namespace engine {

struct ColliderProxy;

// Up to four children side by side, their boxes laid out axis by axis, so one pass of the
// slab test meets all four at once and a ray goes down two levels of halves per node.
struct RayNode {
    static constexpr int Width = 4;

    float lo[3][Width], hi[3][Width];
    std::int32_t child[Width]; // an inner node's index, or ~leaf (negative) for a leaf
    std::int32_t count;        // children in use, the first ones
};

struct RayLeaf {
    const ColliderProxy* proxy;
    RayTarget target;
};

// Kept in step with Bullet by what the physics world tells it: any object added, removed or
// reshaped makes it stale (rebuilt at the next query), an object moved is noted and refitted
// at the next query. Rays read it only after Update.
class RayTree {
public:
    // Boxes are grown by this much, so a ray grazing a face still reaches the shape's own
    // test, which decides.
    static constexpr float Grow = 1e-3f;
    // The deepest a node sits below the root: each holds the median split of its halves
    // twice over, so this takes 2^48 leaves.
    static constexpr int MaxDepth = 24;

    void MarkStale() { stale_ = true; }
    void NoteMoved(const btCollisionObject& object);
    void Update(const btCollisionWorld& world);

    // The root is the first node; empty when nothing can be hit.
    const std::vector<RayNode>& nodes() const { return nodes_; }
    const std::vector<RayLeaf>& leaves() const { return leaves_; }

private:
    // Where a leaf's pose comes from, read again when its object moves.
    struct Source {
        const btCollisionObject* object;
        const btCollisionShape* shape;
        int child; // in the object's compound, -1 for the object's own shape
    };
    struct Range {
        std::uint32_t first, count;
    };
    struct Box {
        float lo[3], hi[3];
    };
    // A node's place in its parent: the box there is the node's (or the leaf's).
    struct Slot {
        std::int32_t node, index; // node -1: the root
    };
    // The tree is first built in halves, then every node takes its grandchildren.
    struct Half {
        Box box;
        std::int32_t second; // -1 for a leaf
        std::int32_t leaf;
    };
    struct Item {
        float mid[3];
        std::uint32_t leaf;
    };

    void Gather(const btCollisionWorld& world);
    void AddLeaf(const btCollisionObject& object, const btCollisionShape& shape, int child,
                 const btTransform& pose);
    void Refit();
    Box RefitLeaf(std::uint32_t leaf);
    static Box BoxAround(const btCollisionShape& shape, const btTransform& pose);
    static Box Enclosing(const Box& a, const Box& b);
    void Build();
    std::int32_t Halve(std::uint32_t begin, std::uint32_t end);
    std::int32_t Collapse(std::int32_t half, Slot up);
    Box BoxOf(std::int32_t node) const;
    void Place(Slot slot, const Box& box);

    std::vector<RayNode> nodes_;
    std::vector<Slot> up_; // per node
    std::vector<RayLeaf> leaves_;
    std::vector<Source> sources_; // per leaf
    std::vector<Slot> leafSlot_;  // per leaf
    std::vector<Box> boxes_;      // per leaf, scratch of Build
    std::vector<Item> items_;     // scratch of Build
    std::vector<Half> halves_;    // scratch of Build
    // Per object, by its index in the Bullet world: no object came or went since Gather.
    std::vector<Range> leavesOf_;
    std::vector<const btCollisionObject*> moved_;
    std::vector<std::uint32_t> movedLeaves_; // scratch of Refit
    std::size_t refitted_ = 0;               // leaves moved since the tree was last built
    bool stale_ = true;
};

} // namespace engine
