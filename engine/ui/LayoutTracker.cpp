#include "engine/ui/LayoutTracker.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {

constexpr std::uint32_t EndOfChildren = 0xFFFFFFFFu;

std::uint32_t Flags(std::initializer_list<bool> bits) {
    std::uint32_t out = 0;
    for (const bool b : bits) out = (out << 1) | (b ? 1u : 0u);
    return out;
}

} // namespace

// ---- stamp ---------------------------------------------------------------------------------

void LayoutStamp::Put(std::uint32_t value) {
    if (word_ < words_.size()) {
        if (words_[word_] != value) {
            words_[word_] = value;
            changed_ = true;
        }
    } else {
        words_.push_back(value);
        changed_ = true;
    }
    ++word_;
}

void LayoutStamp::Put(float value) {
    Put(std::bit_cast<std::uint32_t>(value));
}

void LayoutStamp::Put(Vector2 value) {
    Put(value.x);
    Put(value.y);
}

void LayoutStamp::Put(const void* pointer) {
    const auto bits = reinterpret_cast<std::uintptr_t>(pointer);
    Put(std::uint32_t(bits));
    Put(std::uint32_t(std::uint64_t(bits) >> 32));
}

void LayoutStamp::Put(const std::string& text) {
    if (text_ < texts_.size()) {
        if (texts_[text_] != text) {
            texts_[text_] = text;
            changed_ = true;
        }
    } else {
        texts_.push_back(text);
        changed_ = true;
    }
    ++text_;
}

bool LayoutStamp::End() {
    if (word_ != words_.size() || text_ != texts_.size()) changed_ = true;
    words_.resize(word_);
    texts_.resize(text_);
    return changed_;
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

void LayoutTracker::FindRoots(const World& world) {
    rootsVersion_ = driversVersion_;
    rootsEpoch_ = world.hierarchyEpoch();
    ++mark_;
    std::vector<Root> old = std::move(roots_);
    roots_.clear();
    for (Behaviour* driver : drivers_) AddRootOf(*driver);
    // A root found again keeps its stamp, so it is laid out again only if it changed.
    for (Root& root : roots_)
        for (Root& before : old)
            if (before.object == root.object && before.canvas == root.canvas)
                root.stamp = std::move(before.stamp);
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
    roots_.push_back(std::move(root));
}

void LayoutTracker::Update(const World& world, const std::vector<Canvas*>& canvases) {
    relaid_ = 0;
    if (drivers_.empty()) {
        roots_.clear();
        return;
    }
    if (rootsVersion_ != driversVersion_ || rootsEpoch_ != world.hierarchyEpoch()) FindRoots(world);
    for (Root& root : roots_) {
        if (std::find(canvases.begin(), canvases.end(), root.canvas) == canvases.end()) continue;
        const Vector2 parentSize = ParentSize(root);
        bool changed = false;
        StampRoot(root, parentSize, changed);
        if (!changed) continue;
        if (root.isCanvas)
            UiLayout::Run(*root.object, parentSize, mark_);
        else
            UiLayout::RunInParent(*root.object, parentSize, mark_);
        StampRoot(root, parentSize, changed); // what the pass wrote is what it reads next
        ++relaid_;
    }
}

Vector2 LayoutTracker::ParentSize(const Root& root) {
    if (root.isCanvas) return root.canvas->RootSpace().rect.size();
    const RectTransform* rt = root.object->GetComponent<RectTransform>();
    return rt->ParentSpace().rect.size();
}

// ---- stamping ------------------------------------------------------------------------------

void LayoutTracker::StampRoot(Root& root, Vector2 parentSize, bool& changed) const {
    root.stamp.Begin();
    root.stamp.Put(parentSize);
    StampNode(*root.object, false, root.stamp);
    changed = root.stamp.End();
}

void LayoutTracker::StampNode(const GameObject& node, bool parentHasGroup,
                              LayoutStamp& stamp) const {
    stamp.Put(static_cast<const void*>(&node));
    const RectTransform* rt = node.GetComponent<RectTransform>();
    bool hasGroup = false;
    if (rt) {
        stamp.Put(node.componentsVersion());
        StampRect(*rt, parentHasGroup, stamp);
        StampDrivers(*rt, stamp);
        hasGroup = rt->parts().group() != nullptr;
    }
    for (const Transform* child : node.transform().Children())
        if (UiLayout::Visits(child->gameObject(), hasGroup, mark_))
            StampNode(child->gameObject(), hasGroup, stamp);
    stamp.Put(EndOfChildren);
}

// A group's child is placed by the pass, so its position counts; elsewhere the position is
// neither read nor written by the layout, and a scrolled content is not laid out again.
void LayoutTracker::StampRect(const RectTransform& rt, bool driven, LayoutStamp& stamp) {
    stamp.Put(rt.anchorMin);
    stamp.Put(rt.anchorMax);
    stamp.Put(rt.pivot);
    stamp.Put(rt.sizeDelta);
    if (driven) stamp.Put(rt.anchoredPosition);
}

void LayoutTracker::StampDrivers(const RectTransform& rt, LayoutStamp& stamp) {
    const UiParts& parts = rt.parts();
    const LayoutGroup* group = parts.group();
    stamp.Put(static_cast<const void*>(group));
    if (group) StampGroup(*group, stamp);
    const ContentSizeFitter* fitter = parts.fitter();
    stamp.Put(static_cast<const void*>(fitter));
    if (fitter)
        stamp.Put(std::uint32_t(fitter->horizontalFit) << 8 | std::uint32_t(fitter->verticalFit));
    const LayoutElement* e = parts.element();
    stamp.Put(static_cast<const void*>(e));
    if (e) {
        stamp.Put(std::uint32_t(e->ignoreLayout));
        for (const float f : {e->minWidth, e->minHeight, e->preferredWidth, e->preferredHeight,
                              e->flexibleWidth, e->flexibleHeight})
            stamp.Put(f);
    }
    const Graphic* graphic = parts.graphic();
    stamp.Put(static_cast<const void*>(graphic));
    if (graphic) StampGraphic(*graphic, rt, stamp);
}

void LayoutTracker::StampGroup(const LayoutGroup& g, LayoutStamp& stamp) {
    for (const float f :
         {g.padding.left, g.padding.right, g.padding.top, g.padding.bottom, g.spacing})
        stamp.Put(f);
    stamp.Put(std::uint32_t(g.childAlignment));
    stamp.Put(Flags({g.childControlWidth, g.childControlHeight, g.childForceExpandWidth,
                     g.childForceExpandHeight, g.reverseArrangement, g.isVertical()}));
}

// What sizes a graphic's content: a label's text and type, an image's sprite; any other
// graphic by the sizes it reports.
void LayoutTracker::StampGraphic(const Graphic& graphic, const RectTransform& rt,
                                 LayoutStamp& stamp) {
    Component* c = const_cast<Graphic*>(&graphic);
    if (const Label* label = AsComponent<Label>(c)) {
        stamp.Put(label->text);
        for (const float f :
             {label->fontSize, label->fontSizeMin, label->fontSizeMax, label->lineSpacing})
            stamp.Put(f);
        stamp.Put(std::uint32_t(label->font) << 16 | std::uint32_t(label->alignment) << 8 |
                  std::uint32_t(label->verticalAlignment));
        stamp.Put(Flags({label->wordWrap, label->richText, label->autoSize}));
        stamp.Put(std::uint32_t(label->sprites.size()));
        for (const Sprite& s : label->sprites) stamp.Put(s.texture);
        return;
    }
    if (const Image* image = AsComponent<Image>(c)) {
        stamp.Put(image->sprite.texture);
        stamp.Put(image->sprite.rect.position());
        stamp.Put(image->sprite.rect.size());
        stamp.Put(static_cast<const void*>(image->sprite.runtimeTexture.get()));
        return;
    }
    for (int axis = 0; axis < 2; ++axis) {
        float size = -1;
        const bool has = graphic.PreferredSize(axis, rt.layout_.size[0], size);
        stamp.Put(has ? size : -1.0f);
    }
}

} // namespace engine
