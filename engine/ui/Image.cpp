/*
 * Turns a sprite and its fill settings into one textured polygon. Populate resolves the sprite,
 * has Outline build the shape in local coordinates, then moves each vertex to the screen, colours
 * it and adds the polygon to the draw list. The sprite's natural size feeds both the aspect
 * fitting in Outline and the size reported to layout. Setting a different sprite therefore reports
 * a layout change as well as a redraw, while the other setters report only a redraw.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The point where a ray from the centre of the square [-1, 1]^2 at `degrees` leaves it.
Vector2 SquareEdge(float degrees) {
    // Dividing by the larger of the two components pushes the unit direction out to the square's
    // edge: at 45 degrees both are about 0.707, so t is about 1.414 and the result is (1, 1). The
    // larger one is never below about 0.707, so the division cannot hit zero.
    const float r = degrees * Mathf::Deg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    const float t = 1.0f / Mathf::Max(std::fabs(c), std::fabs(s));
    return {c * t, s * t};
}

} // namespace

std::vector<UiVertex> Image::Outline(const Rect& full, const ResolvedSprite& resolved) const {
    Rect r = full;
    const Vector2 natural = resolved.size;
    // Shrinks the rectangle on one axis and centres it there. A 200x100 sprite in a 100x100
    // rectangle has aspect 2, so the height becomes 50 and y moves up by 25. A zero size on either
    // side skips this and avoids dividing by zero.
    if (preserveAspect_ && natural.x > 0 && natural.y > 0 && r.width > 0 && r.height > 0) {
        const float aspect = natural.x / natural.y;
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r = Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
        } else {
            const float h = r.width / aspect;
            r = Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
        }
    }
    // Position and uv use the same fraction, so a partial fill cuts the sprite rather than
    // squeezing it.
    const auto vertex = [&](Vector2 f) { // f: 0..1 across the rectangle
        return UiVertex{{r.x + r.width * f.x, r.y + r.height * f.y},
                        resolved.uvMin + Vector2::Scale(resolved.uvMax - resolved.uvMin, f),
                        Color::white};
    };
    const float amount = type_ == ImageType::Filled ? Mathf::Clamp01(fillAmount_) : 1.0f;
    if (amount <= 0) return {};
    // A full radial fill is the whole rectangle, so it takes the quad path and the sector code
    // below sees only amounts strictly between 0 and 1.
    if (type_ == ImageType::Simple || amount >= 1.0f || fillMethod_ != FillMethod::Radial360) {
        float x0 = 0, x1 = 1, y0 = 0, y1 = 1;
        if (type_ == ImageType::Filled && fillMethod_ == FillMethod::Horizontal) {
            if (fillOrigin_ == 1)
                x0 = 1 - amount;
            else
                x1 = amount;
        } else if (type_ == ImageType::Filled && fillMethod_ == FillMethod::Vertical) {
            if (fillOrigin_ == 1)
                y0 = 1 - amount;
            else
                y1 = amount;
        }
        return {vertex({x0, y0}), vertex({x1, y0}), vertex({x1, y1}), vertex({x0, y1})};
    }

    // A sector from the origin side's middle, sweeping clockwise (decreasing angle) or not.
    static constexpr float startAngles[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    // The clamp keeps an origin outside 0..3 from reading past the table.
    const float start = startAngles[std::clamp(fillOrigin_, 0, 3)];
    const float sweep = 360.0f * amount * (fillClockwise_ ? -1.0f : 1.0f);
    const auto point = [&](float degrees) {
        const Vector2 e = SquareEdge(degrees);
        return vertex({(e.x + 1) * 0.5f, (e.y + 1) * 0.5f});
    };
    std::vector<UiVertex> fan{vertex({0.5f, 0.5f}), point(start)};
    // Corners lie at 45 + 90k degrees; every one the sweep passes is a vertex of the outline.
    const float direction = sweep < 0 ? -1.0f : 1.0f;
    // First corner strictly beyond the start in the sweep direction. From -90 clockwise, ceil(-1.5
    // - 1) is -2, which gives -135, the bottom left corner; counterclockwise gives -45.
    float corner = direction > 0 ? std::floor((start - 45.0f) / 90.0f + 1) * 90.0f + 45.0f
                                 : std::ceil((start - 45.0f) / 90.0f - 1) * 90.0f + 45.0f;
    // Half a clockwise turn from -90 passes -135 and -225 and ends at -270. The strict comparison
    // leaves a corner at the very end of the sweep to the final point, so it is not added twice.
    while ((corner - start) * direction < std::fabs(sweep)) {
        fan.push_back(point(corner));
        corner += 90.0f * direction;
    }
    fan.push_back(point(start + sweep));
    return fan;
}

void Image::Populate(const UiDrawContext& context) const {
    const ResolvedSprite resolved = context.resources.Resolve(sprite_);
    std::vector<UiVertex> outline = Outline(context.space.rect, resolved);
    if (outline.empty()) return;
    const Color c = DrawColor(context);
    for (UiVertex& v : outline) {
        v.position = context.space.ToScreen(v.position);
        v.color = c;
    }
    context.list.AddConvex(outline, resolved.texture);
}

Vector2 Image::NaturalSize() const {
    // With no texture and no usable rectangle there is nothing to measure, so the resources are
    // not asked.
    if (!sprite_.runtimeTexture && sprite_.texture.empty() &&
        (sprite_.rect.width <= 0 || sprite_.rect.height <= 0))
        return {};
    return UiSystem::Of(gameObject().world()).resources().Resolve(sprite_).size;
}

bool Image::PreferredSize(int axis, float, float& size) const {
    const Vector2 natural = NaturalSize();
    if (natural.x <= 0 || natural.y <= 0) return false;
    size = axis == 0 ? natural.x : natural.y;
    return true;
}

void Image::SetSprite(Sprite value) {
    // Compared before the move below, which may empty value.
    const bool same = value.texture == sprite_.texture && value.rect == sprite_.rect &&
                      value.pixelsPerUnit == sprite_.pixelsPerUnit &&
                      value.runtimeTexture == sprite_.runtimeTexture;
    sprite_ = std::move(value);
    if (same) return;
    NoteLayoutChange(gameObject(), LayoutTracker::Change::Content);
    NoteDrawn();
}

void Image::SetType(ImageType value) {
    Store(type_, value);
}

void Image::SetFillMethod(FillMethod value) {
    Store(fillMethod_, value);
}

void Image::SetFillOrigin(int value) {
    Store(fillOrigin_, value);
}

// Stored as given and clamped only in Outline: 1.5 reads back as 1.5 but draws as a full image.
void Image::SetFillAmount(float value) {
    Store(fillAmount_, value);
}

void Image::SetFillClockwise(bool value) {
    Store(fillClockwise_, value);
}

void Image::SetPreserveAspect(bool value) {
    Store(preserveAspect_, value);
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    const Vector2 natural = NaturalSize();
    if (!rt || natural.x <= 0 || natural.y <= 0) return;
    // With both anchors at the same point the size delta is the size itself, not an addition to a
    // stretched parent span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(natural);
}

void Image::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v("sprite", sprite_);
    v("imageType", type_); // "type" names the component in scene files
    v("fillMethod", fillMethod_);
    v("fillOrigin", fillOrigin_);
    v("fillAmount", fillAmount_);
    v("fillClockwise", fillClockwise_);
    v("preserveAspect", preserveAspect_);
}

} // namespace engine
