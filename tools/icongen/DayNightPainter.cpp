/*
 * Builds the day and night pictures by stacking coloured shapes, each described by a signed
 * distance function. PaintDay and PaintNight list their layers from back to front, and Paint
 * evaluates that list at every pixel centre, laying each layer over the result so far. Positions
 * are fractions of the picture with y growing downwards, so the layouts hold for any pixel size.
 */
#include "DayNightPainter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "IconMath.h"

namespace icongen {

namespace {

constexpr float Pi = 3.14159265358979f;

// A shape as a signed distance in icon units (0..1 across), negative inside.
using Distance = std::function<float(float x, float y)>;

struct Layer {
    Distance distance;
    Rgba colour;
};

Distance Disc(float cx, float cy, float radius) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

// A stroke with round ends from (ax, ay) to (bx, by).
Distance Capsule(float ax, float ay, float bx, float by, float radius) {
    return [=](float x, float y) {
        const float dx = bx - ax, dy = by - ay;
        // The clamp keeps the nearest point on the segment, so positions past an end measure to
        // that end, which makes it round. The two ends must differ, or the division is by zero.
        const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.f, 1.f);
        return std::hypot(x - (ax + dx * t), y - (ay + dy * t)) - radius;
    };
}

Distance Minus(Distance shape, Distance cut) {
    // A point is inside only when it is inside the shape and outside the cut, hence the larger of
    // the two values.
    return [=](float x, float y) { return std::max(shape(x, y), -cut(x, y)); };
}

Distance Union(Distance a, Distance b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

// A four-pointed twinkle: two thin strokes crossing.
Distance Twinkle(float cx, float cy, float arm) {
    return Union(Capsule(cx - arm, cy, cx + arm, cy, arm * 0.22f),
                 Capsule(cx, cy - arm, cx, cy + arm, arm * 0.22f));
}

std::vector<std::uint8_t> Paint(const std::vector<Layer>& layers, int size) {
    std::vector<std::uint8_t> pixels(std::size_t(size) * std::size_t(size) * 4, 0);
    const float pixel = 1.0f / float(size);
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column) {
            const float x = (float(column) + 0.5f) * pixel, y = (float(row) + 0.5f) * pixel;
            Rgba out{0, 0, 0, 0}; // premultiplied while layers are laid on
            for (const Layer& layer : layers) {
                // One pixel of soft edge: the coverage of the pixel by the shape.
                const float coverage = std::clamp(0.5f - layer.distance(x, y) / pixel, 0.f, 1.f);
                // A pixel centre exactly on an edge has coverage 0.5, so the rim's alpha of 0.9
                // counts as 0.45 there.
                const float a = layer.colour.a * coverage;
                out = {layer.colour.r * a + out.r * (1 - a), layer.colour.g * a + out.g * (1 - a),
                       layer.colour.b * a + out.b * (1 - a), a + out.a * (1 - a)};
            }
            const std::size_t i = (std::size_t(row) * std::size_t(size) + std::size_t(column)) * 4;
            // Bytes leave with straight alpha, so the colour is divided back; an empty pixel
            // divides by 1 and stays zero.
            const float alpha = out.a > 0 ? out.a : 1;
            const float channels[4] = {out.r / alpha, out.g / alpha, out.b / alpha, out.a};
            for (int c = 0; c < 4; ++c)
                pixels[i + std::size_t(c)] =
                    std::uint8_t(std::lround(std::clamp(channels[c], 0.f, 1.f) * 255));
        }
    return pixels;
}

constexpr Rgba Rim{1, 1, 1, 0.9f};

} // namespace

std::vector<std::uint8_t> DayNightPainter::PaintDay() const {
    const Rgba sky{0.38f, 0.66f, 0.95f, 1};
    const Rgba rays{1.0f, 0.72f, 0.12f, 1};
    const Rgba sun{1.0f, 0.86f, 0.22f, 1};
    // The sky covers all but the outer 0.03 of the rim disc, which remains as a ring.
    std::vector<Layer> layers{{Disc(0.5f, 0.5f, 0.48f), Rim}, {Disc(0.5f, 0.5f, 0.45f), sky}};
    for (int i = 0; i < 8; ++i) {
        const float angle = float(i) * Pi / 4;
        const float c = std::cos(angle), s = std::sin(angle);
        // With its round ends a ray spans 0.24 to 0.40 from the centre, clear of the sun's 0.2 and
        // the sky's 0.45.
        layers.push_back(
            {Capsule(0.5f + c * 0.27f, 0.5f + s * 0.27f, 0.5f + c * 0.37f, 0.5f + s * 0.37f, 0.03f),
             rays});
    }
    layers.push_back({Disc(0.5f, 0.5f, 0.2f), sun});
    return Paint(layers, size_);
}

std::vector<std::uint8_t> DayNightPainter::PaintNight() const {
    const Rgba sky{0.09f, 0.12f, 0.3f, 1};
    const Rgba moon{0.96f, 0.93f, 0.72f, 1};
    const Rgba star{1.0f, 0.97f, 0.85f, 1};
    // The moon's cut sits up and to the right of its disc, leaving the crescent thickest at the
    // lower left.
    const std::vector<Layer> layers{
        {Disc(0.5f, 0.5f, 0.48f), Rim},
        {Disc(0.5f, 0.5f, 0.45f), sky},
        {Minus(Disc(0.46f, 0.52f, 0.25f), Disc(0.58f, 0.44f, 0.21f)), moon},
        {Twinkle(0.7f, 0.3f, 0.06f), star},
        {Twinkle(0.75f, 0.66f, 0.04f), star},
        {Twinkle(0.3f, 0.27f, 0.035f), star},
    };
    return Paint(layers, size_);
}

} // namespace icongen
