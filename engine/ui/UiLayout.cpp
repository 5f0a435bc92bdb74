/*
 * Computes sizes for a tree of widgets and writes the resulting positions and sizes into their
 * RectTransforms. For each axis CalcSizes climbs from the leaves, storing minimum, preferred and
 * flexible sizes in layout_, and SetSizes then goes down from the root, fixing each visited
 * widget's size and letting groups place their children. The width axis must be finished before
 * the height axis starts, since preferred heights are asked for with the width just set. The
 * layoutStale_ and widthMoved_ flags on the widgets let a partial pass skip branches, and the
 * height descent clears them.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Gives null for a child its group must leave alone: inactive, without a RectTransform, or opted
// out through an enabled LayoutElement.
RectTransform* LayoutChild(const Transform& child) {
    const GameObject& go = child.gameObject();
    if (!go.activeInHierarchy()) return nullptr;
    RectTransform* rt = go.GetComponent<RectTransform>();
    if (!rt) return nullptr;
    if (const LayoutElement* e = rt->parts().element(); e && e->ignoreLayout) return nullptr;
    return rt;
}

// The children a group arranges, in sibling order or reversed.
template <class F>
void ForEachLayoutChild(const GameObject& node, bool reverse, F&& f) {
    const std::vector<Transform*>& children = node.transform().Children();
    const std::size_t n = children.size();
    for (std::size_t i = 0; i < n; ++i)
        if (RectTransform* rt = LayoutChild(*children[reverse ? n - 1 - i : i])) f(*rt);
}

// One child's sizes on one axis as its group reckons with them, after the control and expand
// settings are applied.
struct ChildSize {
    float min = 0, preferred = 0, flexible = 0;
};

ChildSize SizesOf(const RectTransform& child, float min, float preferred, float flexible, int axis,
                  bool control, bool expand) {
    ChildSize s;
    if (control) {
        s = {min, preferred, flexible};
    } else {
        // A child the group does not control counts with its own size as both minimum and
        // preferred, so it is not asked to shrink or grow.
        s.min = s.preferred = child.sizeDelta()[axis];
    }
    // Expanding guarantees a share of the surplus of at least 1; a child that asks for 3 keeps 3.
    if (expand) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

// The anchors are numbered row by row, three to a row, giving 0, 0.5 or 1. Value 5 is column 5 % 3
// = 2, so 1.0 across, and row 5 / 3 = 1, so 0.5 down.
float AlignmentOnAxis(TextAnchor anchor, int axis) {
    const int a = int(anchor);
    return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

} // namespace

// Anchors the child to the group's top-left corner and places it `pos` in from that edge.
void UiLayout::PlaceChild(RectTransform& child, int axis, float pos, float size) {
    // Both anchors at one point leave no stretch from the parent, so sizeDelta is the child's
    // whole size.
    child.anchorMin_ = Vector2::up;
    child.anchorMax_ = Vector2::up;
    child.sizeDelta_[axis] = size;
    // The anchored position is that of the pivot. With pos 10, size 100 and pivot 0.5, x becomes
    // 60 and y becomes -60, as y grows upwards from the top edge.
    child.anchoredPosition_[axis] =
        axis == 0 ? pos + size * child.pivot_.x : -pos - size * (1.0f - child.pivot_.y);
}

void UiLayout::Run(GameObject& root, Vector2 rootSize, std::uint64_t driverMark, bool whole) {
    const UiLayout pass(driverMark, whole);
    for (int axis = 0; axis < 2; ++axis) {
        RectTransform* rt = root.GetComponent<RectTransform>();
        pass.CalcSizes(root, rt, axis);
        // The forced size overrides the root's own anchors, sizeDelta and fitter.
        pass.SetSizes(root, rt, axis, rootSize[axis], &rootSize[axis]);
    }
}

void UiLayout::RunInParent(GameObject& root, Vector2 parentSize, std::uint64_t driverMark,
                           bool whole) {
    const UiLayout pass(driverMark, whole);
    for (int axis = 0; axis < 2; ++axis) {
        RectTransform* rt = root.GetComponent<RectTransform>();
        pass.CalcSizes(root, rt, axis);
        pass.SetSizes(root, rt, axis, parentSize[axis], nullptr);
    }
}

bool UiLayout::Visits(const GameObject& child, bool parentHasGroup, std::uint64_t driverMark) {
    if (!child.activeInHierarchy()) return false;
    return UiLayout(driverMark).Descends(child.GetComponent<RectTransform>(), parentHasGroup);
}

bool UiLayout::Descends(const RectTransform* child, bool parentHasGroup) const {
    // Mark 0 stands for no mark, so everything is visited. An object without a RectTransform has
    // no mark to test and is entered, as widgets may sit below it.
    return mark_ == 0 || parentHasGroup || !child || child->driverMark_ == mark_;
}

// Whether a widget's sizes along the axis stand as computed last time: nothing at or below
// it changed and, for the heights, its width did not move.
bool UiLayout::Keeps(const RectTransform* rt, int axis) const {
    return !whole_ && rt && !rt->layoutStale_ && !(axis == 1 && rt->widthMoved_);
}

UiLayout::Totals UiLayout::GroupTotals(const LayoutGroup& group, const GameObject& node, int axis) {
    const float padding = axis == 0 ? group.padding.horizontal() : group.padding.vertical();
    const bool control = axis == 0 ? group.childControlWidth : group.childControlHeight;
    const bool expand = axis == 0 ? group.childForceExpandWidth : group.childForceExpandHeight;
    // True on the axis the children do not stack along: for a vertical group that is the width
    // (true != false), while on the height it is false.
    const bool across = group.isVertical() != (axis == 1);
    // Starting from the padding makes an empty group exactly as large as its padding.
    Totals t{padding, padding, 0};
    bool any = false;
    ForEachLayoutChild(node, false, [&](const RectTransform& child) {
        any = true;
        const auto& l = child.layout_;
        const ChildSize s =
            SizesOf(child, l.min[axis], l.preferred[axis], l.flexible[axis], axis, control, expand);
        // Across the stack the largest child decides; along it the children add up.
        if (across) {
            t.min = std::max(s.min + padding, t.min);
            t.preferred = std::max(s.preferred + padding, t.preferred);
            t.flexible = std::max(s.flexible, t.flexible);
        } else {
            t.min += s.min + group.spacing;
            t.preferred += s.preferred + group.spacing;
            t.flexible += s.flexible;
        }
    });
    // Spacing was added after each child, so the last one comes off: padding 10 and three children
    // of 20 with spacing 5 give 10 + 75 - 5 = 80.
    if (!across && any) {
        t.min -= group.spacing;
        t.preferred -= group.spacing;
    }
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

void UiLayout::CalcSizes(GameObject& node, RectTransform* rt, int axis) const {
    // Skips the whole branch; the sizes stored in layout_ by an earlier pass stay in use.
    if (Keeps(rt, axis)) return;
    const LayoutGroup* group = rt ? rt->parts().group() : nullptr;
    for (Transform* child : node.transform().Children()) {
        GameObject& go = child->gameObject();
        if (!go.activeInHierarchy()) continue;
        RectTransform* childRect = go.GetComponent<RectTransform>();
        // Children come first, because GroupTotals below reads the sizes they store.
        if (Descends(childRect, group != nullptr)) CalcSizes(go, childRect, axis);
    }
    if (!rt) return;
    const UiParts& parts = rt->parts();
    float min = 0, preferred = 0, flexible = 0;
    if (group) {
        const Totals t = GroupTotals(*group, node, axis);
        min = t.min;
        preferred = t.preferred;
        flexible = t.flexible;
    } else if (const Graphic* graphic = parts.graphic()) {
        float s = 0;
        // For the height, size[0] is the width SetSizes stored during the width axis of this pass.
        // When the graphic has no preferred size the value stays 0.
        if (graphic->PreferredSize(axis, rt->layout_.size[0], s)) preferred = s;
    }
    if (const LayoutElement* e = parts.element()) {
        const float m = axis == 0 ? e->minWidth : e->minHeight;
        const float p = axis == 0 ? e->preferredWidth : e->preferredHeight;
        const float f = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        // A negative value leaves the group's or graphic's own figure in place; 0 is a real
        // override.
        if (m >= 0) min = m;
        if (p >= 0) preferred = p;
        if (f >= 0) flexible = f;
    }
    rt->layout_.min[axis] = min;
    rt->layout_.preferred[axis] = std::max(preferred, min);
    rt->layout_.flexible[axis] = flexible;
}

void UiLayout::SetSizes(GameObject& node, RectTransform* rt, int axis, float parentSize,
                        const float* forcedSize) const {
    const LayoutGroup* group = rt ? rt->parts().group() : nullptr;
    // An object without a RectTransform hands its parent's size down unchanged.
    float size = forcedSize ? *forcedSize : parentSize;
    if (rt) {
        if (!forcedSize) {
            // The part of the parent the anchors span: 400 wide with anchors 0.25 and 0.75 gives
            // 200, to which sizeDelta is added.
            const float span = parentSize * (rt->anchorMax_[axis] - rt->anchorMin_[axis]);
            if (const ContentSizeFitter* fitter = rt->parts().fitter()) {
                const FitMode fit = axis == 0 ? fitter->horizontalFit : fitter->verticalFit;
                // Solves span + sizeDelta = wanted size: a preferred size of 150 over a span of
                // 200 stores -50.
                if (fit != FitMode::Unconstrained)
                    rt->sizeDelta_[axis] = (fit == FitMode::MinSize ? rt->layout_.min[axis]
                                                                    : rt->layout_.preferred[axis]) -
                                           span;
            }
            size = span + rt->sizeDelta_[axis];
        }
        const bool moved = rt->layout_.size[axis] != size;
        // Must be read before the flags are changed below, as Keeps depends on them.
        const bool keeps = Keeps(rt, axis) && !moved;
        rt->layout_.size[axis] = size;
        // Makes Keeps refuse the height axis for this widget, so a text that wraps differently
        // gets a new height.
        if (axis == 0 && moved) rt->widthMoved_ = true;
        if (axis == 1) rt->layoutStale_ = rt->widthMoved_ = false; // the pass's last visit
        if (keeps) return; // its children keep their sizes and places
        // Comes before the descent, because each child's SetSizes reads the anchors and sizeDelta
        // written here.
        if (group) PlaceChildren(*group, node, axis, size);
    }
    for (Transform* child : node.transform().Children()) {
        GameObject& go = child->gameObject();
        if (!go.activeInHierarchy()) continue;
        RectTransform* childRect = go.GetComponent<RectTransform>();
        if (Descends(childRect, group != nullptr)) SetSizes(go, childRect, axis, size, nullptr);
    }
}

void UiLayout::PlaceChildren(const LayoutGroup& group, const GameObject& node, int axis,
                             float size) {
    const RectOffset& pad = group.padding;
    const float padding = axis == 0 ? pad.horizontal() : pad.vertical();
    const float leading = axis == 0 ? pad.left : pad.top;
    const bool control = axis == 0 ? group.childControlWidth : group.childControlHeight;
    const bool expand = axis == 0 ? group.childForceExpandWidth : group.childForceExpandHeight;
    const bool across = group.isVertical() != (axis == 1);
    const float alignment = AlignmentOnAxis(group.childAlignment, axis);
    // Shares out the free room by the alignment: size 200, leading 10, padding 20, required 80 and
    // alignment 0.5 give 10 + (200 - 100) * 0.5 = 60.
    const auto startOffset = [&](float requiredWithoutPadding) {
        return leading + (size - (requiredWithoutPadding + padding)) * alignment;
    };

    const bool reverse = group.reverseArrangement;
    if (across) {
        const float inner = size - padding;
        ForEachLayoutChild(node, reverse, [&](RectTransform& child) {
            const auto& l = child.layout_;
            const ChildSize s = SizesOf(child, l.min[axis], l.preferred[axis], l.flexible[axis],
                                        axis, control, expand);
            // A child with no flexible size stops at its preferred size. With inner 180, minimum
            // 20 and preferred 80 it gets 80; with any flexible size it gets 180.
            const float required = Mathf::Clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
            const float start = startOffset(required);
            // An uncontrolled child keeps its size and is aligned inside its slot: 60 in a slot of
            // 180, centred, moves in by another 60.
            if (control)
                PlaceChild(child, axis, start, required);
            else
                PlaceChild(child, axis, start + (required - child.sizeDelta_[axis]) * alignment,
                           child.sizeDelta_[axis]);
        });
        return;
    }

    // Summed from the children again, not read from the group's layout_, whose values a
    // LayoutElement on the group may have replaced.
    const Totals t = GroupTotals(group, node, axis);
    float pos = leading;
    float perFlexible = 0;
    const float surplus = size - t.preferred;
    if (surplus > 0) {
        // Without a flexible child the whole block is aligned, and the padding is taken off
        // because startOffset adds it back. Otherwise the surplus is divided: 90 over flexible
        // sizes 1 and 2 gives them 30 and 60.
        if (t.flexible == 0)
            pos = startOffset(t.preferred - padding);
        else
            perFlexible = surplus / t.flexible;
    }
    // How far the room reaches from minimum to preferred: 150 between 100 and 200 is 0.5, so a
    // child of 40 to 80 gets 60. Below the minimum it stays 0 and the children overflow; equal
    // totals would divide by zero.
    const float minToPreferred =
        t.min != t.preferred ? Mathf::Clamp01((size - t.min) / (t.preferred - t.min)) : 0.0f;
    ForEachLayoutChild(node, reverse, [&](RectTransform& child) {
        const auto& l = child.layout_;
        const ChildSize s =
            SizesOf(child, l.min[axis], l.preferred[axis], l.flexible[axis], axis, control, expand);
        const float childSize =
            Mathf::LerpUnclamped(s.min, s.preferred, minToPreferred) + s.flexible * perFlexible;
        if (control)
            PlaceChild(child, axis, pos, childSize);
        else
            PlaceChild(child, axis, pos + (childSize - child.sizeDelta_[axis]) * alignment,
                       child.sizeDelta_[axis]);
        // Advances by the slot, not the child's own size, so an uncontrolled child still takes up
        // its full share.
        pos += childSize + group.spacing;
    });
}

} // namespace engine
