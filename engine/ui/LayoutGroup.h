// engine/ui/LayoutGroup.h
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
    void Reflect(FieldVisitor& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Stacks its active children in a column (vertical) or a row (horizontal), in sibling order,
// inside the padding, `spacing` apart. Along the stack each child gets its preferred size
// (between minimum and preferred when space is short), and spare room goes to flexible
// children (every child is flexible with the force-expand flag); across it a child fills the
// inner size when flexible, else keeps its preferred size, aligned by childAlignment. Without
// control of a size the child keeps its own size (sizeDelta) and is only positioned. The
// group's own minimum and preferred sizes (padding included) feed a ContentSizeFitter.
// Driven children are anchored to the group's top-left corner. Settings changed after the
// group is built go through the setters, which tell the layout (see LayoutTracker.h).
class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    virtual bool isVertical() const = 0;

    void SetPadding(RectOffset value);
    void SetSpacing(float value);
    void SetChildAlignment(TextAnchor value);

    void Reflect(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class VerticalLayoutGroup final : public LayoutGroup {
public:
    bool isVertical() const override { return true; }
};

class HorizontalLayoutGroup final : public LayoutGroup {
public:
    bool isVertical() const override { return false; }
};

// Overrides what a child reports to its layout group; negative values leave a size alone.
class LayoutElement final : public Behaviour {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

    // Per axis: 0 the width, 1 the height.
    void SetIgnoreLayout(bool value);
    void SetMinSize(int axis, float value);
    void SetPreferredSize(int axis, float value);
    void SetFlexibleSize(int axis, float value);

    void Reflect(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its own widget to its content's minimum or preferred size (a layout group's, a
// label's, an image's) along each fitted axis, keeping the anchors; a scroll view's content.
class ContentSizeFitter final : public Behaviour {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetFit(int axis, FitMode value); // 0 horizontal, 1 vertical

    void Reflect(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
