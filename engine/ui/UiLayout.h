// engine/ui/UiLayout.h
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class GameObject;
class LayoutGroup;
class RectTransform;

// The layout pass over one canvas tree, run by the widget layer each frame before drawing
// (and on UiSystem::UpdateLayout). Widths first, then heights, so wrapped text knows its
// width: each axis computes minimum / preferred / flexible sizes bottom-up, then sizes the
// fitted widgets and places the children of layout groups top-down.
class UiLayout final {
public:
    static void Run(GameObject& root, Vector2 rootSize);

private:
    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    static void CalcSizes(GameObject& node, int axis);
    static void SetSizes(GameObject& node, int axis, float parentSize, const float* forcedSize);
    static Totals GroupTotals(const LayoutGroup& group, GameObject& node, int axis);
    static void PlaceChildren(const LayoutGroup& group, GameObject& node, int axis, float size);
};

} // namespace engine
