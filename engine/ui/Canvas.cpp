/*
 * Works out how canvas units map to screen pixels and registers enabled canvases with the world's
 * UiSystem. RootSpace builds the root rectangle from the screen size and the scale factor.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/MathFields.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::ScaleFactorFor(Vector2 screen, Vector2 reference, float match) {
    // Zero or negative sizes would break the division or the logarithm, so they give a neutral 1.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // A 1600x600 screen with an 800x600 reference has logarithms 1 and 0; match 0.5 gives 2^0.5,
    // about 1.41.
    return std::exp2(Mathf::Lerp(logWidth, logHeight, match));
}

Vector2 Canvas::screenSize() const {
    return UiSystem::Of(gameObject().world()).screenSize();
}

float Canvas::scaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    return ScaleFactorFor(screenSize(), referenceResolution, matchWidthOrHeight);
}

// The rectangle is centred on its origin: a 1600x1200 screen at factor 2 gives an 800x600
// rectangle starting at (-400, -300), with its origin at pixel (800, 600).
RectSpace Canvas::RootSpace() const {
    const Vector2 screen = screenSize();
    const float factor = scaleFactor();
    const Vector2 size = screen / factor;
    RectSpace s;
    s.origin = screen * 0.5f;
    s.scale = {factor, factor};
    s.rect = Rect(size * -0.5f, size);
    return s;
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::OnEnable() {
    UiSystem::Of(gameObject().world()).AddCanvas(*this);
}

void Canvas::OnDisable() {
    // The system is looked up, not required, so disabling still works when the world has none.
    if (UiSystem* ui = gameObject().world().GetSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

void Canvas::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("scaleMode", scaleMode);
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
    v("constantScaleFactor", constantScaleFactor);
    v("sortingOrder", sortingOrder);
}

} // namespace engine
