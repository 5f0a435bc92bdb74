// engine/ui/LayoutTracker.h
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace engine {

class Behaviour;
class Canvas;
class GameObject;
class Graphic;
class LayoutGroup;
class RectTransform;
class World;

// What the layout pass read last time, as a flat list of words and texts. Writing a frame's
// values over the last one's tells whether any differs, without a copy when none does.
class LayoutStamp {
public:
    void Begin() {
        word_ = 0;
        text_ = 0;
        changed_ = false;
    }
    void Put(std::uint32_t value);
    void Put(float value);
    void Put(Vector2 value);
    void Put(const void* pointer);
    void Put(const std::string& text);
    // Whether anything differed from the last stamp (or the stamp grew or shrank).
    bool End();

private:
    std::vector<std::uint32_t> words_;
    std::vector<std::string> texts_;
    std::size_t word_ = 0, text_ = 0;
    bool changed_ = false;
};

// Runs the layout only where it can change something and only when something it reads has
// changed. The layout groups and size fitters register while enabled; the topmost of them on
// each branch under a canvas is a layout root. Each frame every root's inputs are stamped
// (the parent's size, the rectangles, visibility and order of its children, the settings of
// groups, fitters and elements, the texts and sprites that size content) and a root is laid
// out again when its stamp differs. A canvas without layout components costs nothing.
class LayoutTracker {
public:
    void AddDriver(Behaviour& driver);
    void RemoveDriver(Behaviour& driver);

    // Lays out the roots under the given (enabled, root) canvases that changed.
    void Update(const World& world, const std::vector<Canvas*>& canvases);
    // How many roots the last Update laid out again, for tests and benches.
    int relaidRoots() const { return relaid_; }

private:
    struct Root {
        GameObject* object = nullptr;
        const Canvas* canvas = nullptr; // the root canvas above it, compared, never read
        bool isCanvas = false;          // the root is the canvas itself
        LayoutStamp stamp;
    };

    void FindRoots(const World& world);
    void AddRootOf(Behaviour& driver);
    static Vector2 ParentSize(const Root& root);
    void StampRoot(Root& root, Vector2 parentSize, bool& changed) const;
    void StampNode(const GameObject& node, bool parentHasGroup, LayoutStamp& stamp) const;
    static void StampRect(const RectTransform& rt, bool driven, LayoutStamp& stamp);
    static void StampDrivers(const RectTransform& rt, LayoutStamp& stamp);
    static void StampGraphic(const Graphic& graphic, const RectTransform& rt, LayoutStamp& stamp);
    static void StampGroup(const LayoutGroup& group, LayoutStamp& stamp);

    std::vector<Behaviour*> drivers_;
    std::uint64_t driversVersion_ = 1;
    std::uint64_t rootsVersion_ = 0;
    std::uint64_t rootsEpoch_ = 0;
    std::uint64_t mark_ = 0; // rises with every search for roots; 0 is never a mark
    std::vector<Root> roots_;
    int relaid_ = 0;
};

} // namespace engine
