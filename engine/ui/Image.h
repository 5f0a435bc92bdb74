// engine/ui/Image.h
#pragma once

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct UiVertex;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// fillOrigin per method — Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top;
// Radial360: 0 bottom, 1 right, 2 top, 3 left.

// A sprite (or plain colour without one) stretched over the widget's rectangle. Filled images show
// only fillAmount of it (progress bars, the hold indicator, radial timers), cut as a partial quad
// or a sector fanned from the centre.
class Image final : public Graphic {
public:
    const Sprite& sprite() const { return sprite_; }
    ImageType type() const { return type_; }
    FillMethod fillMethod() const { return fillMethod_; }
    int fillOrigin() const { return fillOrigin_; }
    float fillAmount() const { return fillAmount_; } // 0..1, clamped when drawn
    bool fillClockwise() const { return fillClockwise_; }
    bool preserveAspect() const { return preserveAspect_; }

    // A new sprite may size the widget differently, so the layout hears of it.
    void SetSprite(Sprite value);
    void SetType(ImageType value);
    void SetFillMethod(FillMethod value);
    void SetFillOrigin(int value);
    void SetFillAmount(float value);
    void SetFillClockwise(bool value);
    void SetPreserveAspect(bool value);
    // Sizes the widget to the sprite's natural size.
    void SetNativeSize();

    void Populate(const UiDrawContext& context) const override;
    bool PreferredSize(int axis, float width, float& size) const override;

    // The drawn outline in the widget's local coordinates, with uvs: one polygon for a quad
    // or a sector, empty when nothing shows.
    std::vector<UiVertex> Outline(const Rect& local, const ResolvedSprite& resolved) const;

    void Reflect(FieldVisitor& v) override;

private:
    Vector2 NaturalSize() const; // the sprite's size in pixels, 0 when unknown

    Sprite sprite_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

} // namespace engine
