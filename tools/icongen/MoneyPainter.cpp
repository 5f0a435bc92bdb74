/*
 * Paints one note or coin from nested outlines measured as signed distances. Paint picks the form
 * by value, with 100 cents and up making a note, then turns each distance into a coverage. The
 * outer outline sets the alpha, while the inner ones only change the brightness of a single base
 * colour.
 */
#include "MoneyPainter.h"

#include <algorithm>
#include <cmath>

namespace icongen {

namespace {

struct Colour {
    float r, g, b;
};

// Notes by value, largest first; coins by size and metal.
Colour NoteColour(int cents) {
    switch (cents) {
    case 5000:
        return {0.78f, 0.45f, 0.20f};
    case 2000:
        return {0.30f, 0.45f, 0.75f};
    case 1000:
        return {0.70f, 0.30f, 0.35f};
    case 500:
        return {0.50f, 0.35f, 0.65f};
    default:
        return {0.35f, 0.60f, 0.35f};
    }
}

Colour CoinColour(int cents) {
    return cents >= 25 ? Colour{0.85f, 0.72f, 0.30f}
                       : (cents >= 5 ? Colour{0.75f, 0.76f, 0.78f} : Colour{0.72f, 0.45f, 0.28f});
}

float CoinRadius(int cents) {
    // The radius grows in a straight line up to 50 cents and then stays at 0.44; 25 cents gives
    // 0.35.
    return 0.26f + 0.18f * std::min(1.0f, float(cents) / 50.0f);
}

// Signed distance to an axis-aligned rounded box centred at 0.5, 0.5, in icon units.
float NoteDistance(float x, float y, float halfWidth, float halfHeight, float round) {
    // The box is shrunk by the corner radius here, and subtracting that radius at the end grows it
    // back with round corners.
    const float qx = std::abs(x - 0.5f) - halfWidth + round;
    const float qy = std::abs(y - 0.5f) - halfHeight + round;
    return std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) -
           round;
}

float Coverage(float distance, float pixel) {
    return std::clamp(0.5f - distance / pixel, 0.f, 1.f);
}

} // namespace

std::vector<std::uint8_t> MoneyPainter::Paint(int cents) const {
    std::vector<std::uint8_t> pixels(std::size_t(size_) * std::size_t(size_) * 4, 0);
    const float pixel = 1.0f / float(size_);
    const bool note = cents >= 100;
    // A note value without a case of its own takes the default green, as 100 does.
    const Colour base = note ? NoteColour(cents) : CoinColour(cents);
    for (int row = 0; row < size_; ++row)
        for (int column = 0; column < size_; ++column) {
            const float x = (float(column) + 0.5f) * pixel, y = (float(row) + 0.5f) * pixel;
            const float outer = note ? NoteDistance(x, y, 0.47f, 0.25f, 0.03f)
                                     : std::hypot(x - 0.5f, y - 0.5f) - CoinRadius(cents);
            // A lighter inner panel (the note's middle, the coin's face) inside a darker rim.
            const float inner = note ? NoteDistance(x, y, 0.40f, 0.19f, 0.02f) : outer + 0.05f;
            const float emblem = std::hypot(x - 0.5f, y - 0.5f) - (note ? 0.11f : 0.0f);
            // The rim is at 0.7 brightness and the panel at 1.0; a note's central disc drops to
            // 0.75.
            float shade = 0.7f + 0.3f * Coverage(inner, pixel);
            if (note) shade -= 0.25f * Coverage(emblem, pixel);
            const float alpha = Coverage(outer, pixel);
            std::uint8_t* p =
                &pixels[(std::size_t(row) * std::size_t(size_) + std::size_t(column)) * 4];
            // The colour is not multiplied by alpha, so edge pixels keep their full tint.
            p[0] = std::uint8_t(std::lround(std::clamp(base.r * shade, 0.f, 1.f) * 255));
            p[1] = std::uint8_t(std::lround(std::clamp(base.g * shade, 0.f, 1.f) * 255));
            p[2] = std::uint8_t(std::lround(std::clamp(base.b * shade, 0.f, 1.f) * 255));
            p[3] = std::uint8_t(std::lround(alpha * 255));
        }
    return pixels;
}

} // namespace icongen
