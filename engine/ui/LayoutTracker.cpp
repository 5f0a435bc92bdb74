#include "engine/ui/LayoutTracker.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

bool HasGroup(const GameObject& object) {
    const RectTransform* rt = object.GetComponent<RectTransform>();
    return rt && rt->parts().group();
}

} // namespace

void NoteLayoutChange(GameObject& object, LayoutTracker::Change change) {
    // A world without a widget layer yet lays everything out on its first frame anyway.
    if (UiSystem* ui = object.world().GetSystem<UiSystem>()) ui->layout().Note(object, change);
}

void NoteWidgetToggled(GameObject& object) {
    NoteLayoutChange(object, LayoutTracker::Change::Content);
    if (Transform* parent = object.transform().parent())
        NoteLayoutChange(parent->gameObject(), LayoutTracker::Change::Children);
}

// ---- roots ---------------------------------------------------------------------------------

void LayoutTracker::AddDriver(Behaviour& driver) {
    if (std::find(drivers_.begin(), drivers_.end(), &driver) != drivers_.end()) return;
    drivers_.push_back(&driver);
    ++driversVersion_;
}

void LayoutTracker::RemoveDriver(Behaviour& driver) {
    if (std::erase(drivers_, &driver) > 0) ++driversVersion_;
}

void LayoutTracker::FindRoots() {
    rootsVersion_ = driversVersion_;
    ++mark_;
    roots_.clear();
    pending_.clear(); // every root found is laid out
    for (Behaviour* driver : drivers_) AddRootOf(*driver);
}

// Marks the branch from the driver up to its canvas and keeps the topmost driver below the
// topmost canvas (the one the frame lays out from) as a root.
void LayoutTracker::AddRootOf(Behaviour& driver) {
    std::vector<RectTransform*> branch; // from the driver up
    std::size_t belowCanvas = 0;        // how many of them are at or below the canvas
    const Canvas* canvas = nullptr;
    for (Transform* at = &driver.transform(); at; at = at->parent()) {
        if (RectTransform* rt = at->gameObject().GetComponent<RectTransform>()) {
            rt->driverMark_ = mark_;
            branch.push_back(rt);
        }
        if (const Canvas* c = at->gameObject().GetComponent<Canvas>()) {
            canvas = c;
            belowCanvas = branch.size();
        }
    }
    if (!canvas) return;
    RectTransform* top = nullptr;
    for (std::size_t i = 0; i < belowCanvas; ++i)
        if (branch[i]->parts().HasLayoutDriver()) top = branch[i];
    if (!top) return;
    GameObject* object = &top->gameObject();
    const auto same = [&](const Root& r) { return r.object == object; };
    if (std::find_if(roots_.begin(), roots_.end(), same) != roots_.end()) return;
    Root root;
    root.object = object;
    root.canvas = canvas;
    root.isCanvas = object->GetComponent<Canvas>() == canvas;
    roots_.push_back(root);
}

// ---- changes -------------------------------------------------------------------------------

void LayoutTracker::Note(GameObject& object, Change change) {
    if (drivers_.empty()) return; // nothing is laid out, and a new driver lays out its root
    if (!pending_.empty() && pending_.back().change == change &&
        pending_.back().object.Get() == &object)
        return;
    pending_.push_back({Handle<GameObject>(&object), change});
}

void LayoutTracker::NoteMoved(Transform& moved, Transform* oldParent) {
    if (drivers_.empty()) return;
    // A driver moved along changes the roots and the branches they lay out.
    if (HoldsDriver(moved)) ++driversVersion_;
    if (oldParent) Note(oldParent->gameObject(), Change::Children);
    if (Transform* parent = moved.parent()) Note(parent->gameObject(), Change::Moved);
}

// Whether a driver was found at or below the object when the roots were last found. A
// widget's branch mark says so; an object without a rectangle is searched below.
bool LayoutTracker::HoldsDriver(const Transform& top) const {
    if (const RectTransform* rt = top.gameObject().GetComponent<RectTransform>())
        return rt->driverMark_ == mark_;
    for (const Transform* child : top.Children())
        if (HoldsDriver(*child)) return true;
    return false;
}

// Whether the pass reads the change: a content change of a widget it visits (one on a branch
// with a driver, or a child a group arranges), a change of the children of a group.
bool LayoutTracker::Matters(const GameObject& object, Change change) const {
    if (change != Change::Content) return HasGroup(object);
    const Transform* parent = object.transform().parent();
    return UiLayout::Visits(object, parent && HasGroup(parent->gameObject()), mark_);
}

LayoutTracker::Root* LayoutTracker::RootAbove(const GameObject& object) {
    for (const Transform* at = &object.transform(); at; at = at->parent())
        for (Root& root : roots_)
            if (root.object == &at->gameObject()) return &root;
    return nullptr;
}

void LayoutTracker::TakePending() {
    for (const Pending& p : pending_) {
        const GameObject* object = p.object.Get();
        if (!object || !Matters(*object, p.change)) continue;
        Root* root = RootAbove(*object);
        if (!root) continue;
        root->dirty = true;
        if (p.change == Change::Moved) root->whole = true;
        MarkStale(*object, *root);
    }
    pending_.clear();
}

// The pass goes down to the change along this path.
void LayoutTracker::MarkStale(const GameObject& object, const Root& root) {
    for (const Transform* at = &object.transform(); at; at = at->parent()) {
        if (RectTransform* rt = at->gameObject().GetComponent<RectTransform>())
            rt->layoutStale_ = true;
        if (&at->gameObject() == root.object) return;
    }
}

void LayoutTracker::Update(const std::vector<Canvas*>& canvases) {
    relaid_ = 0;
    if (drivers_.empty()) {
        roots_.clear();
        pending_.clear();
        return;
    }
    if (rootsVersion_ != driversVersion_)
        FindRoots();
    else
        TakePending();
    for (Root& root : roots_) {
        if (std::find(canvases.begin(), canvases.end(), root.canvas) == canvases.end()) continue;
        const Vector2 parentSize = ParentSize(root);
        const bool resized = parentSize.x != root.parentSize.x || parentSize.y != root.parentSize.y;
        if (!root.dirty && !resized) continue;
        const bool whole = root.whole || resized;
        if (root.isCanvas)
            UiLayout::Run(*root.object, parentSize, mark_, whole);
        else
            UiLayout::RunInParent(*root.object, parentSize, mark_, whole);
        NoteDrawChange(*root.object); // the pass writes the rectangles past their setters
        root.dirty = root.whole = false;
        root.parentSize = parentSize;
        ++relaid_;
    }
}

Vector2 LayoutTracker::ParentSize(const Root& root) {
    if (root.isCanvas) return root.canvas->RootSpace().rect.size();
    const RectTransform* rt = root.object->GetComponent<RectTransform>();
    return rt->ParentSpace().rect.size();
}

} // namespace engine
