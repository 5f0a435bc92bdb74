// engine/ui/LayoutTracker.h
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Vector2.h"

namespace engine {

class Behaviour;
class Canvas;
class GameObject;
class Transform;

// Runs the layout only where it can change something and only when something it reads has
// changed. The layout groups and size fitters register while enabled; the topmost of them on
// each branch under a canvas is a layout root. Nothing is compared frame by frame: the
// setters of what the layout reads (a widget's rectangle, a label's text and font, an image's
// sprite, the settings of groups, elements and fitters) and the widgets' components turning
// on or off tell the tracker, which lays out again the root above a change the pass would
// read, or the root above a group whose children come, go or change order. A root is also
// laid out again when the size it is given changes (the screen, a parent), and every root
// when the roots themselves may change (a driver comes, goes or moves). A canvas without
// layout components costs nothing.
//
// A field written directly, past its setter, is seen only with the next change of its root;
// so is a bare rectangle (no graphic, group, element or fitter on it or below it) turned on
// or off inside a group, as nothing on it hears of that.
class LayoutTracker {
public:
    void AddDriver(Behaviour& driver);
    void RemoveDriver(Behaviour& driver);

    // What changed about an object: what sizes its own content (its rectangle, its text,
    // its components), or the set of its children.
    // Moved: an object came to this one, carrying sizes from where the pass may not have
    // followed it, so the root it lands in is laid out whole.
    enum class Change : std::uint8_t { Content, Children, Moved };
    void Note(GameObject& object, Change change);
    // An object changed parent or place (see WorldSystem::OnParentChanged).
    void NoteMoved(Transform& moved, Transform* oldParent);

    // Lays out the roots under the given (enabled, root) canvases that changed.
    void Update(const std::vector<Canvas*>& canvases);
    // How many roots the last Update laid out again, for tests and benches.
    int relaidRoots() const { return relaid_; }

private:
    struct Root {
        GameObject* object = nullptr;
        const Canvas* canvas = nullptr; // the root canvas above it, compared, never read
        bool isCanvas = false;          // the root is the canvas itself
        bool dirty = true;
        bool whole = true;          // laid out from scratch, not only where something changed
        Vector2 parentSize{-1, -1}; // what it was last laid out in
    };
    struct Pending {
        Handle<GameObject> object;
        Change change = Change::Content;
    };

    void FindRoots();
    void AddRootOf(Behaviour& driver);
    void TakePending();
    bool Matters(const GameObject& object, Change change) const;
    bool HoldsDriver(const Transform& top) const;
    Root* RootAbove(const GameObject& object);
    static void MarkStale(const GameObject& object, const Root& root);
    static Vector2 ParentSize(const Root& root);

    std::vector<Behaviour*> drivers_;
    std::uint64_t driversVersion_ = 1;
    std::uint64_t rootsVersion_ = 0; // the drivers' version the roots were found for
    std::uint64_t mark_ = 0;         // rises with every search for roots; 0 is never a mark
    std::vector<Root> roots_;
    std::vector<Pending> pending_;
    int relaid_ = 0;
};

// Tells the widget layer of the object's world that something the layout may read changed.
void NoteLayoutChange(GameObject& object, LayoutTracker::Change change);
// An object's widget component turned on or off: its content changed, and so did its
// parent's set of children when the whole object came or went.
void NoteWidgetToggled(GameObject& object);

} // namespace engine
