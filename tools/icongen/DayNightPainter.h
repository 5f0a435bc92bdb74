// tools/icongen/DayNightPainter.h
#pragma once

#include <cstdint>
#include <vector>

namespace icongen {

// The heads-up day and night indicator: a sun on a daylight disc while the store is open,
// a crescent moon with stars on a night disc once the day has ended. Drawn from distance
// fields, so the edges stay smooth at any size.
class DayNightPainter final {
public:
    explicit DayNightPainter(int size = 128) : size_(size) {}

    int Size() const { return size_; }
    // RGBA, 8 bits a channel, rows top first; straight (not premultiplied) alpha; the
    // corners outside the disc are transparent.
    std::vector<std::uint8_t> PaintDay() const;
    std::vector<std::uint8_t> PaintNight() const;

private:
    int size_;
};

} // namespace icongen
