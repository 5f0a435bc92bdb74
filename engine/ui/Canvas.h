// engine/ui/Canvas.h
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// The root of a tree of widgets drawn over the whole screen. Its rectangle is the screen
// divided by the scale factor; with ScaleWithScreenSize the factor makes the reference
// resolution fit the screen, matching the width (match 0), the height (1) or a blend (the
// logarithmic average, so a screen twice as wide and half as tall as the reference keeps 1).
// Canvases draw in sortingOrder, then in the order they were enabled; a canvas below another
// canvas is part of that one's tree.
class Canvas final : public Behaviour {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{800.0f, 600.0f};
    float matchWidthOrHeight = 0.0f;
    float constantScaleFactor = 1.0f; // ConstantPixelSize
    int sortingOrder = 0;

    float scaleFactor() const;
    Vector2 screenSize() const;
    RectSpace RootSpace() const;
    bool isRootCanvas() const;

    static float ScaleFactorFor(Vector2 screen, Vector2 reference, float match);

    void Reflect(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
