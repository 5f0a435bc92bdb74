// engine/ui/UiLayout.h
#pragma once

#include <cstdint>

#include "engine/math/Vector2.h"

namespace engine {

class GameObject;
class LayoutGroup;
class RectTransform;

// The layout pass over one tree of widgets. Widths first, then heights, so wrapped text knows
// its width: each axis computes minimum / preferred / flexible sizes bottom-up, then sizes the
// fitted widgets and places the children of layout groups top-down.
//
// With a driver mark (see LayoutTracker) the pass visits only the widgets whose results can
// matter: those with a layout group or size fitter at or below them, and the children of
// groups; the rest keep what they have, as the pass would only have recomputed its scratch.
//
// A pass that is not `whole` goes only where something changed: down the branches the
// tracker marked stale, and below every widget whose size the pass changed. Elsewhere each
// widget keeps the sizes it computed and the places its group gave its children last time,
// which are what a whole pass would compute again.
class UiLayout final {
public:
    // Lays out `root` at the given size (a canvas, whose size the screen sets).
    static void Run(GameObject& root, Vector2 rootSize, std::uint64_t driverMark = 0,
                    bool whole = true);
    // Lays out `root` inside its parent's rectangle, sized by its own anchors and fitter.
    static void RunInParent(GameObject& root, Vector2 parentSize, std::uint64_t driverMark,
                            bool whole = true);

    // Whether the pass descends into `child` of a node (with or without an enabled group).
    static bool Visits(const GameObject& child, bool parentHasGroup, std::uint64_t driverMark);

private:
    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    explicit UiLayout(std::uint64_t driverMark, bool whole = true)
        : mark_(driverMark), whole_(whole) {}

    bool Descends(const RectTransform* child, bool parentHasGroup) const;
    bool Keeps(const RectTransform* rt, int axis) const;
    void CalcSizes(GameObject& node, RectTransform* rt, int axis) const;
    void SetSizes(GameObject& node, RectTransform* rt, int axis, float parentSize,
                  const float* forcedSize) const;
    // Writes past the setters: the pass must not tell itself of what it places.
    static void PlaceChild(RectTransform& child, int axis, float pos, float size);
    static Totals GroupTotals(const LayoutGroup& group, const GameObject& node, int axis);
    static void PlaceChildren(const LayoutGroup& group, const GameObject& node, int axis,
                              float size);

    std::uint64_t mark_;
    bool whole_;
};

} // namespace engine
