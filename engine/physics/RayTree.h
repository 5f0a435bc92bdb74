// engine/physics/RayTree.h
// What rays walk instead of Bullet's broadphase: one flat box tree over every shape in the
// Bullet world, the children of compounds each a leaf of their own. Bullet's trees are
// linked nodes spread over the heap, and a leaf there leads through the object and its shape
// before a ray can test it; here the nodes sit in one array in depth-first order and a leaf
// holds its shape's pose and size.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/RayShapes.h"

namespace engine {

struct ColliderProxy;

// A node's box, and where to go from it. The first child of an inner node is the node right
// after it; the second is `second`.
struct RayNode {
    float lo[3];
    std::int32_t second; // -1 for a leaf
    float hi[3];
    std::int32_t leaf; // index in RayTree::leaves(), -1 for an inner node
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
    void MarkStale() { stale_ = true; }
    void NoteMoved(const btCollisionObject& object);
    void Update(const btCollisionWorld& world);

    const std::vector<RayNode>& nodes() const { return nodes_; }
    const std::vector<RayLeaf>& leaves() const { return leaves_; }

    // The deepest a leaf sits below the root; a walk never holds more than this many nodes.
    static constexpr int MaxDepth = 48;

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
    struct Item {
        float lo[3], hi[3], mid[3];
        std::uint32_t leaf;
    };

    void Gather(const btCollisionWorld& world);
    void AddLeaf(const btCollisionObject& object, const btCollisionShape& shape, int child,
                 const btTransform& pose);
    void Refit();
    void RefitLeaf(std::uint32_t leaf);
    void Build();
    std::int32_t BuildNode(std::uint32_t begin, std::uint32_t end, std::int32_t parent);
    void Enclose(std::int32_t node);

    std::vector<RayNode> nodes_;
    std::vector<std::int32_t> parents_; // per node, -1 for the root
    std::vector<RayLeaf> leaves_;
    std::vector<Source> sources_;        // per leaf
    std::vector<std::int32_t> leafNode_; // per leaf
    std::vector<Item> items_;            // scratch of Build
    std::unordered_map<const btCollisionObject*, Range> leavesOf_;
    std::vector<const btCollisionObject*> moved_;
    std::vector<std::uint32_t> movedLeaves_; // scratch of Refit
    std::size_t refitted_ = 0;               // leaves moved since the tree was last built
    bool stale_ = true;
};

} // namespace engine
