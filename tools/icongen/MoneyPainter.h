// tools/icongen/MoneyPainter.h
#pragma once

#include <cstdint>
#include <vector>

namespace icongen {

// The change the player counts out on the counter: a note for 1.00 and up, each value its
// own colour, and a coin below, larger and more golden the more it is worth. Flat shapes
// with a soft one-pixel edge, seen from above lying on the counter.
class MoneyPainter final {
public:
    explicit MoneyPainter(int size = 128) : size_(size) {}

    int Size() const { return size_; }
    // RGBA, 8 bits a channel, rows top first, straight alpha; transparent around the shape.
    std::vector<std::uint8_t> Paint(int cents) const;

private:
    int size_;
};

} // namespace icongen
