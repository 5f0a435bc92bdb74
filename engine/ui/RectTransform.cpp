/*
 * Works out where widgets land on the screen from their anchors, pivot, offset and local scale. A
 * recursive walk climbs the parent chain, takes the topmost canvas as the root and composes one
 * RectSpace per level on the way back down. The setters ignore an equal value; otherwise they
 * store it and report it to the drawing, and to the layout where it can matter.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/MathFields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// A divisor near zero yields 0, so a widget scaled to nothing gives a finite coordinate instead of
// infinity or NaN.
float SafeDivide(float a, float b) {
    return std::fabs(b) > 1e-12f ? a / b : 0.0f;
}

// inCanvas tells the levels below that the root canvas has been found, so a nested canvas is
// composed like any other widget.
struct SpaceWalk {
    RectSpace space;
    bool inCanvas = false;
};

RectSpace ScreenSpace(const Transform& t) {
    const Vector2 screen = UiSystem::Of(t.gameObject().world()).screenSize();
    RectSpace s;
    s.origin = screen * 0.5f;
    s.rect = Rect(screen * -0.5f, screen);
    return s;
}

RectSpace Compose(const RectSpace& parent, const Transform& t) {
    if (const auto* rt = t.gameObject().GetComponent<RectTransform>())
        return RectTransform::ChildSpace(parent, *rt);
    return parent; // a plain object between widgets passes its parent's rectangle on
}

// The topmost canvas of the chain is the root; objects above it do not take part.
SpaceWalk Walk(const Transform& t) {
    const Canvas* canvas = t.gameObject().GetComponent<Canvas>();
    if (!t.parent()) {
        if (canvas) return {canvas->RootSpace(), true};
        return {Compose(ScreenSpace(t), t), false};
    }
    // Ancestors come first, since they decide whether a canvas here is the root.
    const SpaceWalk up = Walk(*t.parent());
    if (canvas && !up.inCanvas) return {canvas->RootSpace(), true};
    return {Compose(up.space, t), up.inCanvas};
}

bool Same(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}

} // namespace

Vector2 RectSpace::ToLocal(Vector2 screen) const {
    return {SafeDivide(screen.x - origin.x, scale.x), SafeDivide(screen.y - origin.y, scale.y)};
}

Rect RectSpace::ScreenRect() const {
    const Vector2 a = ToScreen(rect.min());
    const Vector2 b = ToScreen(rect.max());
    return Rect::MinMaxRect(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Max(a.x, b.x),
                            Mathf::Max(a.y, b.y));
}

// Take a parent of 200 by 100 centred on origin (400, 300) at scale 1, and a child with anchors
// (0, 0) and (1, 0), a centred pivot, sizeDelta (-20, 30) and offset (0, 15). The span is (200, 0)
// and the size (180, 30); the pivot lands at local (0, -35), so the origin is (400, 265) and the
// rectangle starts at (-90, -15).
RectSpace RectTransform::ChildSpace(const RectSpace& parent, const RectTransform& child) {
    const Rect& p = parent.rect;
    const Vector2 anchorLow = p.min() + Vector2::Scale(p.size(), child.anchorMin_);
    const Vector2 anchorHigh = p.min() + Vector2::Scale(p.size(), child.anchorMax_);
    const Vector2 span = anchorHigh - anchorLow;
    const Vector2 size = span + child.sizeDelta_;
    const Vector2 pivotAt =
        anchorLow + Vector2::Scale(span, child.pivot_) + child.anchoredPosition_;
    const Vector3 localScale = child.transform().localScale();

    RectSpace s;
    s.origin = parent.ToScreen(pivotAt);
    // The child's own scale enters here, after the origin, so scaling leaves its pivot in place
    // and carries on to its descendants.
    s.scale = Vector2::Scale(parent.scale, {localScale.x, localScale.y});
    s.rect = Rect(-Vector2::Scale(child.pivot_, size), size);
    return s;
}

RectSpace RectTransform::Space() const {
    return Walk(transform()).space;
}

RectSpace RectTransform::ParentSpace() const {
    const Transform& t = transform();
    const bool hasCanvas = gameObject().GetComponent<Canvas>() != nullptr;
    if (!t.parent()) return hasCanvas ? Space() : ScreenSpace(t);
    const SpaceWalk up = Walk(*t.parent());
    if (hasCanvas && !up.inCanvas)
        return Space(); // a root canvas is placed by the screen, not by a parent
    return up.space;
}

void RectTransform::NoteResized() {
    NoteLayoutChange(gameObject(), LayoutTracker::Change::Content);
    NoteDrawChange(gameObject());
}

void RectTransform::SetAnchorMin(Vector2 value) {
    if (Same(value, anchorMin_)) return;
    anchorMin_ = value;
    NoteResized();
}

void RectTransform::SetAnchorMax(Vector2 value) {
    if (Same(value, anchorMax_)) return;
    anchorMax_ = value;
    NoteResized();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
}

void RectTransform::SetPivot(Vector2 value) {
    if (Same(value, pivot_)) return;
    pivot_ = value;
    NoteResized();
}

// The pass reads no position, but it puts a group's children back where they belong.
void RectTransform::SetAnchoredPosition(Vector2 value) {
    if (Same(value, anchoredPosition_)) return;
    anchoredPosition_ = value;
    NoteDrawChange(gameObject());
    const Transform* parent = transform().parent();
    const RectTransform* prt =
        parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    if (prt && prt->parts().group()) NoteResized();
}

void RectTransform::SetSizeDelta(Vector2 value) {
    if (Same(value, sizeDelta_)) return;
    sizeDelta_ = value;
    NoteResized();
}

// The offset is in parent units: at a parent scale of 2, a target 30 pixels to the right adds 15.
// An axis the parent scales to nothing stays put.
void RectTransform::SetPosition(Vector2 screen) {
    const RectSpace parent = ParentSpace();
    const Vector2 delta = screen - Space().origin;
    SetAnchoredPosition(anchoredPosition_ + Vector2(SafeDivide(delta.x, parent.scale.x),
                                                    SafeDivide(delta.y, parent.scale.y)));
}

// sizeDelta holds what the anchors do not span: in a parent 200 wide with anchors 0 and 0.5, a
// size of 150 stores 50.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const RectSpace parent = ParentSpace();
    const int a = axis == 0 ? 0 : 1;
    const float span = parent.rect.size()[a] * (anchorMax_[a] - anchorMin_[a]);
    Vector2 delta = sizeDelta_;
    delta[a] = size - span;
    SetSizeDelta(delta);
}

void RectTransform::Stretch() {
    SetAnchors(Vector2::zero, Vector2::one);
    SetAnchoredPosition(Vector2::zero);
    SetSizeDelta(Vector2::zero);
}

// The version stored here lets parts() reuse the result until the object's components change; the
// flag forces the first collection even if both versions are 0.
void RectTransform::CollectParts() const {
    parts_.Collect(gameObject());
    partsVersion_ = gameObject().componentsVersion();
    partsCollected_ = true;
}

void RectTransform::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v("anchorMin", anchorMin_);
    v("anchorMax", anchorMax_);
    v("pivot", pivot_);
    v("anchoredPosition", anchoredPosition_);
    v("sizeDelta", sizeDelta_);
    NoteDrawChange(gameObject());
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
    return rect.GetWorldRect().Contains(screenPoint);
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                        Vector2& localPoint) {
    const RectSpace s = rect.Space();
    // Checked first because ToLocal returns 0 on a collapsed axis, which would look like a point
    // at the pivot. On failure localPoint keeps its value.
    if (std::fabs(s.scale.x) < 1e-12f || std::fabs(s.scale.y) < 1e-12f) return false;
    localPoint = s.ToLocal(screenPoint);
    return true;
}

} // namespace engine
