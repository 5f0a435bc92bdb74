// engine/ui/RectTransform.h
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UiParts.h"

namespace engine {

// Where a widget's local coordinates land on the screen: screen = origin + scale * local,
// with local coordinates measured from the widget's pivot in canvas units. Rotation is not
// supported for widgets; the transform's local scale (x, y) is, about the pivot.
struct RectSpace {
    Vector2 origin;
    Vector2 scale = Vector2::one;
    Rect rect; // the widget's rectangle in its local coordinates

    Vector2 ToScreen(Vector2 local) const { return origin + Vector2::Scale(scale, local); }
    Vector2 ToLocal(Vector2 screen) const;
    Rect ScreenRect() const; // normalised, so a mirrored widget still has a positive size
};

// The rectangle of a widget, placed relative to its parent's rectangle. The anchors are
// fractions of the parent's rectangle; with both anchors at one point the widget has the
// fixed size sizeDelta, otherwise it stretches between the anchor points and sizeDelta is
// added to that span. anchoredPosition moves the pivot away from the anchor point (between
// the anchors, weighted by the pivot). Layout groups and size fitters write these fields of
// the widgets they drive during the widget layer's layout pass. Everything else writes them
// through the setters, which tell the layout and the drawing (see LayoutTracker.h).
//
// Screen coordinates are pixels of the drawable with the origin bottom-left, y up. The
// rectangle is computed from the fields on every call (cheap: a walk to the canvas), so it
// is never stale, except for what the next layout pass will change.
class RectTransform final : public Component {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector2 sizeDelta() const { return sizeDelta_; }

    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);
    // Moving a widget is laid out again only where a layout group places it.
    void SetAnchoredPosition(Vector2 value);
    void SetSizeDelta(Vector2 value);

    // The rectangle in local coordinates (origin at the pivot, canvas units).
    Rect rect() const { return Space().rect; }
    Vector2 size() const { return rect().size(); }
    // The rectangle on the screen.
    Rect GetWorldRect() const { return Space().ScreenRect(); }
    RectSpace Space() const;
    // The space the parent gives its children (the canvas's for a top-level widget).
    RectSpace ParentSpace() const;

    // The pivot on the screen; SetPosition moves the widget so the pivot lands there.
    Vector2 position() const { return Space().origin; }
    void SetPosition(Vector2 screen);
    Vector2 ScreenToLocal(Vector2 screen) const { return Space().ToLocal(screen); }

    // Sets the size along one axis (0 x, 1 y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Fills the parent: anchors at its corners, no offsets.
    void Stretch();

    // Computes a child's space from the space of its parent.
    static RectSpace ChildSpace(const RectSpace& parent, const RectTransform& child);

    // The widget components of its object (see UiParts.h).
    const UiParts& parts() const {
        if (partsVersion_ != gameObject().componentsVersion() || !partsCollected_) CollectParts();
        return parts_;
    }

    void Reflect(FieldVisitor& v) override;

private:
    friend class UiLayout;
    friend class LayoutTracker;
    void CollectParts() const;
    void NoteResized();
    // Scratch of the layout pass: minimum, preferred and flexible size per axis, and the size
    // the pass settled on.
    struct LayoutScratch {
        float min[2] = {0, 0};
        float preferred[2] = {0, 0};
        float flexible[2] = {0, 0};
        float size[2] = {0, 0};
    };
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};
    LayoutScratch layout_;
    // Which pass of the layout tracker found a layout group or size fitter at or below this
    // widget; the layout visits only such widgets and the children of groups.
    std::uint64_t driverMark_ = 0;
    // Between a change and the pass that lays it out: something at or below this widget
    // changed (set from the change up to its root), and the pass changed its width, so the
    // heights below it are computed again.
    bool layoutStale_ = false;
    bool widthMoved_ = false;
    mutable UiParts parts_;
    mutable std::uint32_t partsVersion_ = 0;
    mutable bool partsCollected_ = false;
};

// Whether a screen point lies inside the widget's rectangle on the screen.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
// The screen point in the widget's local coordinates (origin at the pivot); false when the
// widget is scaled to nothing.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                        Vector2& localPoint);

} // namespace engine
