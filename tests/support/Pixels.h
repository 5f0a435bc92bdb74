// tests/support/Pixels.h
// Looking at a screenshot: colours near a target, counted over the picture or a part of it.
// A picture's rows run from the bottom, as the engine's screen points do; the ...FromTop
// helpers take window pixels counted from the top left, as a picture is seen.
#pragma once

#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace testsupport {

using engine::Color32;
using engine::Texture;

inline bool Near(Color32 p, Color32 target, int tolerance) {
    return std::abs(p.r - target.r) <= tolerance && std::abs(p.g - target.g) <= tolerance &&
           std::abs(p.b - target.b) <= tolerance;
}

inline std::string Show(Color32 p) {
    return fmt::format("({}, {}, {})", p.r, p.g, p.b);
}

inline std::size_t CountNear(const Texture& image, Color32 target, int tolerance) {
    std::size_t n = 0;
    for (const Color32& p : image.pixels()) n += Near(p, target, tolerance) ? 1 : 0;
    return n;
}

// The pixel at an engine screen point (origin bottom left).
inline Color32 PixelAt(const Texture& image, engine::Vector2 screen) {
    return image.GetPixel(int(screen.x), int(screen.y));
}

inline Color32 PixelFromTop(const Texture& image, int x, int y) {
    return image.GetPixel(x, image.height() - 1 - y);
}

// Within the rows top..bottom (from the top of the picture) and columns left..right.
inline std::size_t CountNearIn(const Texture& image, int left, int top, int right, int bottom,
                               Color32 target, int tolerance) {
    std::size_t n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += Near(PixelFromTop(image, x, y), target, tolerance);
    return n;
}

// The share of an engine screen rectangle, sampled every other pixel, that has the colour.
inline double ShareNear(const Texture& image, engine::Rect area, Color32 colour, int tolerance) {
    int hits = 0, all = 0;
    for (int y = int(area.yMin()); y < int(area.yMax()); y += 2)
        for (int x = int(area.xMin()); x < int(area.xMax()); x += 2, ++all)
            hits += Near(image.GetPixel(x, y), colour, tolerance) ? 1 : 0;
    return all ? double(hits) / all : 0;
}

} // namespace testsupport
